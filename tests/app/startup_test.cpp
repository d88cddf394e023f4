// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/command_map.h"
#include "app/shell.h"
#include "app/startup.h"
#include "fakes.h"

namespace quillane::app {
namespace {

using testing::FakeMidiDevice;
using testing::FakePrompter;
using testing::FakeShellView;

// A start-up in a temporary application folder holding the chosen data files.
class StartupTest : public ::testing::Test, protected testing::ShellRig {
protected:
    // Each test gets its own application and settings folders. The folder path keeps a trailing
    // slash because file names are appended to it directly.
    StartupTest() {
        state.shell.AppFolder = appDir.path() + '/';
        state.shell.SettingsPath = configDir.filePath("ZMRcontents.cfg");
        ApplyFrameInitialState(state.commands);
        shell.RegisterCommands();
        // When start-up loads the score window, the fake view calls the shell's FormLoad.
        view.onLoadScoreWindow = [this] { shell.FormLoad(); };
        // With no MIDI device, each start that reaches the MIDI setup shows the no-device warning
        // first.
        device.count = 0;
    }

    // Copies a real data file from the build's data folder. A failed copy is a fatal assertion,
    // which returns from this helper only.
    void Provide(const char* name) {
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(QUILLANE_APP_DATA_DIR "/") + name, appDir.filePath(name)));
    }
    // Writes the given bytes as an application file, for fake exercises or a broken catalogue.
    void Write(const char* name, const QByteArray& bytes) {
        QFile file(appDir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Runs start-up against the fake view, prompter and MIDI output. It returns false in each test
    // where start-up ends early.
    bool Run() { return RunStartup(state, view, prompter, midi); }

    QTemporaryDir appDir;
    QTemporaryDir configDir;
};

TEST_F(StartupTest, WithoutTheMessageFileWarnsAndCreatesNoScoreWindow) {
    Provide("Chord2.crd");
    // Without Message1.mgt the warning is a fixed text rather than a numbered message. No score
    // window is created, and the frame is unloaded.
    EXPECT_FALSE(Run());
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text,
              QStringLiteral("メッセージファイルが見つかりません。\rアプリケーションをもう一度イン"
                             "ストールしてください。"));
    EXPECT_EQ(prompter.boxes[0].icon, core::IPrompter::Icon::Warning);
    EXPECT_FALSE(view.calls.contains("CreateScoreWindow"));
    EXPECT_FALSE(view.calls.contains("LoadScoreWindow"));
    EXPECT_TRUE(view.calls.contains("UnloadFrame"));
    // The splash was waited for before the message file was looked up.
    EXPECT_EQ(view.calls.mid(0, 3), QStringList({"CreateFrame", "ShowSplash", "WaitSplash"}));
}

TEST_F(StartupTest, WithoutTheChordCatalogueShowsMessage45AndEnds) {
    Provide("Message1.mgt");
    Provide("Hint.mgt");
    EXPECT_FALSE(Run());
    // The MIDI warning of a machine without a device comes first, then message 45.
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].text, playback::MidiOutput::NoDeviceText());
    EXPECT_EQ(prompter.boxes[1].text, state.messages.Text(45));
    EXPECT_TRUE(prompter.boxes[1].text.contains(QStringLiteral("和音定義ファイル")));
    EXPECT_EQ(prompter.boxes[1].icon, core::IPrompter::Icon::Warning);
    // Ending sets RunState to kRunStateEnd and unloads the score window, then the frame last,
    // without showing the browser or drawing staves.
    EXPECT_EQ(state.shell.RunState, kRunStateEnd);
    EXPECT_TRUE(view.calls.contains("UnloadScoreWindow"));
    EXPECT_FALSE(view.calls.contains("ShowBrowser"));
    EXPECT_EQ(view.calls.last(), "UnloadFrame");
    EXPECT_FALSE(view.calls.contains("DrawStaves"));
}

TEST_F(StartupTest, ABadCatalogueShowsItsErrorAndEnds) {
    Provide("Message1.mgt");
    Provide("Hint.mgt");
    // One catalogue line of quoted, comma-separated fields. The file gives a count of 2 and
    // repeats the same line, and the error shown names group 0001.
    const QString def =
        "\"0001\",\"I\",\"I\",\"0\",\"\",\"0\",\"0\",\"0\",\"4\",\"7\",\"\",\"C\",\"\",\"\"\n";
    Write("Chord2.crd", ("2\n" + def + def).toUtf8());
    EXPECT_FALSE(Run());
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_TRUE(prompter.boxes[1].text.contains("0001")) << prompter.boxes[1].text.toStdString();
    EXPECT_EQ(state.shell.RunState, kRunStateEnd);
    EXPECT_EQ(view.calls.last(), "UnloadFrame");
}

