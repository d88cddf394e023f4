// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/shell.h"
#include "app/startup.h"
#include "app/view/shell_windows.h"
#include "document/coordinates.h"
#include "editor/view/score_view.h"
#include "fakes.h"
#include "render/score_glyphs.h"
#include "widget_app.h"

namespace quillane::app::view {
namespace {

using app::testing::App;

// Counts the notes whose tag starts with 'U'. The test reads this count as the number of notes it
// has placed itself, expecting 1, then 0 after two undos, then 1 again after redo.
int UserNotes(const document::Score& score) {
    int count = 0;
    for (int i : score.Notes.Indices()) {
        count += score.Notes.Find(i)->Tag.startsWith(u'U') ? 1 : 0;
    }
    return count;
}

// The running program with one start exercise: a note placed with the mouse, moved with
// Up, undone and redone through the real Edit menu items.
TEST(UndoInTheProgram, EditMenuFollowsTheActionsAndTheChangedFlag) {
    // Makes sure a QApplication exists before any widget below is built.
    App();
    // The settings file is written under this temporary folder, so the run keeps its settings
    // there.
    QTemporaryDir config;
    QTemporaryDir appDir;
    const QDir data(QStringLiteral(QUILLANE_APP_DATA_DIR));
    // Startup runs on a temporary copy of the program folder holding only these data files and
    // every SVG icon, so nothing outside the temporary folders is written.
    ASSERT_TRUE(QDir(appDir.path()).mkpath("icons"));
    for (const char* name : {"Message1.mgt", "Chord2.crd", "Hint.mgt", "bravura.otf", "st01.hm"}) {
        ASSERT_TRUE(QFile::copy(data.filePath(name), appDir.filePath(name))) << name;
    }
    for (const QString& name : QDir(data.filePath("icons")).entryList({"*.svg"}, QDir::Files)) {
        ASSERT_TRUE(QFile::copy(data.filePath("icons/" + name), appDir.filePath("icons/" + name)));
    }
    // Build order matters: each object takes the ones made before it, and the windows learn of the
    // shell only once the shell exists.
    ProgramState state;
    state.shell.AppFolder = appDir.path() + '/';
    state.shell.SettingsPath = config.filePath("ZMRcontents.cfg");
    testing::FakePrompter prompter;
    playback::NoMidiDevice device;
    playback::MidiOutput midi(device, prompter, state.messages);
    CommandDispatcher dispatcher(prompter);
    const QString family =
        render::LoadMusicFont(state.shell.AppFolder + QStringLiteral("bravura.otf"));
    ShellWindows windows(state, prompter, dispatcher, family);
    Shell shell(state, prompter, dispatcher, midi, windows);
    windows.SetShell(&shell);
    // Commands are registered after SetShell, once the windows and the shell are tied together.
    shell.RegisterCommands();
    // After startup, a short wait lets queued events run before the opened exercise is checked.
    ASSERT_TRUE(RunStartup(state, windows, prompter, midi));
    QTest::qWait(50);
    ASSERT_TRUE(state.document.CurrentFilePath.endsWith(QStringLiteral("st01.hm")));

    // Menu actions are found by their command names; the null checks come before any dereference.
    QAction* undo = windows.Frame()->Action(QStringLiteral("mnuEditUndo"));
    QAction* redo = windows.Frame()->Action(QStringLiteral("mnuEditRedo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_TRUE(undo->isVisible());
    // At start the undo item shows but stays disabled because the history is empty.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("元に戻す(&U)"));
    EXPECT_EQ(redo->text(), QStringLiteral("やり直し(&R)"));
    EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                      QKeySequence(QStringLiteral("Ctrl+Y"))}));
    // With an exercise open, both export commands are available.
    EXPECT_TRUE(windows.Frame()->Action(QStringLiteral("mnuFileExportMusicXml"))->isEnabled());
    EXPECT_TRUE(windows.Frame()->Action(QStringLiteral("mnuFileExportMidi"))->isEnabled());

    // A note placed in the first slot, above the given bass.
    QWidget* canvas = windows.Score()->ScorePanel()->Canvas(0);
    // The click point is six pixels right of the left edge of slot 1, at treble staff position 4,
    // cut to whole pixels for the mouse events.
    const QPoint at(static_cast<int>(document::NoteLeftOfSlot(1)) + 6,
                    static_cast<int>(document::TrebleStaffY(4)));
    // A press and release at the same point make one click, which places one note.
    QTest::mousePress(canvas, Qt::LeftButton, {}, at);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at);
    QTest::qWait(20);
    ASSERT_EQ(UserNotes(state.score), 1);
    EXPECT_TRUE(undo->isEnabled());
    // After an edit, the undo caption carries the action's name after a colon.
    EXPECT_EQ(undo->text(), QStringLiteral("元に戻す(&U): 音符の入力"));
    EXPECT_TRUE(state.document.DirtyFlag);

    // Two presses of Up are one move.
    QTest::keyClick(canvas, Qt::Key_Up);
    QTest::qWait(20);
    // The second Up joins the first in one history entry, so a single undo (below) brings back the
    // caption of the note entry.
    QTest::keyClick(canvas, Qt::Key_Up);
    QTest::qWait(20);
    EXPECT_EQ(undo->text(), QStringLiteral("元に戻す(&U): 音符の移動"));
    undo->trigger();
    QTest::qWait(20);
    EXPECT_EQ(undo->text(), QStringLiteral("元に戻す(&U): 音符の入力"));
    EXPECT_EQ(redo->text(), QStringLiteral("やり直し(&R): 音符の移動"));

    // Back at the opened file: nothing to save.
    undo->trigger();
    QTest::qWait(20);
    EXPECT_EQ(UserNotes(state.score), 0);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(state.document.DirtyFlag);
    // Redo puts the note back and sets the flag again.
    redo->trigger();
    QTest::qWait(20);
    EXPECT_EQ(UserNotes(state.score), 1);
    EXPECT_TRUE(state.document.DirtyFlag);

    // Opening a file empties the history.
    ASSERT_FALSE(state.session.LoadHarmonyFile(appDir.filePath(QStringLiteral("st01.hm"))));
    QTest::qWait(20);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_FALSE(state.document.DirtyFlag);
}

}  // namespace
}  // namespace quillane::app::view
