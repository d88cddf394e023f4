// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "core/chord_catalogue.h"
#include "document/score.h"
#include "score/note_placement.h"
#include "solver/search.h"

namespace quillane::solver {

// One answer as the answer file holds it: per chord c = 1..N the chord code and the bass,
// tenor, alto and soprano notes.
using AnswerRows = std::vector<std::array<int16_t, 5>>;

AnswerRows RowsOfChain(const AnswerChain& chain);

// Writes an answer into the exercise on the main canvas, as a student would have entered it:
// the three generated voices of every chord as user notes in the slot of its given note (same
// note value), written by WriteAnswerOnCanvas, and the chord code and caption in every chord
// box. Fails, changing nothing, when the exercise's chords do not match the answer's or when
// a note cannot be written so that it reads its pitch. The caller marks the score changed.
bool PlaceAnswerOnMainCanvas(score::NotePlacement& placement, const core::ChordCatalogue& catalogue,
                             const AnswerRows& rows, QString* error);

}  // namespace quillane::solver
