// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/chord_catalogue.h"
#include "document/score.h"
#include "solver/answer_placement.h"
#include "solver/search.h"

namespace quillane::solver {

// Orange (the score's colours are stored blue-green-red): the notes of a suggested correct
// answer that differ from the student's, apart from the correction's red.
constexpr int32_t kColourChangedNote = 0x0080FF;

// What the student wrote for each chord of the exercise: the chord code of its box (0 when
// the box is empty) and the pitches of the notes other than the given one that begin in the
// chord's slot, lowest first. An incomplete answer simply has fewer notes.
struct StudentAnswer {
    std::vector<int> codes{0};                // [1..N]
    std::vector<std::vector<int>> notes{{}};  // [1..N], ascending

    int N() const { return static_cast<int>(codes.size()) - 1; }
};

// Reads the student's answer on the main canvas of a score whose exercise the generator reads
// (the chords are the exercise's chord slots). Never fails where ExerciseOfScore succeeds.
StudentAnswer StudentAnswerOfScore(const document::Score& score);

// One note to change: chord k (1..N), voice 1..4 (bass, tenor, alto, soprano), the student's
// pitch (0: the student wrote none there) and the answer's (0: a surplus student note goes).
struct NoteChange {
    int chord = 0;
    int voice = 0;
    int from = 0;
    int to = 0;
    bool operator==(const NoteChange&) const = default;
};

// The correct answer nearest to a student's: the notes to change (a missing note is one
// change) and the chord symbols the student gave that it changes.
struct NearestAnswer {
    AnswerChain chain;
    int distance = 0;
    int symbolsChanged = 0;
    std::vector<NoteChange> changes;  // chord order, then voice from bass to soprano
};

struct NearestOptions {
    // Only answers with the student's chord symbol wherever the student gave one.
    bool keepSymbols = false;
};

// The changes that turn the student's notes of one chord into `voicing` (the given voice is
// never changed): the student's notes, lowest first, are matched to the generated voices in
// pitch order so that the fewest changes remain; an unmatched voice is a missing note, an
// unmatched student note a surplus one (named at the voice whose new note is nearest).
std::vector<NoteChange> ChangesOfChord(const std::vector<int>& studentNotes, const Voicing& voicing,
                                       bool bassGiven, int chord);

// The exact nearest correct answer among every answer the generator enumerates: fewest note
// changes, then fewest changed chord symbols, then the first in the generator's order
// (sequences in the candidate file's order, voicings lexicographically within a sequence).
// A dynamic-programming pass over the layered graph of (position, chord, voicing); nothing
// when the exercise has no correct answer (with the options).
std::optional<NearestAnswer> FindNearestAnswer(Solver& solver, const StudentAnswer& student,
                                               const NearestOptions& options = {});

// A copy of `score` in which the student's notes are replaced by `answer` (the given line
// kept, every chord box carrying the answer's symbol). Fails with the reason, leaving nothing.
bool WriteNearestOnScore(document::Score& score, const core::ChordCatalogue& catalogue,
                         const AnswerChain& answer, QString* error);

// The place of chord k: "第3小節 第2拍".
QString ChordPlaceText(const document::Score& score, int chord);
// A pitch as a note name spelled in the exercise's key: "E4", "F#4", "Bb3".
QString NoteNameInKey(int pitch, int keySignature, bool minor);
// "N 個の音を直すと正解になります"
QString NearestSummary(int distance);
// Only the first chord where the nearest answer differs from the student's: its place, the
// answer's chord symbol and every note to change there ("アルト：E4 → F4"), one line each.
// Empty when nothing differs.
QString HintText(const document::Score& score, const core::ChordCatalogue& catalogue,
                 const NearestAnswer& nearest, const StudentAnswer& student);

}  // namespace quillane::solver