TEST_F(StartupTest, FirstStartUsesDefaultsAndShutdownWritesThem) {
    Provide("Message1.mgt");
    Provide("Chord2.crd");
    // No hint file: message 50, and the start goes on.
    EXPECT_TRUE(Run());
    // Two boxes appear, the MIDI warning and message 50.
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].text, state.messages.Text(50));
    // The default BrowserStartPage of 1 opens zmrtop.html, and the default shown flags need no
    // BarVisible call.
    EXPECT_TRUE(
        view.calls.contains("CreateBrowser " + state.shell.AppFolder + "contents/zmrtop.html"));
    EXPECT_FALSE(view.calls.filter("BarVisible").size());
    for (const char* name :
         {"mnuViewStatusbar", "mnuViewToolBarMain", "mnuViewToolbarBrowser", "mnuViewBrowsStart"}) {
        EXPECT_TRUE(state.commands.IsChecked(name)) << name;
    }
    // The piano command stays disabled and the edit mode, with lamp lblLed1(0), is selected. The
    // dot button stays hidden while free note choice is off.
    EXPECT_FALSE(state.commands.IsEnabled("mnuSelectPiano"));
    EXPECT_FALSE(state.commands.IsEnabled("tb:Piano"));
    EXPECT_TRUE(state.commands.IsChecked("mnuSelectEdit"));
    EXPECT_TRUE(state.commands.IsChecked("lblLed1(0)"));
    EXPECT_FALSE(state.commands.IsVisible("tb:Dot"));
    EXPECT_EQ(state.shell.HelpFile, state.shell.AppFolder + "help/ZMR.qhc");
    // After the frame shows, the order is fixed. The splash closes, then the score window is
    // loaded, placed and given its toolbar, panes and staves. The fonts follow, and only then is
    // the browser created and shown.
    EXPECT_EQ(view.calls.mid(view.calls.indexOf("ShowFrame")),
              QStringList({"ShowFrame", "CloseSplash", "LoadScoreWindow", "PlaceScoreWindow",
                           "BuildToolbar", "HideAnswerPane", "SizeScorePanes", "DrawStaves",
                           "SetTemplateFonts",
                           "CreateBrowser " + state.shell.AppFolder + "contents/zmrtop.html",
                           "ShowBrowser", "ProcessEvents"}));

    // FormUnload sets RunState to end and writes the settings. With nothing changed, the file
    // reads back as the defaults.
    shell.FormUnload();
    EXPECT_EQ(state.shell.RunState, kRunStateEnd);
    const auto written = document::ReadSettingsFile(state.shell.SettingsPath);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, document::SettingsRecord());
}

TEST_F(StartupTest, SavedSettingsAreAppliedAtTheNextStart) {
    Provide("Message1.mgt");
    Provide("Chord2.crd");
    Provide("Hint.mgt");
    // Written before start-up, so Run finds it at SettingsPath.
    document::SettingsRecord saved;
    saved.ToolbarShown = 0;
    saved.StatusBarShown = 0;
    saved.BrowserToolbarState = 0;  // counts as shown
    saved.BrowserStartPage = 2;
    saved.NotePanelShown = -1;
    ASSERT_TRUE(document::WriteSettingsFile(state.shell.SettingsPath, saved));

    // With the hint file present only the MIDI warning appears, and BrowserStartPage 2 opens
    // commframe.html instead of zmrtop.html.
    EXPECT_TRUE(Run());
    EXPECT_EQ(prompter.boxes.size(), 1u);  // only the MIDI warning
    EXPECT_TRUE(
        view.calls.contains("CreateBrowser " + state.shell.AppFolder + "contents/commframe.html"));
    // Bars are applied in this order: status bar, toolbar, then the browser toolbar with 1 for
    // shown.
    EXPECT_EQ(
        view.calls.filter("BarVisible"),
        QStringList({"BarVisible StatusBar 0 300", "BarVisible Toolbar 0 650", "BarVisible2 1"}));
    // The view menu checks follow the saved values. NotePanelShown -1 checks the note panel entry,
    // while the chord member entry stays unchecked.
    EXPECT_FALSE(state.commands.IsChecked("mnuViewToolBarMain"));
    EXPECT_FALSE(state.commands.IsChecked("mnuViewStatusbar"));
    EXPECT_TRUE(state.commands.IsChecked("mnuViewToolbarBrowser"));
    EXPECT_FALSE(state.commands.IsChecked("mnuViewBrowsStart"));
    EXPECT_TRUE(state.commands.IsChecked("mnuViewNotePanel"));
    EXPECT_FALSE(state.commands.IsChecked("mnuViewChordMember"));
}

