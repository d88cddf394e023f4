// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "record/attempt.h"

namespace quillane::record {

// How far the student has come with one exercise of the catalogue.
struct ExerciseProgress {
    QString code;         // the classification code the catalogue lists, e.g. "L1-05"
    int attempts = 0;     // corrections recorded for it
    bool solved = false;  // at least one of them found nothing
    bool operator==(const ExerciseProgress&) const = default;
};

// One entry per classification code that has attempts, in the order of the codes; attempts
// without a code (a score that is no exercise) count for none.
std::vector<ExerciseProgress> ProgressByExercise(const std::vector<Attempt>& attempts);

// The mark the catalogue shows: "正解済 ✓" once solved, "挑戦中" while only attempted.
QString MarkText(const ExerciseProgress& progress);

}  // namespace quillane::record
