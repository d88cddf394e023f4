// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the menu bar and the toolbar, run in the running program on an opened
// exercise, once as a student and once as an author: each one acts or is refused as its
// state says, and none of them ends the program or waits for ever. Modal dialogs are answered
// by closing them, as a person pressing Cancel would.
#include <gtest/gtest.h>

#include <QLabel>

#include "running_program.h"

namespace quillane::app::view {
namespace {

using testing::RunningProgram;

// What the program holds that a refused command must leave alone.
struct Snapshot {
    size_t boxes = 0;
    int beeps = 0;
    qsizetype dialogs = 0;
    QStringList elements;  // every note and chord box: canvas, place and tag
    int mode = 0;
    bool dirty = false;
    SidePanelKind sidePanel = SidePanelKind::None;

    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const RunningProgram& p) {
    Snapshot s;
    s.boxes = p.prompter.boxes.size();
    s.beeps = p.prompter.beeps;
    s.dialogs = p.closer.closed.size();
    for (int i : p.state.score.Notes.Indices()) {
        const document::Element& e = *p.state.score.Notes.Find(i);
        s.elements << QStringLiteral("n%1 %2 %3 %4 %5")
                          .arg(i)
                          .arg(e.LinkItem)
                          .arg(e.Left)
                          .arg(e.Top)
                          .arg(e.Tag);
    }
    for (int i : p.state.score.Chords.Indices()) {
        const document::Element& e = *p.state.score.Chords.Find(i);
        s.elements << QStringLiteral("c%1 %2 %3 %4").arg(i).arg(e.LinkItem).arg(e.Left).arg(e.Tag);
    }
    s.mode = static_cast<int>(p.state.editor.Mode);
    s.dirty = p.state.document.DirtyFlag;
    s.sidePanel = p.state.layout.SidePanel;
    return s;
}

// Runs every command through the frame's menu items and the toolbar's buttons, leaving the
// exit to the end. `after` looks at the program right after a command has run.
void RunEveryCommand(RunningProgram& p,
                     const std::function<void(const QString& command)>& after = nullptr) {
    ASSERT_TRUE(p.StartWithExercise());
    ASSERT_FALSE(p.state.score.Exercise.ExerciseName.isEmpty());
    FrameWindow* frame = p.windows->Frame();

    int acted = 0;
    int refused = 0;
    auto run = [&](QAction* action, const QString& name, bool enabled) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(action, nullptr);
        // Slides and other steps of the previous command come to rest first.
        Snapshot before = Take(p);
        for (int i = 0; i < 25; ++i) {
            QTest::qWait(20);
            const Snapshot now = Take(p);
            if (now == before) {
                break;
            }
            before = now;
        }
        action->trigger();
        QTest::qWait(30);
        if (after) {
            after(name);
        }
        if (enabled) {
            ++acted;
        } else {
            // A disabled command changes nothing and asks nothing.
            EXPECT_EQ(Take(p), before);
            ++refused;
        }
        // Whatever the command did, the program is still there with its score.
        ASSERT_NE(p.windows->Frame(), nullptr);
        ASSERT_NE(p.windows->Score(), nullptr);
    };

    for (const MenuEntry& entry : MenuEntries()) {
        if (entry.kind != MenuEntry::Kind::Item || entry.name == u"mnuFileExit") {
            continue;
        }
        const bool enabled = p.state.commands.IsEnabled(entry.name);
        // An item a person can use has a handler behind it.
        if (enabled && p.Reachable(entry)) {
            EXPECT_TRUE(p.dispatcher.Has(entry.name)) << entry.name.toStdString();
        }
        // An enabled item of a hidden menu runs as well (its handler must hold up wherever it
        // is called from); a disabled one is refused.
        run(frame->Action(entry.name), entry.name, enabled);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    ScoreWindow* score = p.windows->Score();
    for (const ToolButtonEntry& button : ToolbarButtons()) {
        if (button.style == ToolButtonEntry::Style::Separator) {
            continue;
        }
        QAction* action = score->ToolAction(button.key);
        run(action, button.key, action != nullptr && action->isEnabled());
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GT(acted, 30);
    EXPECT_GT(refused + acted, 60);

    // The exit last: it either closes the frame or is refused by the save question.
    run(frame->Action(QStringLiteral("mnuFileExit")), QStringLiteral("mnuFileExit"), true);
}

TEST(CommandSmoke, EveryCommandActsOrIsRefusedForAStudent) {
    RunningProgram program(false, "q01.hm");
    RunEveryCommand(program);
    // The author's commands stay out of a student's reach.
    EXPECT_FALSE(program.state.commands.IsVisible(QStringLiteral("mnuFileView")));
}

TEST(CommandSmoke, EveryCommandActsOrIsRefusedForAnAuthor) {
    RunningProgram program(true, "q01.hm");
    QString details;
    RunEveryCommand(program, [&](const QString& command) {
        if (command == u"mnuFileDetails") {
            // The details of the file go into the hint panel beside the score.
            EXPECT_EQ(program.state.layout.SidePanel, SidePanelKind::Hint);
            auto* panel = program.windows->Frame()->findChild<QLabel*>(QStringLiteral("dlgDialog"));
            ASSERT_NE(panel, nullptr);
            details = panel->text();
        }
    });
    // The author toggle was reached and opened the author's items.
    EXPECT_TRUE(program.state.commands.IsChecked(QStringLiteral("mnuFileView")));
    EXPECT_TRUE(details.startsWith(QStringLiteral("小節数 "))) << details.toStdString();
    // The author's dialogs (exercise, new score behind the login) were opened and answered.
    EXPECT_FALSE(program.closer.closed.isEmpty());
}

}  // namespace
}  // namespace quillane::app::view
