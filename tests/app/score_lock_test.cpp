// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/score_lock.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace quillane::app {
namespace {

// While a generator stage works, no route changes the score: the menu items are disabled and
// the dispatcher refuses the commands (the toolbar and the keys reach them through it); the
// other commands go on. Afterwards each command is as enabled as it was before.
TEST(ScoreLock, HoldsTheScoreChangingCommandsAndGivesThemBack) {
    ProgramState state;
    testing::FakePrompter prompter;
    CommandDispatcher dispatcher(prompter);
    QStringList ran;
    for (const QString& name :
         ScoreChangingCommands() + QStringList{"mnuFileSave", "mnuPlayPlay"}) {
        dispatcher.Register(name, [&ran, name] { ran << name; });
        state.commands.SetEnabled(name, true);
    }
    state.commands.SetEnabled(QStringLiteral("mnuEditRedo"), false);  // nothing to redo
    state.commands.SetEnabled(core::CommandStateTable::ToolButton("Open"), true);

    ScoreLock lock({state.shell.ScoreLocked, state.commands}, dispatcher);
    lock.Lock();
    EXPECT_TRUE(state.shell.ScoreLocked);
    for (const QString& name : ScoreChangingCommands()) {
        EXPECT_FALSE(state.commands.IsEnabled(name)) << name.toStdString();
        EXPECT_TRUE(dispatcher.Run(name));
    }
    EXPECT_FALSE(state.commands.IsEnabled(core::CommandStateTable::ToolButton("Open")));
    dispatcher.Run(QStringLiteral("mnuFileSave"));
    dispatcher.Run(QStringLiteral("mnuPlayPlay"));
    EXPECT_EQ(ran, (QStringList{"mnuFileSave", "mnuPlayPlay"}));

    lock.Lock();  // twice: still one lock, the states before it kept
    lock.Unlock();
    EXPECT_FALSE(state.shell.ScoreLocked);
    EXPECT_TRUE(state.commands.IsEnabled(QStringLiteral("mnuFileOpen")));
    EXPECT_TRUE(state.commands.IsEnabled(core::CommandStateTable::ToolButton("Open")));
    EXPECT_FALSE(state.commands.IsEnabled(QStringLiteral("mnuEditRedo")));
    ran.clear();
    dispatcher.Run(QStringLiteral("mnuEditDelete"));
    EXPECT_EQ(ran, QStringList{"mnuEditDelete"});
}

}  // namespace
}  // namespace quillane::app
