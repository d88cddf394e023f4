// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The staff layout is a score operation (score/staff_layout.h); the editor names its geometry
// in its own namespace, applies a layout's status texts and shows its refusal, and adds the
// pointer feedback that depends on the editing mode.

#include <QString>
#include <optional>

#include "core/prompter.h"
#include "document/score.h"
#include "editor/editor_state.h"
#include "editor/status_bar.h"
#include "score/staff_layout.h"

namespace quillane::editor {

using score::CalcIndicator;
using score::CalcIndicatorCounters;
using score::CanvasFrame;
using score::CanvasLeftOfScroll;
using score::ContinuousScrollTick;
using score::DrawStavesInput;
using score::FormResize;
using score::HitNoteHead;
using score::IndicatorCounters;
using score::InNoteArea;
using score::kBassLineYs;
using score::kBraceHeight;
using score::kBraceWidth;
using score::kCanvasHeight;
using score::kChordMemberCanvasWidth;
using score::kLedgerLineAboveTreble;
using score::kMeasureNumberTop;
using score::kPlayBarHandleSize;
using score::kPlayBarHandleTop;
using score::kPlayBarLength;
using score::kPlayBarTop;
using score::kStaffLeft;
using score::kSystemBottom;
using score::kSystemTop;
using score::kTrebleLineYs;
using score::LayoutError;
using score::LedgerLineYs;
using score::MeasureNumberLabel;
using score::PlayBarFollower;
using score::PlayBarUpdate;
using score::PlayBarX;
using score::ResizeInput;
using score::ResizeLayout;
using score::ScrollBarForResize;
using score::ScrollBarForStaves;
using score::ScrollBarState;
using score::ScrollTick;
using score::ScrollView;
using score::StaffLayout;

// score::DrawStaves for the score window: clears the status panels 2 to 5 (the notes and
// places they named are gone with the old elements) and sets the panel "Key" when the score
// has measures. A layout the staves cannot take is shown through prompter (when given),
// leaves the score and the panels untouched and gives nothing.
std::optional<StaffLayout> DrawStaves(document::Score& score, const DrawStavesInput& input,
                                      IStatusBar* statusBar, core::IPrompter* prompter);

// Feedback for the pointer over the main canvas: the note-name panel and status panels 4
// and 5.
struct PointerNoteFeedback {
    bool panelVisible = false;
    QString panelCaption;
    double panelLeft = 0;
    double panelTop = 0;
    QString panel4;
    QString panel5;
};
// Inside the note area: the key's name of the staff step under the pointer in panel 4, the
// pointer's measure/beat in panel 5, and the panel beside the pointer when the note-name
// panel option is on and the mode is the input mode or the edit mode with a drag in
// progress. Outside: the panel hidden and both panels cleared. Gives nothing (no change)
// when the score has no measures or the mode is the play mode.
std::optional<PointerNoteFeedback> ShowPointerNote(const document::Score& score, double x, double y,
                                                   EditMode mode, bool notePanelOption,
                                                   bool dragInProgress, double panelWidth);

// Pointer shape over the main canvas (or a score symbol that is not staff furniture).
enum class PointerShape { Unchanged, Arrow, NoteCursor, NoDrop };
PointerShape CanvasPointerShape(bool inNoteArea, EditMode mode, bool dragInProgress);

}  // namespace quillane::editor
