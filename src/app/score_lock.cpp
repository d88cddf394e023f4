// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/score_lock.h"

namespace quillane::app {

// The list is built once, on the first call, and then shared. Lock and Unlock walk it together
// with the toolbar buttons below, so a command added here is both disabled and held while the
// score is locked.
const QStringList& ScoreChangingCommands() {
    static const QStringList kCommands = {
        QStringLiteral("mnuFileNew"),          QStringLiteral("mnuFileOpen"),
        QStringLiteral("mnuFileExercises"),    QStringLiteral("mnuFileModify"),
        QStringLiteral("mnuFileDetails"),      QStringLiteral("mnuFileRobotOpen"),
        QStringLiteral("mnuFileRobotExample"), QStringLiteral("mnuEditDelete"),
        QStringLiteral("mnuEditFlat"),         QStringLiteral("mnuEditSharp"),
        QStringLiteral("mnuEditReverse"),      QStringLiteral("mnuEditUndo"),
        QStringLiteral("mnuEditRedo"),         QStringLiteral("mnuViewChordSelect"),
        QStringLiteral("mnuFileNearest"),
    };
    return kCommands;
}

namespace {

// These are toolbar buttons that make the same score changes. Their table names come from
// CommandStateTable::ToolButton, so the lock records and restores each one apart from its menu
// command.
const QStringList& ScoreChangingButtons() {
    static const QStringList kButtons = {
        core::CommandStateTable::ToolButton(QStringLiteral("Open")),
        core::CommandStateTable::ToolButton(QStringLiteral("Delete")),
        core::CommandStateTable::ToolButton(QStringLiteral("Sharp")),
        core::CommandStateTable::ToolButton(QStringLiteral("Flat")),
    };
    return kButtons;
}

}  // namespace

void ScoreLock::Lock() {
    // A second Lock returns here. Without this check, m_enabledBefore would be overwritten with
    // the already-disabled states, and Unlock would leave every command disabled.
    if (m_state.scoreLocked) {
        return;
    }
    m_state.scoreLocked = true;
    core::CommandStateTable& table = m_state.commands;
    for (const QStringList* names : {&ScoreChangingCommands(), &ScoreChangingButtons()}) {
        for (const QString& name : *names) {
            // The state is recorded before SetEnabled runs. This lets Unlock bring a command that
            // was disabled before the lock back as disabled, instead of enabling it.
            m_enabledBefore.insert(name, table.IsEnabled(name));
            table.SetEnabled(name, false);
            m_dispatcher.Hold(name, true);
        }
    }
}

void ScoreLock::Unlock() {
    if (!m_state.scoreLocked) {
        return;
    }
    m_state.scoreLocked = false;
    for (auto it = m_enabledBefore.cbegin(); it != m_enabledBefore.cend(); ++it) {
        m_state.commands.SetEnabled(it.key(), it.value());
        m_dispatcher.Hold(it.key(), false);
    }
    // The map holds entries only while the score is locked; the next Lock records every name
    // afresh.
    m_enabledBefore.clear();
}

}  // namespace quillane::app
