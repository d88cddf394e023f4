// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "document/records.h"

namespace quillane::correction {

// One row of the extracted chord tables: column 0 the chord (its code or its chord-box
// element), columns 1..4 bass, tenor, alto and soprano (note numbers or note elements).
using ChordRow = std::array<int16_t, 5>;

// The chords of a score as the checks read them. Rows run 0..N; row 0 carries no chord and
// stays 0. ChordSlots[k] is the time slot of chord k.
struct ChordTables {
    std::vector<ChordRow> ChordNotes{ChordRow{}};
    std::vector<ChordRow> ChordElements{ChordRow{}};
    std::vector<int16_t> ChordSlots{0};

    int N() const { return static_cast<int>(ChordNotes.size()) - 1; }
    // Sizes all three tables to rows 0..n, every entry 0.
    void Reset(int n);
};

// The exercise settings the checks read, taken from the exercise record.
struct ExerciseSettings {
    int keySignature = 0;               // K, -7..7
    bool minor = false;                 // m = -1 in the record
    bool practice = false;              // practice exercise: the first and last chord are free
    bool bassExercise = true;           // the bass is given (else the soprano)
    int vocabularySize = 5;             // ValidChordCount: the number of chord kinds offered
    std::vector<int> halfCadenceSlots;  // time slots that must hold a half cadence

    static ExerciseSettings FromRecord(const document::ExerciseRecord& record);
    // The half-cadence text cut into its four-character fields, each read as a number the
    // way a text field is read (leading digits; none reads as 0). The field count is the
    // text length / 4 rounded half to even, so a short last field still counts.
    static std::vector<int> ParseHalfCadences(const QString& text);
};

}  // namespace quillane::correction
