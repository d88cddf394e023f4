// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "correction/fault_list.h"
#include "record/attempt.h"

namespace quillane::record {

// One exercise of the shipped library as the student's record sees it.
struct LibraryExercise {
    QString code;  // classification code, "L3-12"
    QString name;
    QString file;  // path relative to the application folder, "contents/ex/q12.hm"
    int level = 0;
    int number = 0;
    // The exercise's vocabulary: the chord range it offers (the first ValidChordCount chords
    // of the catalogue), its mode and the voice that is given.
    int chordRange = 0;
    bool minor = false;
    bool bassGiven = true;
};

// The level of a classification code "L3-12" (3), and its number (12); 0 when the code
// does not have that form.
int LevelOfCode(const QString& code);
int NumberOfCode(const QString& code);

// The exercises in contents/ex of the application folder (with its trailing "/") that
// carry a classification code, in the order a student works through them (by level, then
// number). Files that cannot be read are left out.
std::vector<LibraryExercise> ReadExerciseLibrary(const QString& appFolder);

// Whether an exercise's vocabulary gives the student the chance to break a family's rule in
// the way that family singles out, so that working it practises that rule:
//  - augmented steps: a minor key (the augmented second between the sixth degree and the
//    raised leading tone) or the chromatic chords (borrowed chords and the double dominant,
//    chord range 40 and over);
//  - resolution: a minor key (the raised leading tone that must rise) or the sevenths and
//    ninths (chord range 16 and over);
//  - doubled leading tone: a minor key (the raised leading tone) or the double dominant,
//    whose third is a second leading tone (range 56);
//  - omission: the sevenths and ninths, whose members may or must be left out (16 and over);
//  - chord members (a note outside the chord): a minor key, whose raised leading tone needs
//    its accidental, or the chromatic chords (40 and over);
//  - bass leaps: a given soprano, where the student writes the bass;
//  - every other family (chord symbol and bass, progression, range, spacing, parallels and
//    hidden motion, deceptive doubling, II - V descent, inner leaps) can be broken in every
//    exercise.
bool ExercisesFamily(const LibraryExercise& exercise, correction::FaultFamily family);

// The families of the record's faults with their number of faults, the most faults first;
// ties go to the more important family (the correction's order), unknown keys last by key.
std::vector<std::pair<QString, int>> FaultsPerFamily(const std::vector<Attempt>& attempts);

// Whether the record holds a solved attempt at the exercise (matched by classification code).
bool IsSolved(const LibraryExercise& exercise, const std::vector<Attempt>& attempts);

// The exercise to work next: among the unsolved exercises of the lowest level that still
// has one, the first whose vocabulary exercises the family failed most, else the first of
// that level. Nothing when every exercise is solved.
std::optional<LibraryExercise> NextExercise(const std::vector<LibraryExercise>& library,
                                            const std::vector<Attempt>& attempts);

// The commentary page of data/contents that explains a family's rule ("parallels.html").
QString CommentaryPage(correction::FaultFamily family);

}  // namespace quillane::record
