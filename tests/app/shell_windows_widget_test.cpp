// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QToolBar>

#include "app/command_map.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/view/shell_windows.h"
#include "editor/view/indicator_strip.h"
#include "editor/view/score_view.h"
#include "fakes.h"
#include "render/score_glyphs.h"
#include "widget_app.h"

namespace quillane::app::view {
namespace {

using app::testing::App;

bool Dark(const QImage& image, QPoint p) {
    return qGray(image.pixel(p)) < 100;
}

// Counts dark pixels in a rectangle of the image.
int DarkPixels(const QImage& image, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            count += Dark(image, {x, y}) ? 1 : 0;
        }
    }
    return count;
}

TEST(ShellWindows, StartsTheFrameAndDrawsTheGrandStaffWhereTheGeometrySays) {
    App();
    QTemporaryDir config;
    // An application folder without start exercises, so that the score starts empty.
    QTemporaryDir appDir;
    const QDir data(QStringLiteral(QUILLANE_APP_DATA_DIR));
    ASSERT_TRUE(QDir(appDir.path()).mkpath("icons"));
    for (const char* name : {"Message1.mgt", "Chord2.crd", "Hint.mgt", "bravura.otf"}) {
        ASSERT_TRUE(QFile::copy(data.filePath(name), appDir.filePath(name))) << name;
    }
    for (const QString& name : QDir(data.filePath("icons")).entryList({"*.svg"}, QDir::Files)) {
        ASSERT_TRUE(QFile::copy(data.filePath("icons/" + name), appDir.filePath("icons/" + name)));
    }
    ProgramState state;
    state.shell.AppFolder = appDir.path() + '/';
    state.shell.SettingsPath = config.filePath("ZMRcontents.cfg");
    testing::FakePrompter prompter;
    playback::NoMidiDevice device;
    playback::MidiOutput midi(device, prompter, state.messages);
    CommandDispatcher dispatcher(prompter);
    const QString family =
        render::LoadMusicFont(state.shell.AppFolder + QStringLiteral("bravura.otf"));
    ASSERT_FALSE(family.isEmpty());
    ShellWindows windows(state, prompter, dispatcher, family);
    Shell shell(state, prompter, dispatcher, midi, windows);
    windows.SetShell(&shell);
    shell.RegisterCommands();

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(RunStartup(state, windows, prompter, midi));
    // The splash keeps the start-up for at least two seconds, however fast the rest is.
    EXPECT_GE(clock.elapsed(), 2000);
    ASSERT_NE(windows.Score(), nullptr);
    ASSERT_NE(windows.Browser(), nullptr);
    // Only the MIDI warning: no message, catalogue, hint or font box.
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, playback::MidiOutput::NoDeviceText());

    // The browser sits right below the score window, both across the frame.
    const QRect scoreRect = windows.Score()->geometry();
    const QRect browserRect = windows.Browser()->geometry();
    EXPECT_EQ(scoreRect.topLeft(), QPoint(0, 0));
    EXPECT_EQ(browserRect.top(), scoreRect.bottom() + 1);
    EXPECT_EQ(browserRect.width(), scoreRect.width());
    EXPECT_TRUE(windows.Browser()->isVisible());

    // The toolbar: 31 buttons, the play-mode ones hidden in the edit mode.
    QToolBar* toolbar = windows.Score()->ToolBar();
    EXPECT_EQ(toolbar->objectName(), "tbToolBar");
    EXPECT_FALSE(windows.Score()->ToolAction("Play")->isVisible());
    EXPECT_TRUE(windows.Score()->ToolAction("Edit")->isChecked());
    EXPECT_FALSE(windows.Score()->ToolAction("Piano")->isEnabled());
    for (const ToolButtonEntry& entry : ToolbarButtons()) {
        EXPECT_NE(windows.Score()->ToolAction(entry.key), nullptr) << entry.key.toStdString();
    }
    // The frame's menus mirror the command table.
    EXPECT_FALSE(windows.Frame()->Action("mnuFileSave")->isEnabled());
    EXPECT_FALSE(windows.Frame()->Action("mnuFileNew")->isVisible());
    // Through the real menu item: hiding the toolbar moves the score panel up and gives the
    // height to the browser.
    const int browserHeight = windows.Browser()->height();
    windows.Frame()->Action("mnuViewToolBarMain")->trigger();
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_FALSE(windows.Frame()->Action("mnuViewToolBarMain")->isChecked());
    EXPECT_EQ(windows.Score()->Indicator()->y(), 0);
    EXPECT_EQ(windows.Browser()->height(), browserHeight + 650 / kTwipsPerPixel);
    windows.Frame()->Action("mnuViewToolBarMain")->trigger();
    EXPECT_TRUE(windows.Frame()->Action("mnuViewToolBarMain")->isChecked());
    EXPECT_EQ(windows.Score()->Indicator()->y(), ScoreWindow::kToolbarHeight);
    EXPECT_EQ(windows.Browser()->height(), browserHeight);

    // A toolbar toggle button: Qt's own toggle and the command agree, and the buttons that
    // belong to free note choice appear and disappear with it.
    QAction* choice = windows.Score()->ToolAction("Choice");
    choice->trigger();
    EXPECT_TRUE(choice->isChecked());
    EXPECT_TRUE(windows.Frame()->Action("mnuSelectFreeNote")->isChecked());
    EXPECT_TRUE(windows.Score()->ToolAction("Dot")->isVisible());
    EXPECT_TRUE(windows.Score()->ToolAction("Note")->isVisible());
    choice->trigger();
    EXPECT_FALSE(choice->isChecked());
    EXPECT_FALSE(windows.Score()->ToolAction("Dot")->isVisible());

    // A score of two 4/4 measures: clefs and bar lines appear.
    state.score.Exercise.MeasureCount = 2;
    state.score.Exercise.BeatsPerMeasure = 4;
    state.score.Exercise.BeatUnit = 4;
    editor::view::ScoreView* view = windows.Score()->ScorePanel();
    ASSERT_TRUE(view->DrawStaves());
    QApplication::processEvents();

    const QImage image = windows.Frame()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    image.save(QStringLiteral("shell_windows_grab.png"));
    const QPoint origin = view->Canvas(0)->mapTo(windows.Frame(), QPoint(0, 0));
    const auto at = [&](int x, int y) { return origin + QPoint(x, y); };

    // Staff lines: treble 70..102, bass 158..190, every 8 px, from x 30 on.
    for (const int y : {70, 78, 86, 94, 102, 158, 166, 174, 182, 190}) {
        EXPECT_TRUE(Dark(image, at(200, y))) << "line at " << y;
        EXPECT_FALSE(Dark(image, at(200, y + 4))) << "space below " << y;
    }
    EXPECT_FALSE(Dark(image, at(20, 86)));  // left of the staff
    // Bar lines at 30, 310, 510 and the double bar's extra line at 507; none in a measure.
    for (const int x : {30, 310, 510, 507}) {
        EXPECT_TRUE(Dark(image, at(x, 130))) << "bar line at " << x;
    }
    EXPECT_FALSE(Dark(image, at(200, 130)));
    // The treble clef fills its cell from above the staff to below it; the bass clef sits on
    // the bass staff's upper lines.
    EXPECT_GT(DarkPixels(image, QRect(at(32, 56), at(55, 66))), 5);     // treble clef top
    EXPECT_GT(DarkPixels(image, QRect(at(32, 104), at(55, 118))), 5);   // treble clef tail
    EXPECT_GT(DarkPixels(image, QRect(at(32, 154), at(55, 180))), 40);  // bass clef body
    EXPECT_EQ(DarkPixels(image, QRect(at(32, 120), at(55, 150))), 0);   // between the staves

    windows.Frame()->CloseWithoutAsking();
}

}  // namespace
}  // namespace quillane::app::view