TEST_F(StartupTest, AStartExerciseIsChosenFromTheApplicationFolder) {
    Provide("Message1.mgt");
    Provide("Chord2.crd");
    Provide("Hint.mgt");
    // st01.hm and st02.hm are both candidates and other.hm is not. Which of the two is chosen is
    // not fixed, so either path passes, but exactly one file must open.
    Write("st01.hm", "x");
    Write("st02.hm", "x");
    Write("other.hm", "x");
    QStringList opened;
    owner.load = [&](const QString& path) {
        opened << path;
        return false;
    };
    state.session.SetOwner(&owner);
    EXPECT_TRUE(Run());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0] == state.shell.AppFolder + "st01.hm" ||
                opened[0] == state.shell.AppFolder + "st02.hm")
        << opened[0].toStdString();
}

// A recovery copy restored at start takes the start exercise's place, and the command-line
// file replaces it only after the save question allows it.
TEST_F(StartupTest, ARestoredScoreComesBeforeTheStartExerciseAndTheCommandLineFile) {
    Provide("Message1.mgt");
    Provide("Chord2.crd");
    Provide("Hint.mgt");
    Write("st01.hm", "x");
    QStringList opened;
    owner.load = [&](const QString& path) {
        opened << path;
        return false;
    };
    state.session.SetOwner(&owner);
    // The owner also answers the recovery offer, and an answer of true means a score was restored.
    state.session.SetRecoveryOffer(&owner);
    int offers = 0;
    owner.offer = [&] {
        ++offers;
        EXPECT_TRUE(opened.isEmpty());  // before the start exercise
        return true;
    };
    bool mayDiscard = false;
    int asked = 0;
    // saveCheck returns whether the current score may be discarded. False keeps the restored
    // score.
    owner.saveCheck = [&] {
        ++asked;
        return mayDiscard;
    };
    state.shell.CommandLinePath = "/tmp/given.hm";
    // The offer is made before any open, and a restored score keeps the start exercise from
    // opening.
    EXPECT_TRUE(Run());
    EXPECT_EQ(offers, 1);
    EXPECT_TRUE(opened.isEmpty());
    // Activation asks the save question once before opening the command-line file. When the answer
    // is refused nothing opens, yet RunState is still cleared.
    shell.FormActivate();  // kept: the restored score stays
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(state.shell.RunState, "");

    // Nothing restored: the start exercise opens, then the command-line file.
    owner.offer = [] { return false; };
    mayDiscard = true;
    // RunState goes back to start, so the second activation acts on the command line again.
    state.shell.RunState = kRunStateStart;
    EXPECT_TRUE(Run());
    shell.FormActivate();
    // The start exercise opens during Run and the command-line file during activation, in that
    // order.
    EXPECT_EQ(opened, QStringList({state.shell.AppFolder + "st01.hm", "/tmp/given.hm"}));
}

TEST(AppFolder, ResolvesTheBuildTreeAndTheInstalledLayout) {
    QTemporaryDir root;
    QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath("build/src/app"));
    ASSERT_TRUE(dir.mkpath("build/data"));
    ASSERT_TRUE(dir.mkpath("usr/bin"));
    ASSERT_TRUE(dir.mkpath("usr/share/quillane"));
    ASSERT_TRUE(dir.mkpath("lonely/bin"));
    // A build tree's program folder resolves to the build's data folder, and an installed bin
    // folder resolves to share/quillane under the same prefix. A folder with neither gives an
    // empty string, and each found path ends with a slash.
    EXPECT_EQ(ResolveAppFolder(dir.filePath("build/src/app")), dir.filePath("build/data") + '/');
    EXPECT_EQ(ResolveAppFolder(dir.filePath("usr/bin")), dir.filePath("usr/share/quillane") + '/');
    EXPECT_EQ(ResolveAppFolder(dir.filePath("lonely/bin")), "");
    // A "data" folder next to the prefix (/data beside /usr) is not the installed data folder.
    ASSERT_TRUE(dir.mkpath("root/data"));
    ASSERT_TRUE(dir.mkpath("root/usr/bin"));
    ASSERT_TRUE(dir.mkpath("root/usr/share/quillane"));
    EXPECT_EQ(ResolveAppFolder(dir.filePath("root/usr/bin")),
              dir.filePath("root/usr/share/quillane") + '/');
}

}  // namespace
}  // namespace quillane::app
