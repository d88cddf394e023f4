// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <vector>

#include "core/command_state.h"

namespace quillane::browser {

// The browser's vertical place in the frame window, in twips.
struct BrowserSpan {
    int top = 0;
    int height = 0;
    bool operator==(const BrowserSpan&) const = default;
};

// All-display mode is on while the browser is taller than the room below the score window.
bool AllDisplayOn(int frameHeight, int scoreHeight, int browserHeight);

// The all-display toggle as a run of animation steps (one every 10 ms): the browser's place
// after each step, the last one being the target. Entering grows the browser to the frame's
// height − 900 at top 0 in 800-twip steps (from the top when the browser is already on top,
// otherwise its top moves up); leaving takes it back under (or, flipped, above) the score.
// The steps are those of a score shown at 100 %: stepPercent (the score panel's zoom)
// scales them, so that a taller score window takes as many steps.
struct AllDisplayPlan {
    bool entering = false;
    std::vector<BrowserSpan> steps;
};
AllDisplayPlan PlanAllDisplay(int frameHeight, int scoreHeight, BrowserSpan browser,
                              bool browserOnTop, int stepPercent = 100);

// The flip as a run of steps: both tops move 400 twips per step in opposite directions and
// snap to their targets once closer than 400. browserOnTop is the state after the flip.
// stepPercent scales the step as for the all-display toggle.
struct FlipStep {
    int browserTop = 0;
    int scoreTop = 0;
    bool operator==(const FlipStep&) const = default;
};
struct FlipPlan {
    bool browserOnTop = false;
    std::vector<FlipStep> steps;
};
FlipPlan PlanFlip(bool browserOnTop, int browserTop, int browserHeight, int scoreTop,
                  int scoreHeight, int stepPercent = 100);

// The menu items whose enabled state all-display mode saves, in saving order.
const QStringList& AllDisplaySavedMenus();
// The menu items all-display mode disables.
const QStringList& AllDisplayDisabledMenus();

// Entering all-display mode: saves the enabled states, disables the score's menus and
// changes the toggle's caption. Returns the saved states.
std::vector<bool> EnterAllDisplayMenus(core::CommandStateTable& commands);
// Leaving: the toggle's caption back and every saved menu its saved enabled state.
void LeaveAllDisplayMenus(core::CommandStateTable& commands, const std::vector<bool>& saved);

}  // namespace quillane::browser
