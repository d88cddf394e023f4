// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "correction/rule_chords.h"
#include "document/score.h"
#include "core/status_bar.h"
#include "solver/big_count.h"

namespace quillane::solver {

// What an author learns about an exercise the moment it is made: whether students can answer
// it, and in how many ways.
struct ExerciseFeedback {
    enum class Kind {
        Answers,     // the generator counts `answers` (at least one) correct answers
        NoAnswer,    // the generator finds no correct answer
        RefusedInC,  // a note with a sign in C major: the correction refuses every answer
        Unreadable,  // the generator cannot read the score as an exercise
    };
    Kind kind = Kind::Unreadable;
    Count answers;
    int slot = 0;  // RefusedInC: the time slot of the first note with a sign
    QString text;  // the status bar's words for it
};

// The text of an exercise without a correct answer.
inline const QString kNoAnswerText = QStringLiteral("この課題には正しい解答がありません。");

// Judges the exercise on the score: first the correction's own refusal of signs in C major
// (the given line can never pass), then the generator's exact count of correct answers.
// Counting is the generator's dynamic programme over the chord graph: milliseconds for the
// exercises of the library.
ExerciseFeedback JudgeExercise(const document::Score& score,
                               const correction::RuleCatalogue& rules);

// The status text for a note with a sign placed in a C-major score, naming its place.
QString AccidentalInCText(int slot, int beatsPerMeasure);

// Watches the score an author edits: when a main-canvas note with a sharp or a flat appears
// in a C-major score, the "Text" panel of the status bar says at once that the correction
// refuses it; once no such note is left the panel is cleared again.
class AccidentalWatch {
public:
    AccidentalWatch(const document::Score& score, core::IStatusBar& statusBar)
        : m_score(score), m_statusBar(statusBar) {}

    // After an edit: compares the notes with signs with those seen before.
    void Check();
    // A score was opened or built anew: its signs are taken as seen, nothing is said, and
    // the panel is left to what the opening wrote there.
    void Reset();
    bool Shown() const { return m_shown; }

private:
    const document::Score& m_score;
    core::IStatusBar& m_statusBar;
    std::vector<int16_t> m_seen;
    bool m_shown = false;
};

}  // namespace quillane::solver
