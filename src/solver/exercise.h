// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "correction/chord_tables.h"
#include "document/score.h"

namespace quillane::solver {

// An exercise as the answer generator reads it: the settings, and for every chord
// k = 1..N the given note (the bass of a given-bass exercise, the soprano of a
// given-soprano exercise) and the time slot it stands in.
struct GeneratorExercise {
    correction::ExerciseSettings settings;
    std::vector<int> givenNotes{0};  // [1..N]
    std::vector<int> chordSlots{0};  // [1..N]
    QString id;                      // the exercise ID (classification code), names the files

    int N() const { return static_cast<int>(givenNotes.size()) - 1; }
    bool BassGiven() const { return settings.bassExercise; }
    // Tables sized to rows 0..N with the chordSlots filled, for the rules to read.
    correction::ChordTables EmptyTables() const;
};

struct ExerciseResult {
    bool ok = false;
    QString error;  // why the score is no exercise the generator can work on
    GeneratorExercise exercise;
};

// Reads the exercise of a score: the settings from its exercise record, the given notes by
// the extraction's generate mode. Fails when a chord slot has no given note, when there is
// no chord box, or when a given note lies outside 0..127.
ExerciseResult ExerciseOfScore(const document::Score& score);

// The exercise ID made safe as the start of a file name: path separators and characters
// that no file name may hold become "_"; an empty ID gives `fallback`.
QString FileStemOfId(const QString& id, const QString& fallback);

}  // namespace quillane::solver
