// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "browser/layout_modes.h"

namespace quillane::browser {
namespace {

TEST(AllDisplay, EntersInEightHundredTwipStepsAndLeavesBackToTheSamePlace) {
    // The arguments are 9000, 5000, the browser span {5000, 3100} and not flipped. The top moves
    // up 800 at a time from 5000 (4200, 3400, … 200), then snaps to 0. Each height is 9000 − top −
    // 900, so the last span is {0, 8100}.
    const AllDisplayPlan in = PlanAllDisplay(9000, 5000, {5000, 3100}, false);
    ASSERT_TRUE(in.entering);
    std::vector<int> tops;
    for (const BrowserSpan& s : in.steps) {
        tops.push_back(s.top);
        EXPECT_EQ(s.height, 9000 - s.top - 900);
    }
    EXPECT_EQ(tops, (std::vector<int>{4200, 3400, 2600, 1800, 1000, 200, 0}));
    EXPECT_EQ(in.steps.back(), (BrowserSpan{0, 8100}));
    EXPECT_TRUE(AllDisplayOn(9000, 5000, in.steps.back().height));

    // Leaving starts from the full span: the first step moves back down by 800 to {800, 7300}, and
    // the last step returns to the span saved on entry, {5000, 3100}.
    const AllDisplayPlan out = PlanAllDisplay(9000, 5000, in.steps.back(), false);
    ASSERT_FALSE(out.entering);
    EXPECT_EQ(out.steps.front(), (BrowserSpan{800, 7300}));
    EXPECT_EQ(out.steps.back(), (BrowserSpan{5000, 3100}));
    EXPECT_FALSE(AllDisplayOn(9000, 5000, out.steps.back().height));
}

TEST(AllDisplay, FlippedTheBrowserGrowsDownFromTheTop) {
    // Flipped, the top stays at 0 and the height grows by 800 from 3100, then stops at 8100, the
    // same final height as unflipped.
    const AllDisplayPlan in = PlanAllDisplay(9000, 5000, {0, 3100}, true);
    ASSERT_TRUE(in.entering);
    std::vector<int> heights;
    for (const BrowserSpan& s : in.steps) {
        EXPECT_EQ(s.top, 0);
        heights.push_back(s.height);
    }
    EXPECT_EQ(heights, (std::vector<int>{3900, 4700, 5500, 6300, 7100, 7900, 8100}));
    const AllDisplayPlan out = PlanAllDisplay(9000, 5000, {0, 8100}, true);
    EXPECT_FALSE(out.entering);
    EXPECT_EQ(out.steps.back(), (BrowserSpan{0, 3100}));
}

TEST(Flip, MovesBothWindowsAndTwiceReturnsThem) {
    // Both windows move 400 per step. 5000 / 400 = 12.5, so there are 12 full moves and one final
    // snap to the end position.
    const FlipPlan up = PlanFlip(false, 5000, 3100, 0, 5000);
    EXPECT_TRUE(up.browserOnTop);
    EXPECT_EQ(up.steps.front(), (FlipStep{4600, 400}));
    EXPECT_EQ(up.steps.back(), (FlipStep{0, 3100}));
    EXPECT_EQ(up.steps.size(), 13u);  // 5000 in 400s, the last move snaps

    const FlipPlan down = PlanFlip(true, 0, 3100, 3100, 5000);
    EXPECT_FALSE(down.browserOnTop);
    EXPECT_EQ(down.steps.back(), (FlipStep{5000, 0}));
}

TEST(Flip, AZoomedScoreWindowTakesAsManyStepsAsAtFullSize) {
    // The score window at 250 %: 12500 twips instead of 5000.
    const FlipPlan up = PlanFlip(false, 12500, 3100, 0, 12500, 250);
    EXPECT_EQ(up.steps.size(), 13u);
    EXPECT_EQ(up.steps.front(), (FlipStep{11500, 1000}));
    EXPECT_EQ(up.steps.back(), (FlipStep{0, 3100}));
    // The zoomed all-display plan takes as many steps as the full-size one, and its final height
    // is 20000 − 900 = 19100.
    const AllDisplayPlan in = PlanAllDisplay(20000, 12500, {12500, 6600}, false, 250);
    const AllDisplayPlan inAtFullSize = PlanAllDisplay(12500, 5000, {5000, 6600}, false);
    EXPECT_EQ(in.steps.size(), inAtFullSize.steps.size());
    EXPECT_EQ(in.steps.back(), (BrowserSpan{0, 19100}));
    // Half size: the steps halve.
    EXPECT_EQ(PlanFlip(false, 2500, 3100, 0, 2500, 50).steps.front(), (FlipStep{2300, 200}));
}

TEST(AllDisplayMenus, LeavingRestoresExactlyTheSavedStates) {
    core::CommandStateTable commands;
    // Disabled before entering: must stay disabled after leaving.
    commands.SetEnabled("mnuFileSave", false);
    commands.SetEnabled("mnuHelpHint", false);
    // Entering returns one saved enabled flag for each of the 53 saved menus, and leaving is given
    // that same vector.
    const std::vector<bool> saved = EnterAllDisplayMenus(commands);
    ASSERT_EQ(saved.size(), static_cast<size_t>(AllDisplaySavedMenus().size()));
    EXPECT_EQ(AllDisplaySavedMenus().size(), 53);
    for (const QString& name : AllDisplayDisabledMenus()) {
        EXPECT_FALSE(commands.IsEnabled(name)) << name.toStdString();
    }
    // What stays reachable in all-display mode.
    for (const char* name : {"mnuFileExit", "mnuFilePrintBrowser", "mnuHelpContents",
                             "mnuHelpAbout", "mnuViewOptions", "mnuViewZMRBrowserAll"}) {
        EXPECT_TRUE(commands.IsEnabled(name)) << name;
    }
    // While all-display mode is on, the mode's own command gets a different caption; leaving puts
    // the usual caption back.
    EXPECT_EQ(commands.Get("mnuViewZMRBrowserAll").caption, "元に戻す　全画面(&A)");

    LeaveAllDisplayMenus(commands, saved);
    EXPECT_FALSE(commands.IsEnabled("mnuFileSave"));
    EXPECT_FALSE(commands.IsEnabled("mnuHelpHint"));
    EXPECT_TRUE(commands.IsEnabled("mnuFileOpen"));
    EXPECT_TRUE(commands.IsEnabled("mnuViewZMRBrowserFlip"));
    EXPECT_EQ(commands.Get("mnuViewZMRBrowserAll").caption, "全画面(&A)");
}

}  // namespace
}  // namespace quillane::browser
