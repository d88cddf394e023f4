// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <functional>

#include "../app/fakes.h"
#include "../web_page_wait.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/view/shell_windows.h"
#include "render/score_glyphs.h"

namespace quillane::app::view {
namespace {

using quillane::testing::RunScript;
using quillane::testing::WaitFor;

// Creates the application object once and reuses it on later calls. Qt WebEngine needs shared
// OpenGL contexts, and that attribute must be set before the QApplication is constructed.
QApplication& App() {
    static int argc = 1;
    static char name[] = "browser_widget_tests";
    static char* argv[] = {name, nullptr};
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The whole program on the shipped data folder, as a student starts it.
struct DataFolderState {
    // The program folder is the shipped data folder itself, not a copy. Only the settings file
    // goes into a temporary folder.
    DataFolderState() {
        state.shell.AppFolder = QStringLiteral(QUILLANE_APP_DATA_DIR) + '/';
        state.shell.SettingsPath = config.filePath("ZMRcontents.cfg");
    }
    QTemporaryDir config;
    ProgramState state;
};

// DataFolderState is a private base, so it is built before every member below; state exists before
// midi and the windows take it.
class ProgramRig : private DataFolderState {
public:
    using DataFolderState::state;

    // Members are built in declaration order, not in the order of this list: prompter, device,
    // midi, dispatcher, windows, shell. Each one uses only members declared before it.
    ProgramRig()
        : midi(device, prompter, state.messages),
          dispatcher(prompter),
          windows(state, prompter, dispatcher,
                  render::LoadMusicFont(QStringLiteral(QUILLANE_APP_DATA_DIR) +
                                        QStringLiteral("/bravura.otf"))),
          shell(state, prompter, dispatcher, midi, windows) {
        // As in the program itself, the windows get the shell once it exists, and only after that
        // are the commands registered.
        windows.SetShell(&shell);
        shell.RegisterCommands();
    }

    testing::FakePrompter prompter;
    playback::NoMidiDevice device;
    playback::MidiOutput midi;
    CommandDispatcher dispatcher;
    ShellWindows windows;
    Shell shell;
};

TEST(ContentBrowser, CatalogueLinkOpensTheExerciseInTheScoreWindowAndLeavesAllDisplay) {
    App();
    ProgramRig rig;
    ASSERT_TRUE(RunStartup(rig.state, rig.windows, rig.prompter, rig.midi));
    BrowserFeature* browser = rig.windows.BrowserPart();
    ASSERT_NE(browser, nullptr);
    // The page is kept so that scripts can be run in it to inspect and click the frames.
    QWebEnginePage* page = browser->View()->page();

    // The frameset: each frame reports the page it shows under its name.
    browser->View()->Navigate(rig.state.shell.AppFolder + "contents/commframe.html");
    // Loading is asynchronous, so the test polls until frame 2 shows the catalogue and frame 1
    // shows the comment page.
    ASSERT_TRUE(WaitFor([&] {
        return browser->Logic().FrameAddress(2).endsWith("contents/exercises.html") &&
               browser->Logic().FrameAddress(1).endsWith("contents/comment.html");
    })) << browser->Logic().FrameAddress(2).toStdString();

    // All-display mode first: the link must bring the score back.
    browser->ToggleAllDisplay();
    // Entering all-display mode is animated, so the mode is checked only after the animation
    // stops.
    ASSERT_TRUE(WaitFor([&] { return !browser->Animating(); }));
    ASSERT_TRUE(browser->AllDisplayOn());
    // While all-display mode is on, the flip command and the score window are disabled; the checks
    // after the click expect both back.
    EXPECT_FALSE(rig.state.commands.IsEnabled("mnuViewZMRBrowserFlip"));
    EXPECT_FALSE(rig.windows.Score()->isEnabled());

    // A click on the first exercise of the catalogue frame.
    ASSERT_TRUE(WaitFor([&] {
        // Each "!!" turns a lookup into a boolean, so the script yields true only once the bridge
        // object, the Exercises frame and at least one link in it all exist.
        return RunScript(page,
                         "!!window.quillaneBridge && !!window.frames['Exercises'] && "
                         "!!window.frames['Exercises'].document.querySelector('a')")
            .toBool();
    }));
    // The click is on the first link ending in ".hm". The trailing "1" gives the script a plain
    // value as its result.
    RunScript(page,
              "window.frames['Exercises'].document.querySelector('a[href$=\".hm\"]').click(); 1");
    // Opening is asynchronous, so the test waits until the score holds the exercise with this
    // classification code.
    ASSERT_TRUE(WaitFor([&] { return rig.state.score.Exercise.ClassificationCode == "L1-01"; }))
        << rig.state.score.Exercise.ClassificationCode.toStdString();
    EXPECT_EQ(rig.state.score.Exercise.ExerciseName, "ハ長調 基本形の連結");
    EXPECT_GT(rig.state.score.Exercise.MeasureCount, 0);
    // Opening the exercise re-enables the score window and animates out of all-display mode.
    EXPECT_TRUE(rig.windows.Score()->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return !browser->Animating(); }));
    EXPECT_FALSE(browser->AllDisplayOn());
    EXPECT_TRUE(rig.state.commands.IsEnabled("mnuViewZMRBrowserFlip"));
    // The page itself stays where it was: the link was not followed.
    EXPECT_TRUE(page->url().toString().endsWith("commframe.html"));
}

}  // namespace
}  // namespace quillane::app::view
