// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <vector>

#include "playback/midi_output.h"

namespace quillane::playback {

// A MIDI back end that plays nothing and keeps every short message with the moment it was
// sent (steady clock). Tests and the playback-timing benchmark read the log; with a log file
// the running program can be played on a machine without sound and checked afterwards.
class RecordingMidiOutput final : public IMidiOutput {
public:
    struct Event {
        std::chrono::steady_clock::time_point at;
        int32_t message = 0;
        int Status() const { return message & 0xFF; }
        int Note() const { return (message >> 8) & 0xFF; }
        int Velocity() const { return (message >> 16) & 0xFF; }
    };

    // logFile: when not empty, every message is also appended to this file as one line
    // "<microseconds since open> <status> <note> <velocity>" (decimal).
    explicit RecordingMidiOutput(QString logFile = QString());

    int DeviceCount() override { return deviceCount; }
    int Open() override;
    int ShortMessage(int32_t message) override;
    int Close() override;

    const std::vector<Event>& Events() const { return m_events; }
    void Clear() { m_events.clear(); }

    // Scripted answers for tests of the failure paths.
    int deviceCount = 1;
    int openResult = 0;
    int sendResult = 0;
    int closeResult = 0;

private:
    QString m_logFile;
    std::chrono::steady_clock::time_point m_opened = std::chrono::steady_clock::now();
    std::vector<Event> m_events;
};

}  // namespace quillane::playback
