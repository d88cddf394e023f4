// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/command_map.h"
#include "app/shell.h"
#include "core/chord_catalogue.h"
#include "fakes.h"

namespace quillane::app {
namespace {

using testing::FakeMidiDevice;
using testing::FakePrompter;
using testing::FakeShellView;

// Messages are loaded and the frame's initial command state is applied before the shell registers
// its handlers, so each test starts from the first-run command table.
class ShellTest : public ::testing::Test, protected testing::ShellRig {
protected:
    ShellTest() {
        // The text starts with the count, 116, then one line per message: a four-digit zero-padded
        // number and its text. For n = 108 the line is "0108msg108", so message 108 reads
        // "msg108".
        state.messages.LoadFromText("116\n" + [] {
            QString items;
            for (int n = 1; n <= 116; ++n) {
                items += QStringLiteral("%1msg%2\n").arg(n, 4, 10, QChar('0')).arg(n);
            }
            return items;
        }());
        // The initial states go in first, so RegisterCommands works on an already-filled command
        // table.
        ApplyFrameInitialState(state.commands);
        shell.RegisterCommands();
    }

    const core::CommandState& Cmd(const QString& name) { return state.commands.Get(name); }
};

TEST_F(ShellTest, FrameStartsWithScoreCommandsDisabledAndAuthorCommandsHidden) {
    struct Case {
        const char* name;
        bool enabled;
        bool visible;
    };
    // Each case gives a command's expected enabled and visible flags at start. Score commands are
    // disabled but shown, opening and exiting are enabled, and the authoring and play-menu entries
    // are hidden.
    for (const Case& c : {Case{"mnuFileSave", false, true}, Case{"mnuFileCorrect", false, true},
                          Case{"mnuEditDelete", false, true}, Case{"mnuHelpHint", false, true},
                          Case{"mnuFileOpen", true, true}, Case{"mnuFileExit", true, true},
                          Case{"mnuSelectDot", true, false}, Case{"mnuSelectChoice", true, false},
                          Case{"mnuFileNew", true, false}, Case{"mnuFileExercises", false, false},
                          Case{"mnuFileRobot", false, false}, Case{"mnuFileView", true, false},
                          Case{"mnuFileBar0", true, false}, Case{"mnuPlay", true, false},
                          Case{"tb:Delete", false, true}, Case{"tb:Sharp", false, true},
                          Case{"tb:Open", true, true}}) {
        EXPECT_EQ(Cmd(c.name).enabled, c.enabled) << c.name;
        EXPECT_EQ(Cmd(c.name).visible, c.visible) << c.name;
    }
    // Every named menu command of the initial state is an entry of the menu bar.
    for (const QString& name : state.commands.Names()) {
        // Toolbar buttons carry the tb: prefix and have no menu entry, so only the other names are
        // looked up.
        if (name.startsWith(QStringLiteral("tb:"))) {
            continue;
        }
        EXPECT_NE(FindMenuEntry(name), nullptr) << name.toStdString();
    }
}

TEST_F(ShellTest, AuthorToggleShowsAndHidesTheAuthoringCommands) {
    // ShowAuthorToggle reveals mnuFileView and mnuFileBar0. Running mnuFileView then shows the
    // authoring entries and checks the toggle, and a second run hides them and clears the check.
    shell.ShowAuthorToggle();
    EXPECT_TRUE(Cmd("mnuFileView").visible);
    EXPECT_TRUE(Cmd("mnuFileBar0").visible);
    dispatcher.Run("mnuFileView");
    for (const char* name :
         {"mnuFileNew", "mnuFileExercises", "mnuFileModify", "mnuFileDetails", "mnuFileRobot",
          "mnuFileBmp", "mnuFilePdf", "mnuFileBar3", "mnuFileBar4"}) {
        EXPECT_TRUE(Cmd(name).visible) << name;
    }
    EXPECT_TRUE(Cmd("mnuFileView").checked);
    dispatcher.Run("mnuFileView");
    EXPECT_FALSE(Cmd("mnuFileNew").visible);
    EXPECT_FALSE(Cmd("mnuFileView").checked);
}

TEST_F(ShellTest, FreeNoteChoiceShowsDotNoteAndTheirLampOnlyWhileOn) {
    // In the input mode, each run of mnuSelectFreeNote flips the choice. While it is on, the
    // button and lamp lblLed2(0) are checked and the dot and note controls are shown. Switching it
    // off hides them and clears the editor's FreeNoteChoice flag.
    shell.EnterMode(editor::EditMode::Input);
    dispatcher.Run("mnuSelectFreeNote");
    EXPECT_TRUE(Cmd("tb:Choice").checked);
    EXPECT_TRUE(Cmd("lblLed2(0)").checked);
    for (const char* name :
         {"tb:Dot", "tb:Note", "lblLed2(2)", "mnuSelectDot", "mnuSelectChoice", "mnuSelectBar2"}) {
        EXPECT_TRUE(Cmd(name).visible) << name;
    }
    dispatcher.Run("mnuSelectFreeNote");
    EXPECT_FALSE(Cmd("tb:Choice").checked);
    EXPECT_FALSE(Cmd("lblLed2(0)").checked);
    for (const char* name :
         {"tb:Dot", "tb:Note", "lblLed2(2)", "mnuSelectDot", "mnuSelectChoice", "mnuSelectBar2"}) {
        EXPECT_FALSE(Cmd(name).visible) << name;
    }
    EXPECT_FALSE(state.editor.FreeNoteChoice);
}

TEST_F(ShellTest, StemReversalTurnsTheGlyphAndTheNoteImage) {
    // Each case gives the glyph and toolbar image before and after reversal is switched on. A
    // lower-case glyph becomes upper case and its image gains an r suffix, while w keeps both its
    // glyph and its image.
    struct Case {
        const char* glyph;
        const char* image;
        const char* glyphAfter;
        const char* imageAfter;
    };
    // Reversal switched on from off.
    for (const Case& c : {Case{"q", "NoteQ", "Q", "NoteQr"}, Case{"e", "NoteE", "E", "NoteEr"},
                          Case{"w", "NoteW", "w", "NoteW"}}) {
        // Reversal is reset to off on each pass, so every run switches it on whatever the previous
        // case left.
        state.commands.SetChecked("mnuSelectReverse", false);
        state.editor.CurrentGlyph = c.glyph;
        state.commands.SetImage("tb:Note", c.image);
        dispatcher.Run("mnuSelectReverse");
        EXPECT_EQ(state.editor.CurrentGlyph, c.glyphAfter) << c.glyph;
        EXPECT_EQ(Cmd("tb:Note").image, c.imageAfter) << c.glyph;
        EXPECT_TRUE(Cmd("tb:Reverse").checked) << c.glyph;
        EXPECT_TRUE(Cmd("lblLed2(1)").checked) << c.glyph;
    }
    // And off again.
    state.editor.CurrentGlyph = "H";
    // Reversal is still on from the last case, so this run switches it off: H goes back to h and
    // NoteHr to NoteH.
    state.commands.SetImage("tb:Note", "NoteHr");
    dispatcher.Run("mnuSelectReverse");
    EXPECT_EQ(state.editor.CurrentGlyph, "h");
    EXPECT_EQ(Cmd("tb:Note").image, "NoteH");
    EXPECT_FALSE(Cmd("lblLed2(1)").checked);
}

TEST_F(ShellTest, TogglesAndModesLightTheirLamps) {
    struct Case {
        const char* command;
        const char* button;
        const char* lamp;
    };
    // Each toggle command checks its menu entry, toolbar button and lamp on the first run and
    // clears them on the second.
    for (const Case& c : {Case{"mnuSelectDot", "tb:Dot", "lblLed2(2)"},
                          Case{"mnuPlayAutoReturn", "tb:RtnHead", "lblLed2(3)"},
                          Case{"mnuPlayRepeat", "tb:Repeat", "lblLed2(4)"}}) {
        dispatcher.Run(c.command);
        EXPECT_TRUE(Cmd(c.command).checked) << c.command;
        EXPECT_TRUE(Cmd(c.button).checked) << c.command;
        EXPECT_TRUE(Cmd(c.lamp).checked) << c.command;
        dispatcher.Run(c.command);
        EXPECT_FALSE(Cmd(c.button).checked) << c.command;
        EXPECT_FALSE(Cmd(c.lamp).checked) << c.command;
    }
    // mnuSelectWrite enters the input mode. Lamp lblLed1(1) lights instead of lblLed1(0), and the
    // Write button and menu entry are checked instead of Edit.
    dispatcher.Run("mnuSelectWrite");
    EXPECT_EQ(state.editor.Mode, editor::EditMode::Input);
    EXPECT_FALSE(Cmd("lblLed1(0)").checked);
    EXPECT_TRUE(Cmd("lblLed1(1)").checked);
    EXPECT_TRUE(Cmd("tb:Write").checked);
    EXPECT_FALSE(Cmd("tb:Edit").checked);
    EXPECT_TRUE(Cmd("mnuSelectWrite").checked);
    EXPECT_FALSE(Cmd("mnuSelectEdit").checked);
    // Play-mode controls stay hidden outside the play mode.
    EXPECT_FALSE(Cmd("tb:Play").visible);
    EXPECT_FALSE(Cmd("fraTempo").visible);
    EXPECT_TRUE(Cmd("tb:Sharp").visible);
}

TEST_F(ShellTest, NoteValuesFollowStemReversal) {
    // Choosing a note value sets both the glyph and the toolbar image and checks that value's menu
    // entry.
    dispatcher.Run("mnuSelectChoiceQuarter");
    EXPECT_EQ(state.editor.CurrentGlyph, "q");
    EXPECT_EQ(Cmd("tb:Note").image, "NoteQ");
    EXPECT_TRUE(Cmd("mnuSelectChoiceQuarter").checked);
    // With reversal on, the eighth note becomes E and NoteEr, but the whole note stays w and
    // NoteW, and the quarter entry loses its check.
    dispatcher.Run("mnuSelectReverse");
    dispatcher.Run("mnuSelectChoiceEighth");
    EXPECT_EQ(state.editor.CurrentGlyph, "E");
    EXPECT_EQ(Cmd("tb:Note").image, "NoteEr");
    EXPECT_FALSE(Cmd("mnuSelectChoiceQuarter").checked);
    dispatcher.Run("mnuSelectChoiceWhole");
    EXPECT_EQ(state.editor.CurrentGlyph, "w");
    EXPECT_EQ(Cmd("tb:Note").image, "NoteW");
    // The drop-down runs the same commands.
    shell.NoteEntryClick("Half");
    EXPECT_EQ(state.editor.CurrentGlyph, "H");
}

TEST_F(ShellTest, UnknownGlyphIsReportedAndChangesNothing) {
    // Setting a glyph directly also updates the image: Q gives NoteQr.
    shell.SetCurrentGlyph("Q");
    EXPECT_EQ(Cmd("tb:Note").image, "NoteQr");
    // An unknown glyph shows message 108 as a warning and leaves glyph Q in place.
    shell.SetCurrentGlyph("x");
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "msg108");
    EXPECT_EQ(prompter.boxes[0].icon, core::IPrompter::Icon::Warning);
    EXPECT_EQ(state.editor.CurrentGlyph, "Q");
}

TEST_F(ShellTest, ToolbarRunsMenuCommandsOnlyWhenAllowed) {
    // Recording handlers replace the real ones, so the test sees which menu command each toolbar
    // click runs.
    QStringList ran;
    for (const char* name :
         {"mnuFileSave", "mnuFilePrintMain", "mnuFileCorrect", "mnuFileOpen", "mnuPlayPlay"}) {
        dispatcher.Register(name, [&ran, name] { ran << name; });
    }
    // Before anything is enabled or any measures are set, none of these clicks runs a handler.
    shell.ToolbarClick("Save");
    shell.ToolbarClick("Print");
    shell.ToolbarClick("Check");
    EXPECT_TRUE(ran.isEmpty());

    state.commands.SetEnabled("mnuFileSave", true);
    state.commands.SetEnabled("mnuFilePrintMain", true);
    // With two measures set, Check runs mnuFileCorrect even though that command itself is never
    // enabled here.
    state.score.Exercise.MeasureCount = 2;
    shell.ToolbarClick("Save");
    shell.ToolbarClick("Print");
    shell.ToolbarClick("Check");
    shell.ToolbarClick("Open");
    shell.ToolbarClick("Play");  // through BarAction
    EXPECT_EQ(ran, QStringList({"mnuFileSave", "mnuFilePrintMain", "mnuFileCorrect", "mnuFileOpen",
                                "mnuPlayPlay"}));
}

TEST_F(ShellTest, ViewTogglesKeepTheirOptionsInTheSettings) {
    // The first four start checked and the last two unchecked, so one run of each flips every one.
    state.commands.SetChecked("mnuViewToolBarMain", true);
    state.commands.SetChecked("mnuViewStatusbar", true);
    state.commands.SetChecked("mnuViewToolbarBrowser", true);
    state.commands.SetChecked("mnuViewBrowsStart", true);
    for (const char* name : {"mnuViewToolBarMain", "mnuViewStatusbar", "mnuViewToolbarBrowser",
                             "mnuViewBrowsStart", "mnuViewChordMember", "mnuViewNotePanel"}) {
        dispatcher.Run(name);
    }
    const document::SettingsRecord& s = state.settings;
    // The shown flags store 0 for off and -1 for on, while the two browser options store 2 for off
    // and 1 for on.
    EXPECT_EQ(s.ToolbarShown, 0);
    EXPECT_EQ(s.StatusBarShown, 0);
    EXPECT_EQ(s.BrowserToolbarState, 2);
    EXPECT_EQ(s.BrowserStartPage, 2);
    EXPECT_EQ(s.ChordMemberShown, -1);
    EXPECT_EQ(s.NotePanelShown, -1);
    // Only the main toolbar, the status bar and the browser toolbar reach the view. The start
    // page, chord member and note panel options change only the settings.
    EXPECT_EQ(view.calls, QStringList({"BarVisible Toolbar 0 650", "BarVisible StatusBar 0 300",
                                       "BarVisible2 0"}));
    dispatcher.Run("mnuViewToolbarBrowser");
    dispatcher.Run("mnuViewBrowsStart");
    EXPECT_EQ(s.BrowserToolbarState, 1);
    EXPECT_EQ(s.BrowserStartPage, 1);
}

TEST_F(ShellTest, HandlerFailuresAreShownAndAnOutdatedCatalogueEndsTheProgram) {
    // The dispatcher catches the handler's exception, shows its text in a message box, and Run
    // still reports the command as handled.
    dispatcher.Register("mnuFileOpen", [] { throw std::runtime_error("disk gone"); });
    EXPECT_TRUE(dispatcher.Run("mnuFileOpen"));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "disk gone");
    EXPECT_FALSE(dispatcher.Run("mnuFileNew"));  // no handler: inert

