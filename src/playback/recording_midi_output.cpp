// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/recording_midi_output.h"

#include <QFile>
#include <QTextStream>

namespace quillane::playback {

RecordingMidiOutput::RecordingMidiOutput(QString logFile) : m_logFile(std::move(logFile)) {}

int RecordingMidiOutput::Open() {
    // Open restarts the clock that the log's microsecond column counts from; until Open is called
    // the times count from construction.
    m_opened = std::chrono::steady_clock::now();
    // The log is truncated only when the scripted open result is success, so a scripted open
    // failure leaves an earlier log untouched.
    if (openResult == 0 && !m_logFile.isEmpty()) {
        QFile file(m_logFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 1;  // "unspecified error": the log cannot be written
        }
    }
    return openResult;
}

int RecordingMidiOutput::ShortMessage(int32_t message) {
    // Each message is kept in memory before the log is tried, even when sendResult scripts a
    // failure; a log that cannot be opened is skipped without an error.
    const Event event{std::chrono::steady_clock::now(), message};
    m_events.push_back(event);
    if (!m_logFile.isEmpty()) {
        QFile file(m_logFile);
        if (file.open(QIODevice::Append | QIODevice::Text)) {
            const auto micros =
                std::chrono::duration_cast<std::chrono::microseconds>(event.at - m_opened).count();
            QTextStream(&file) << micros << ' ' << event.Status() << ' ' << event.Note() << ' '
                               << event.Velocity() << '\n';
        }
    }
    return sendResult;
}

int RecordingMidiOutput::Close() {
    // Close keeps the recorded events; only Clear drops them.
    return closeResult;
}

}  // namespace quillane::playback
