// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "document/score.h"

namespace quillane::editor {

// The light red (as an element colour, 0xBBGGRR) of the faults the student is not looking
// at: the notes and chord boxes that are also at fault, beside the red ones of the fault
// chosen in the correction window's list.
inline constexpr int32_t kColourAlsoMarked = 0xA08CFF;

// The correction's marks in the score: the elements of the fault looked at (red) and those
// of every other fault (light red). Element numbers; each list holds an element once and no
// element is in both colours of its kind.
struct FaultMarks {
    std::vector<int16_t> redNotes;
    std::vector<int16_t> redBoxes;
    std::vector<int16_t> otherNotes;
    std::vector<int16_t> otherBoxes;
};

// Repaints the correction's marks: every note and chord box painted red or light red goes
// back to black (notes) or the chord boxes' back colour, then `marks` are painted (notes in
// their fore colour, boxes in their back colour). Other colours (a selection) and absent
// elements are left alone.
void RepaintFaultMarks(document::Score& score, const FaultMarks& marks);

}  // namespace quillane::editor