    // The MIDI output is opened and the fake's close returns 5, so ending the program reports a
    // close error.
    midi.OpenMidiOutput();
    device.closeResult = 5;
    prompter.boxes.clear();
    // An unknown chord group ends the program. An error box asks for a newer catalogue, a warning
    // announces the end, and then the MIDI close error appears, after the device has been opened
    // and closed and the view has received EndProgram.
    dispatcher.Register("mnuFileCorrect", [] { throw core::UnknownChordGroupError("0007"); });
    dispatcher.Run("mnuFileCorrect");
    ASSERT_EQ(prompter.boxes.size(), 3u);
    EXPECT_EQ(prompter.boxes[0].text,
              QStringLiteral(
                  "和音の種類を取得できませんでした。最新の和音定義ファイルを入手してください。"));
    EXPECT_EQ(prompter.boxes[0].icon, core::IPrompter::Icon::Error);
    EXPECT_EQ(prompter.boxes[1].text, QStringLiteral("Quillaneを終了します。"));
    EXPECT_EQ(prompter.boxes[1].icon, core::IPrompter::Icon::Warning);
    EXPECT_EQ(prompter.boxes[2].text, "midiOutClose()Error result= 5");
    EXPECT_EQ(device.calls, QStringList({"open", "close"}));
    EXPECT_TRUE(view.calls.contains("EndProgram"));
}

