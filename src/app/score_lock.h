// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "app/command_dispatcher.h"
#include "core/command_state.h"

namespace quillane::app {

// The commands (and toolbar buttons) that change the score or open another file: editing,
// undo and redo, new, open, the exercise commands, and the answer commands that place notes
// on the answer pane.
const QStringList& ScoreChangingCommands();

// Keeps the score as it is while long work depends on it: Lock disables the score-changing
// commands in the command-state table, holds them in the dispatcher (so no route reaches
// them) and sets ShellState::ScoreLocked; Unlock gives every command back the enabled state
// it had. Locking twice, or unlocking an unlocked score, does nothing.
class ScoreLock {
public:
    // The parts of the program state the lock works on.
    struct State {
        bool& scoreLocked;  // ShellState::ScoreLocked
        core::CommandStateTable& commands;
    };

    ScoreLock(State state, CommandDispatcher& dispatcher)
        : m_state(state), m_dispatcher(dispatcher) {}

    void Lock();
    void Unlock();
    bool Locked() const { return m_state.scoreLocked; }

private:
    State m_state;
    CommandDispatcher& m_dispatcher;
    QHash<QString, bool> m_enabledBefore;
};

}  // namespace quillane::app
