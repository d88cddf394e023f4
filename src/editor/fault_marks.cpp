// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/fault_marks.h"

namespace quillane::editor {

namespace {
// Only the two mark colours count. A selection colour or any other colour survives the clearing
// pass.
bool IsMark(int32_t colour) {
    return colour == document::kColourMarked || colour == kColourAlsoMarked;
}
}  // namespace

void RepaintFaultMarks(document::Score& score, const FaultMarks& marks) {
    for (int i : score.Notes.Indices()) {
        document::Element* note = score.Notes.Find(i);
        if (IsMark(note->ForeColor)) {
            note->ForeColor = document::kColourBlack;
        }
    }
    // Marked boxes return to the chord template's back colour rather than to a fixed colour.
    const int32_t boxColour = score.Chords.Template().BackColor;
    for (int i : score.Chords.Indices()) {
        document::Element* box = score.Chords.Find(i);
        if (IsMark(box->BackColor)) {
            box->BackColor = boxColour;
        }
    }
    const auto paintNotes = [&](const std::vector<int16_t>& notes, int32_t colour) {
        for (int16_t i : notes) {
            // Element numbers that Find does not resolve are skipped, so a stale list does no
            // harm.
            if (document::Element* note = score.Notes.Find(i)) {
                note->ForeColor = colour;
            }
        }
    };
    const auto paintBoxes = [&](const std::vector<int16_t>& boxes, int32_t colour) {
        for (int16_t i : boxes) {
            if (document::Element* box = score.Chords.Find(i)) {
                box->BackColor = colour;
            }
        }
    };
    // Light red is painted before red, so an element listed in both would end up red.
    paintNotes(marks.otherNotes, kColourAlsoMarked);
    paintBoxes(marks.otherBoxes, kColourAlsoMarked);
    paintNotes(marks.redNotes, document::kColourMarked);
    paintBoxes(marks.redBoxes, document::kColourMarked);
}

}  // namespace quillane::editor