TEST_F(ShellTest, ActivationOpensTheCommandLineFileOnce) {
    QStringList opened;
    bool leaveError = false;
    // The load callback returns whether the open left an error behind for timer 3 to report.
    owner.load = [&](const QString& path) {
        opened << path;
        return leaveError;
    };
    int reports = 0;
    owner.report = [&] { ++reports; };
    state.session.SetOwner(&owner);

    // Without a command line nothing opens and RunState stays "Start".
    shell.FormActivate();
    EXPECT_EQ(view.caption, "Quillane");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(state.shell.RunState, kRunStateStart);
    EXPECT_FALSE(view.timer3);

    // With a path, activation opens it and sets RunState to an empty string, so a later activation
    // opens nothing more.
    state.shell.CommandLinePath = "/tmp/a b.hm";
    shell.FormActivate();
    EXPECT_EQ(opened, QStringList({"/tmp/a b.hm"}));
    EXPECT_EQ(state.shell.RunState, "");
    EXPECT_FALSE(state.shell.TimerInterval3Enabled);
    shell.FormActivate();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(view.calls.contains("FocusMainCanvas"));

    // A file that fails leaves its error for the timer, which reports it and clears RunState.
    leaveError = true;
    // Here RunState holds the path and load reports an error, so RunState keeps the path and timer
    // 3 is started. The timer's tick reports once, clears RunState and stops the timer.
    state.shell.RunState = "/tmp/missing.hm";
    shell.FormActivate();
    EXPECT_EQ(state.shell.RunState, "/tmp/missing.hm");
    EXPECT_TRUE(view.timer3);
    shell.TimerInterval3Tick();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(state.shell.RunState, "");
    EXPECT_FALSE(view.timer3);
}

