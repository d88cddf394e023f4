// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "app/frame_layout.h"

namespace quillane::app {
namespace {

TEST(FrameLayout, BarsMoveTwipsBetweenScoreAndBrowserAndRestack) {
    FrameLayout layout;
    layout.Place(24000, 15000);
    EXPECT_EQ(layout.Score(), (TwipsRect{0, 0, 23800, 5000}));
    EXPECT_EQ(layout.Browser(), (TwipsRect{0, 5000, 23800, 9100}));

    // Hiding the score toolbar gives its 650 twips to the browser, which moves up.
    layout.BarVisible(false, 650);
    EXPECT_EQ(layout.Score(), (TwipsRect{0, 0, 23800, 4350}));
    EXPECT_EQ(layout.Browser(), (TwipsRect{0, 4350, 23800, 9750}));

    // With the browser on top the score window sits below it.
    layout.SetBrowserOnTop(true);
    EXPECT_EQ(layout.Browser().top, 0);
    EXPECT_EQ(layout.Score().top, 9750);
    layout.BarVisible(true, 300);
    EXPECT_EQ(layout.Score().height, 4650);
    EXPECT_EQ(layout.Browser().height, 9450);
    EXPECT_EQ(layout.Score().top, 9450);

    // A new frame size keeps the score height and gives the rest to the browser.
    layout.SetBrowserOnTop(false);
    layout.Resize(30000, 20000);
    EXPECT_EQ(layout.Score(), (TwipsRect{0, 0, 29800, 4650}));
    EXPECT_EQ(layout.Browser(), (TwipsRect{0, 4650, 29800, 14450}));
}

TEST(FrameLayout, TheScoreWindowFollowsItsPanelAndAZoomBackRestoresTheLayout) {
    FrameLayout layout;
    layout.Place(24000, 15000);
    layout.SetBrowserOnTop(true);
    layout.ScorePanelGrew(3000);
    EXPECT_EQ(layout.Score(), (TwipsRect{0, 6100, 23800, 8000}));
    EXPECT_EQ(layout.Browser(), (TwipsRect{0, 0, 23800, 6100}));
    // More than the browser has: it goes down to nothing, and the rest is owed.
    layout.ScorePanelGrew(9000);
    EXPECT_EQ(layout.Score().height, 14100);
    EXPECT_EQ(layout.Browser().height, 0);
    EXPECT_EQ(layout.Score().top, 0);
    // Shrinking pays the debt first; the way back ends where it started.
    layout.ScorePanelGrew(-2900);
    EXPECT_EQ(layout.Score().height, 14100);
    layout.ScorePanelGrew(-9100);
    EXPECT_EQ(layout.Score(), (TwipsRect{0, 9100, 23800, 5000}));
    EXPECT_EQ(layout.Browser(), (TwipsRect{0, 0, 23800, 9100}));
    // A new placement owes nothing.
    layout.ScorePanelGrew(20000);
    layout.Place(24000, 15000);
    layout.ScorePanelGrew(-1000);
    EXPECT_EQ(layout.Score().height, 4000);
}

TEST(FrameLayout, SidePanelSlidesInAndOutInStepsOf300) {
    FrameLayout layout;
    layout.Place(24000, 15000);
    layout.LoadSidePanel(2910);
    EXPECT_EQ(layout.Panel(), (TwipsRect{24000, 0, 2910, 5000}));
    // Final place 24000 - 2910 - 200 = 20890: 10 steps of 300 reach 21000, the 11th sets it.
    int steps = 0;
    std::vector<int> scoreWidths;
    while (layout.SlideInStep()) {
        ++steps;
        scoreWidths.push_back(layout.Score().width);
    }
    EXPECT_EQ(steps, 11);
    EXPECT_EQ(scoreWidths[0], 23500);
    EXPECT_EQ(scoreWidths[9], 20800);
    EXPECT_EQ(layout.Panel().left, 20890);
    EXPECT_EQ(layout.Score().width, 20890);
    EXPECT_EQ(layout.Browser().width, 23800);  // the browser keeps the full width

    // A hidden bar moves the panel with the score window.
    layout.BarVisible(false, 650);
    EXPECT_EQ(layout.Panel(), (TwipsRect{20890, 0, 2910, 4350}));
    layout.SetBrowserOnTop(true);
    EXPECT_EQ(layout.Panel().top, layout.Score().top);
    layout.SetBrowserOnTop(false);

    // Out: 300 at a time until the panel's left passes the frame's width, then the score
    // window takes the browser's width.
    steps = 0;
    while (layout.SlideOutStep()) {
        ++steps;
    }
    EXPECT_EQ(steps, 11);  // 20890 + 11 x 300 = 24190
    EXPECT_EQ(layout.Panel().left, 24190);
    layout.UnloadSidePanel();
    EXPECT_FALSE(layout.SidePanelLoaded());
    EXPECT_EQ(layout.Score(), (TwipsRect{0, 0, 23800, 4350}));
    EXPECT_FALSE(layout.SlideOutStep());
}

TEST(FrameLayout, ResizeKeepsAnOpenPanelDocked) {
    FrameLayout layout;
    layout.Place(24000, 15000);
    layout.LoadSidePanel(2910);
    while (layout.SlideInStep()) {
    }
    layout.Resize(30000, 20000);
    EXPECT_EQ(layout.Panel().left, 30000 - 2910 - 200);
    EXPECT_EQ(layout.Score().width, layout.Panel().left);
}

}  // namespace
}  // namespace quillane::app
