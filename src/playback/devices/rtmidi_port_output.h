// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "playback/midi_output.h"

class RtMidiOut;

namespace quillane::playback::devices {

// Names of the ALSA sequencer ports that accept MIDI output, as RtMidi lists them; empty when
// there is no sequencer (/dev/snd/seq missing).
QStringList SequencerPortNames();

// An ALSA sequencer output port, reached through RtMidi (ALSA API only). It counts as one
// device when a port whose name contains the chosen name exists. A port that goes away while
// playing makes the sends fail with kSendFailed; RtMidi's exceptions never leave this class.
class RtMidiPortOutput final : public IMidiOutput {
public:
    explicit RtMidiPortOutput(QString portName);
    ~RtMidiPortOutput() override;

    int DeviceCount() override;
    int Open() override;
    int ShortMessage(int32_t message) override;
    int Close() override;

    // The full name of the port that was opened.
    QString OpenedPort() const { return m_opened; }

    static constexpr int kNoDevice = 2;
    static constexpr int kOpenFailed = 4;
    static constexpr int kNotOpen = 11;
    static constexpr int kSendFailed = 14;

private:
    int FindPort();

    QString m_portName;
    QString m_opened;
    std::unique_ptr<RtMidiOut> m_out;
    bool m_open = false;
    bool m_failed = false;  // raised by RtMidi's error callback
};

}  // namespace quillane::playback::devices
