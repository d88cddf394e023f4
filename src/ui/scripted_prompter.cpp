// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/scripted_prompter.h"

#include <unistd.h>
#include <QByteArray>
#include <cerrno>
#include <cstdio>

namespace quillane::ui {

bool ReadStandardInputLine(QString* line) {
    QByteArray bytes;
    for (;;) {
        char byte = 0;
        const ssize_t count = ::read(STDIN_FILENO, &byte, 1);
        // A read interrupted by a signal is retried, so a signal arriving while the test driver
        // waits is not taken as the end of input.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // End of input or a read error returns whatever bytes were gathered, untrimmed. The result
        // is true only when some bytes came first, so a last line without a line end still counts.
        if (count <= 0) {
            *line = QString::fromUtf8(bytes);
            return !bytes.isEmpty();
        }
        if (byte == '\n') {
            *line = QString::fromUtf8(bytes).trimmed();
            return true;
        }
        bytes.append(byte);
    }
}

void WriteStandardOutputLine(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

core::IPrompter::Answer ScriptedPrompter::Show(const QString& text, Icon, Buttons buttons,
                                               const QString&) {
    QString shown = text;
    // "\r\n" is replaced before the lone '\r' and '\n', so a two-character line end becomes one
    // "\n" and not two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    shown.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    WriteStandardOutputLine(QStringLiteral("prompt\t") + shown);
    QString answer;
    // The return value is not needed: at the end of input the answer is empty or partial, matches
    // no word below, and falls through to the closed-box answers.
    ReadStandardInputLine(&answer);
    // A word counts only when its button is on the box; "yes" sent to an Ok box falls through.
    if (answer == QStringLiteral("yes") &&
        (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel)) {
        return Answer::Yes;
    }
    if (answer == QStringLiteral("no") &&
        (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel)) {
        return Answer::No;
    }
    if (answer == QStringLiteral("ok") &&
        (buttons == Buttons::Ok || buttons == Buttons::OkCancel)) {
        return Answer::Ok;
    }
    // Anything else is the box closed without a choice.
    switch (buttons) {
        // A closed Ok box answers Ok and a closed YesNo box answers No. OkCancel and YesNoCancel
        // answer Cancel, and so does an explicit "cancel", since it is matched nowhere above.
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

void ScriptedPrompter::Beep() {
    WriteStandardOutputLine(QStringLiteral("beep"));
}

}  // namespace quillane::ui
