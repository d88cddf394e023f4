// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "answer_builder.h"
#include "document/score.h"
#include "solver/exercise.h"
#include "solver/search.h"

namespace quillane::solver::testing {

// A small exercise: the given line, one chord per slot (one beat per measure).
struct ExerciseOutline {
    std::vector<int> given;  // pitches of the given voice
    bool bassGiven = true;
    int key = 0;
    bool minor = false;
    int vocabulary = 5;
    bool practice = false;
    QString halfCadences;
    QString id = QStringLiteral("T01");
};

inline ExerciseOutline Given(std::vector<int> notes) {
    ExerciseOutline s;
    s.given = std::move(notes);
    return s;
}

// The exercise as a score: the given notes (marker "L") and an empty chord box per slot.
document::Score BuildExercise(const ExerciseOutline& outline);
GeneratorExercise Exercise(const ExerciseOutline& outline);

// Every answer of every sequence, in file order.
std::vector<AnswerChain> AllAnswers(Solver& solver);

// The correction's verdict for an answer written into the exercise as the generator writes
// it and read back: true for message 39.
bool PassesCorrection(const ExerciseOutline& outline, const AnswerChain& answer, std::string* why);

}  // namespace quillane::solver::testing