TEST_F(ShellTest, CancelledSaveQuestionKeepsTheWindowOpen) {
    EXPECT_TRUE(shell.FormQueryUnload());  // until the file commands arrive: may discard
    // Once an owner answers the save question with false, unloading is refused and the window
    // stays open.
    owner.saveCheck = [] { return false; };
    state.session.SetOwner(&owner);
    EXPECT_FALSE(shell.FormQueryUnload());
}

// A note half entered with the keyboard is finished before any mode change; the play mode is
// announced only when it can be entered, with the mode already set when features hear it.
TEST_F(ShellTest, ModeChangesFinishTheKeyboardNoteAndThePlayModeIsAnnounced) {
    // The owner fake counts the keyboard notes it has been asked to finish.
    state.session.SetOwner(&owner);
    QStringList heard;
    QObject::connect(&state.session, &DocumentSession::PlayModeLeavingEdit, &state.session,
                     [&] { heard << "leaving edit"; });
    QObject::connect(&state.session, &DocumentSession::PlayModeEntered, &state.session, [&] {
        heard << (state.editor.Mode == editor::EditMode::Play ? "play" : "not yet play");
    });

    // KeyboardNote 0 means no note is pending, so entering a mode finishes nothing. With 1, the
    // next mode change finishes it once.
    state.editor.KeyboardNote = 0;
    shell.EnterMode(editor::EditMode::Input);
    EXPECT_EQ(owner.keyboardNotesFinished, 0);
    state.editor.KeyboardNote = 1;
    shell.EnterMode(editor::EditMode::Edit);
    EXPECT_EQ(owner.keyboardNotesFinished, 1);

    // With the piano command disabled, EnterPlayMode does nothing: no signal is sent and no note
    // is finished.
    state.commands.SetEnabled("mnuSelectPiano", false);
    shell.EnterPlayMode();
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(owner.keyboardNotesFinished, 1);

    // Once enabled, play mode finishes the pending note, sends PlayModeLeavingEdit, sets the mode,
    // then sends PlayModeEntered, and checks mnuSelectPiano.
    state.commands.SetEnabled("mnuSelectPiano", true);
    shell.EnterPlayMode();
    EXPECT_EQ(owner.keyboardNotesFinished, 2);
    EXPECT_EQ(heard, QStringList({"leaving edit", "play"}));
    EXPECT_TRUE(Cmd("mnuSelectPiano").checked);
}

}  // namespace
}  // namespace quillane::app
