// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/message_table.h"
#include "core/prompter.h"

namespace quillane::playback {

// A MIDI output device back end: the four device operations the program uses. Results are
// 0 for success, otherwise a device error code. Implementations never throw.
class IMidiOutput {
public:
    virtual ~IMidiOutput() = default;
    // Number of usable output devices (below 1: no device).
    virtual int DeviceCount() = 0;
    // Opens the default output.
    virtual int Open() = 0;
    // Sends one short message: status in the low byte, then note, then velocity.
    virtual int ShortMessage(int32_t message) = 0;
    virtual int Close() = 0;
};

// The back end for a machine without any MIDI output: no devices, every call fails.
class NoMidiDevice final : public IMidiOutput {
public:
    int DeviceCount() override { return 0; }
    int Open() override { return kNoDevice; }
    int ShortMessage(int32_t) override { return kNoDevice; }
    int Close() override { return kNoDevice; }

    static constexpr int kNoDevice = 2;  // "bad device id"
};

// The MIDI output layer: opens the default output once, sends Note On messages on
// channel 2 and closes the output at exit, reporting every failure through the prompter.
class MidiOutput {
public:
    MidiOutput(IMidiOutput& device, core::IPrompter& prompter, const core::MessageTable& messages);

    // Opens the output. No device: the start-up warning and MidiIsOpen false. A failed open:
    // the error text with the code and messages 43 and 44, and MidiIsOpen false.
    void OpenMidiOutput();
    // Sends Note On (status 0x91) with the note and velocity; velocity 0 releases. A failed
    // send is reported in a plain box and otherwise ignored; while sends keep failing (a port
    // that went away) the box is shown for the first failure only, until a send succeeds.
    // Returns false when the send failed.
    bool midiShortMsg(int32_t note, int32_t velocity);
    // Silences the playback, in this order: disableTimer (the play clock), velocity 0 for the
    // notes 41..83 ascending, clearSelection (notes back to black, chord boxes to normal).
    // Either callback may be empty.
    void StopPlayback(const std::function<void()>& disableTimer,
                      const std::function<void()>& clearSelection);
    // Closes the output when it is open; a failure is reported and the caller goes on.
    void CloseMidiOutput();

    bool MidiIsOpen() const { return m_isOpen; }
    // The output has been closed (the program is ending); MidiIsOpen stays as it was.
    bool Closed() const { return m_closed; }

    // The short message value: note × 256 + velocity × 65536 + 0x91, in wrapping signed
    // 32-bit arithmetic (note and velocity are not masked).
    static int32_t ShortMessageOf(int32_t note, int32_t velocity);
    // A device result code as the error texts write it: a blank before a positive or zero
    // number, the minus sign before a negative one (" 5", "-3").
    static QString ResultCodeText(int code);

    // The start-up warning shown when there is no output device.
    static QString NoDeviceText();

private:
    IMidiOutput& m_device;
    core::IPrompter& m_prompter;
    const core::MessageTable& m_messages;
    bool m_isOpen = false;
    bool m_closed = false;
    bool m_failureShown = false;
};

}  // namespace quillane::playback
