// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/layout_modes.h"

#include <algorithm>
#include <cstdlib>

namespace quillane::browser {

namespace {
// These are step sizes in twips for a score shown at 100 %.
constexpr int kAllDisplayStepAt100 = 800;
constexpr int kFlipStepAt100 = 400;
constexpr int kFrameMargin = 900;  // caption, menu and borders of the frame window

// A step of the 100 % layout for a score window at stepPercent (at least 1 %).
int ScaledStep(int step, int stepPercent) {
    // The step is scaled with integer division. At 150 % the all-display step is 800 × 150 / 100 =
    // 1200. A zoom of 0 or below counts as 1 %, which gives 8, so the step never becomes 0.
    return step * std::max(stepPercent, 1) / 100;
}

// One flip move: by step unless closer than the step to the target.
int MoveToward(int value, int target, int step) {
    // With value 1000, target 1300 and step 400, the distance 300 is below 400, so the result
    // snaps to 1300. Otherwise it moves by the step.
    return std::abs(target - value) < std::abs(step) ? target : value + step;
}
}  // namespace

bool AllDisplayOn(int frameHeight, int scoreHeight, int browserHeight) {
    return frameHeight - scoreHeight < browserHeight;
}

AllDisplayPlan PlanAllDisplay(int frameHeight, int scoreHeight, BrowserSpan browser,
                              bool browserOnTop, int stepPercent) {
    const int allDisplayStep = ScaledStep(kAllDisplayStepAt100, stepPercent);
    AllDisplayPlan plan;
    // The plan enters the mode exactly when the mode is currently off, so each call toggles it.
    plan.entering = !AllDisplayOn(frameHeight, scoreHeight, browser.height);
    BrowserSpan target;
    int step = 0;
    if (plan.entering) {
        // On entering, the browser ends up at top 0 with the whole frame height less the margin.
        // On leaving, it sits just below the score window.
        target = {0, frameHeight - kFrameMargin};
        step = -allDisplayStep;
    } else {
        target = {scoreHeight, frameHeight - scoreHeight - kFrameMargin};
        step = allDisplayStep;
    }
    if (browserOnTop) {
        // Flipped, the browser stays at the top and grows down over the score window.
        target.top = 0;
        const int grow = plan.entering ? allDisplayStep : -allDisplayStep;
        // Here the top stays put and only the height changes, growing when entering and shrinking
        // when leaving.
        while (std::abs(target.height - browser.height) >= allDisplayStep) {
            browser.height += grow;
            plan.steps.push_back(browser);
        }
    } else {
        // Here the top moves and the height follows, so the bottom edge stays at the frame height
        // less the margin. With a frame of 9000, a score of 3000, the browser at {3000, 5100} and
        // a step of 800, the steps are {2200, 5900}, {1400, 6700} and {600, 7500}, then the
        // target.
        while (std::abs(target.top - browser.top) >= allDisplayStep) {
            browser.top += step;
            browser.height = frameHeight - browser.top - kFrameMargin;
            plan.steps.push_back(browser);
        }
    }
    // The target is always appended, so the last step lands exactly even when the distance is not
    // a multiple of the step. A browser already within one step gets a plan of only the target.
    plan.steps.push_back(target);
    return plan;
}

FlipPlan PlanFlip(bool browserOnTop, int browserTop, int browserHeight, int scoreTop,
                  int scoreHeight, int stepPercent) {
    const int flipStep = ScaledStep(kFlipStepAt100, stepPercent);
    FlipPlan plan;
    int browserTarget = 0;
    int scoreTarget = 0;
    int step = 0;
    // The browser's target and the score's target are the sizes of the other window, so the two
    // windows trade places. plan.browserOnTop holds the state after the flip.
    if (browserOnTop) {
        browserTarget = scoreHeight;
        scoreTarget = 0;
        step = flipStep;
        plan.browserOnTop = false;
    } else {
        browserTarget = 0;
        scoreTarget = browserHeight;
        step = -flipStep;
        plan.browserOnTop = true;
    }
    // The loop runs until both tops have reached their targets, and one that has arrived stays
    // put. Flipping the browser from 3000 to 0 while the score goes from 0 to 5100 at 400 per step
    // takes 13 steps. The browser arrives at the eighth step.
    while (browserTop != browserTarget || scoreTop != scoreTarget) {
        browserTop = MoveToward(browserTop, browserTarget, step);
        scoreTop = MoveToward(scoreTop, scoreTarget, -step);
        plan.steps.push_back({browserTop, scoreTop});
    }
    return plan;
}

// The order of this list is what LeaveAllDisplayMenus pairs with the saved vector by index. The
// list must therefore not change between entering and leaving the mode.
const QStringList& AllDisplaySavedMenus() {
    static const QStringList names = {"mnuEditDelete",
                                      "mnuEditFlat",
                                      "mnuEditReverse",
                                      "mnuEditSharp",
                                      "mnuFileBmp",
                                      "mnuFileCorrect",
                                      "mnuFileDetails",
                                      "mnuFileExercises",
                                      "mnuFileExit",
                                      "mnuFileModify",
                                      "mnuFileNew",
                                      "mnuFileOpen",
                                      "mnuFilePrint",
                                      "mnuFilePrintBrowser",
                                      "mnuFilePrintMain",
                                      "mnuFileRobot",
                                      "mnuFileRobotCreate",
                                      "mnuFileRobotOpen",
                                      "mnuFileSave",
                                      "mnuFileSaveAs",
                                      "mnuFileView",
                                      "mnuHelpAbout",
                                      "mnuHelpContents",
                                      "mnuHelpHint",
                                      "mnuHelpSearchForHelpOn",
                                      "mnuPlayAutoReturn",
                                      "mnuPlayHead",
                                      "mnuPlayPlay",
                                      "mnuPlayRepeat",
                                      "mnuPlayStop",
                                      "mnuSelectChoice",
                                      "mnuSelectChoiceEighth",
                                      "mnuSelectChoiceHalf",
                                      "mnuSelectChoiceQuarter",
                                      "mnuSelectChoiceWhole",
                                      "mnuSelectDot",
                                      "mnuSelectEdit",
                                      "mnuSelectFreeNote",
                                      "mnuSelectPiano",
                                      "mnuSelectReverse",
                                      "mnuSelectWrite",
                                      "mnuViewChordMember",
                                      "mnuViewChordSelect",
                                      "mnuViewZMRBrowser",
                                      "mnuViewZMRBrowserAll",
                                      "mnuViewZMRBrowserFlip",
                                      "mnuViewNotePanel",
                                      "mnuViewOptions",
                                      "mnuViewStatusbar",
                                      "mnuViewToolbar",
                                      "mnuViewToolbarBrowser",
                                      "mnuViewToolBarMain",
                                      "mnuViewWebBrowser"};
    return names;
}

// Every name here also appears in the saved list, so leaving the mode restores each menu that was
// disabled.
const QStringList& AllDisplayDisabledMenus() {
    static const QStringList names = {
        "mnuEditDelete",      "mnuEditFlat",        "mnuEditReverse",        "mnuEditSharp",
        "mnuFileBmp",         "mnuFileCorrect",     "mnuFileDetails",        "mnuFileExercises",
        "mnuFileModify",      "mnuFileNew",         "mnuFileOpen",           "mnuFilePrintMain",
        "mnuFileRobot",       "mnuFileSave",        "mnuFileSaveAs",         "mnuHelpHint",
        "mnuPlayAutoReturn",  "mnuPlayHead",        "mnuPlayPlay",           "mnuPlayRepeat",
        "mnuPlayStop",        "mnuSelectChoice",    "mnuSelectDot",          "mnuSelectEdit",
        "mnuSelectFreeNote",  "mnuSelectPiano",     "mnuSelectReverse",      "mnuSelectWrite",
        "mnuViewChordMember", "mnuViewChordSelect", "mnuViewZMRBrowserFlip", "mnuViewNotePanel",
        "mnuViewStatusbar",   "mnuViewToolBarMain"};
    return names;
}

std::vector<bool> EnterAllDisplayMenus(core::CommandStateTable& commands) {
    commands.SetCaption(QStringLiteral("mnuViewZMRBrowserAll"),
                        QStringLiteral("元に戻す　全画面(&A)"));
    std::vector<bool> saved;
    saved.reserve(static_cast<size_t>(AllDisplaySavedMenus().size()));
    // The states are saved before anything is disabled, so the saved values are the ones from
    // before the mode.
    for (const QString& name : AllDisplaySavedMenus()) {
        saved.push_back(commands.IsEnabled(name));
    }
    for (const QString& name : AllDisplayDisabledMenus()) {
        commands.SetEnabled(name, false);
    }
    return saved;
}

void LeaveAllDisplayMenus(core::CommandStateTable& commands, const std::vector<bool>& saved) {
    commands.SetCaption(QStringLiteral("mnuViewZMRBrowserAll"), QStringLiteral("全画面(&A)"));
    const QStringList& names = AllDisplaySavedMenus();
    // The loop stops at the shorter of the two lengths. A shorter saved vector restores only the
    // leading names, and an empty one restores none, though the caption is still reset.
    for (qsizetype i = 0; i < names.size() && static_cast<size_t>(i) < saved.size(); ++i) {
        commands.SetEnabled(names[i], saved[static_cast<size_t>(i)]);
    }
}

}  // namespace quillane::browser
