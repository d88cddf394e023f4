// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "app/command_dispatcher.h"
#include "document/document_state.h"
#include "document/score.h"

class QSocketNotifier;

namespace quillane::app::view {

class ShellWindows;

// Drives the running program from a test process, one command per line of standard input
// (switched on with QUILLANE_TEST_DRIVER=1; boxes are then answered the same way, through
// the scripted prompter):
//   run NAME   runs the menu command NAME as its menu item does ("run mnuFileSave")
//   key KEY    presses and releases KEY (key names as in "Home", "Space", "Up", "Return")
//              on the main score canvas
//   state      answers "state<TAB>dirty=0|1<TAB>file=PATH<TAB>code=CODE"
//   close      closes the frame as its close box does (the save question first)
// Writes "ready" once it listens and "done" after each command.
class TestDriver : public QObject {
    Q_OBJECT
public:
    // The parts of the program state the driver reports.
    struct State {
        const document::Score& score;
        const document::DocumentState& document;
    };

    TestDriver(State state, CommandDispatcher& dispatcher, ShellWindows& windows);

private:
    void ReadCommand();

    State m_state;
    CommandDispatcher& m_dispatcher;
    ShellWindows& m_windows;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace quillane::app::view
