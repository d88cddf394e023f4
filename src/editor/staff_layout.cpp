// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/staff_layout.h"

#include "core/pitch.h"
#include "document/coordinates.h"

namespace quillane::editor {

using document::Score;

std::optional<StaffLayout> DrawStaves(Score& score, const DrawStavesInput& input,
                                      IStatusBar* statusBar, core::IPrompter* prompter) {
    // The score operation returns either a layout or an error; on an error its text goes to the
    // prompter and the function returns before the status bar is touched, so the old panels stay
    // as they were.
    auto layout = score::DrawStaves(score, input);
    if (!layout) {
        if (prompter != nullptr) {
            prompter->Show(layout.error().text);
        }
        return std::nullopt;
    }
    if (statusBar != nullptr) {
        // Panels 2 to 5 are cleared before the key text is written, so the key text survives even
        // if kKeyPanel is one of them.
        for (int panel = 2; panel <= 5; ++panel) {
            statusBar->SetPanel(StatusPanel(panel), QString());
        }
        // An empty key text leaves the key panel cleared, or unchanged if it lies outside 2 to 5.
        if (!layout->keyPanelText.isEmpty()) {
            statusBar->SetPanel(kKeyPanel, layout->keyPanelText);
        }
    }
    return std::move(*layout);
}

std::optional<PointerNoteFeedback> ShowPointerNote(const Score& score, double x, double y,
                                                   EditMode mode, bool notePanelOption,
                                                   bool dragInProgress, double panelWidth) {
    // Returning nothing means the caller changes nothing. A default feedback, returned just below
    // for a point outside the note area, hides the panel and clears panels 4 and 5 with empty
    // strings.
    if (score.Exercise.MeasureCount <= 0 || mode == EditMode::Play) {
        return std::nullopt;
    }
    PointerNoteFeedback out;
    if (!InNoteArea(score, x, y)) {
        return out;
    }
    const int beats = score.Exercise.BeatsPerMeasure;
    const int step = document::StaffStepOfY(static_cast<float>(y));
    const QString name =
        core::SpellPitch(score.Keys.KeyScale[static_cast<size_t>(step)], score.Keys.k);
    if (notePanelOption &&
        (mode == EditMode::Input || (mode == EditMode::Edit && dragInProgress))) {
        out.panelVisible = true;
        out.panelCaption = name;
        // The panel's left edge is offset by 10 plus the panel width. For example, x = 200 and
        // panelWidth = 60 give a left edge of 270.
        out.panelLeft = x + 10 + panelWidth;
        out.panelTop = y;
    }
    out.panel4 = name;
    // Panel 5 reads measure, slash, beat. Measure 3, beat 2 gives "3/2".
    out.panel5 = QString::number(document::MeasureOfX(static_cast<float>(x), beats)) +
                 QLatin1Char('/') +
                 QString::number(document::BeatOfX(static_cast<float>(x), beats));
    return out;
}

PointerShape CanvasPointerShape(bool inNoteArea, EditMode mode, bool dragInProgress) {
    if (inNoteArea) {
        // Only the input mode gets the note cursor in the note area; the edit and play modes leave
        // the shape as it is.
        return mode == EditMode::Input ? PointerShape::NoteCursor : PointerShape::Unchanged;
    }
    return dragInProgress ? PointerShape::NoDrop : PointerShape::Arrow;
}

}  // namespace quillane::editor
