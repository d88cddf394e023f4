// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/test_driver.h"

#include <unistd.h>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSocketNotifier>

#include "app/view/shell_windows.h"
#include "ui/scripted_prompter.h"

namespace quillane::app::view {

// Parented to the windows object, so it lives as long as they do. The notifier fires whenever
// standard input has data, and "ready" tells the test it may send commands.
TestDriver::TestDriver(State state, CommandDispatcher& dispatcher, ShellWindows& windows)
    : QObject(&windows), m_state(state), m_dispatcher(dispatcher), m_windows(windows) {
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TestDriver::ReadCommand);
    ui::WriteStandardOutputLine(QStringLiteral("ready"));
}

void TestDriver::ReadCommand() {
    QString line;
    // At the end of input the notifier is disabled so it does not fire again, and no "done" is
    // written.
    if (!ui::ReadStandardInputLine(&line)) {
        m_notifier->setEnabled(false);  // the test closed its end
        return;
    }
    // The verb is the text before the first space and the argument is everything after it: "key
    // Ctrl+Z" gives "key" and "Ctrl+Z". An unknown verb does nothing but is still answered with
    // "done".
    const QString verb = line.section(QLatin1Char(' '), 0, 0);
    const QString argument = line.section(QLatin1Char(' '), 1);
    if (verb == QStringLiteral("run")) {
        m_dispatcher.Run(argument);
    } else if (verb == QStringLiteral("key")) {
        // Only the first combination of the sequence is sent. Nothing is sent when the text gives
        // an empty sequence or no score window exists yet.
        const QKeySequence sequence = QKeySequence::fromString(argument);
        ScoreWindow* score = m_windows.Score();
        if (!sequence.isEmpty() && score != nullptr) {
            QWidget* canvas = score->ScorePanel()->Canvas(0);
            const QKeyCombination key = sequence[0];
            QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
            QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
            // sendEvent delivers to Canvas(0) directly, whatever widget has the focus.
            QApplication::sendEvent(canvas, &press);
            QApplication::sendEvent(canvas, &release);
        }
    } else if (verb == QStringLiteral("state")) {
        // The path and code are filled in by one arg call, so a % sign inside the path is not read
        // as a placeholder.
        ui::WriteStandardOutputLine(
            QStringLiteral("state\tdirty=%1\tfile=%2\tcode=%3")
                .arg(m_state.document.DirtyFlag ? 1 : 0)
                .arg(m_state.document.CurrentFilePath, m_state.score.Exercise.ClassificationCode));
    } else if (verb == QStringLiteral("close")) {
        if (m_windows.Frame()) {
            // close() goes through the frame's own close handling, so a dirty document first
            // brings the save question answered by the scripted prompter.
            m_windows.Frame()->close();
        }
    }
    ui::WriteStandardOutputLine(QStringLiteral("done"));
}

}  // namespace quillane::app::view
