// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/author_feedback.h"

#include <algorithm>

#include "correction/extraction.h"
#include "correction/result_display.h"
#include "document/coordinates.h"
#include "solver/exercise.h"
#include "solver/search.h"

namespace quillane::solver {

namespace {

// The status-bar panel that AccidentalWatch writes its warning into and later clears.
const QString kTextPanel = QStringLiteral("Text");

// Turns a note's centre x into its time slot; when the index finds no element the slot is 0.
int SlotOfNote(const document::Score& score, int note) {
    const document::Element* e = score.Notes.Find(note);
    return e ? document::TimeSlotOfX(e->CentreX()) : 0;
}

}  // namespace

ExerciseFeedback JudgeExercise(const document::Score& score,
                               const correction::RuleCatalogue& rules) {
    ExerciseFeedback f;
    const int beats = score.Exercise.BeatsPerMeasure;
    const std::vector<int16_t> signs = correction::AccidentalNotesInC(score);
    // The refusal is decided before any counting, so the generator is never built for a score the
    // correction would reject whole.
    if (!signs.empty()) {
        // 0 means no slot taken yet: the first note sets it, and each later note keeps the smaller
        // slot, so the text names the earliest place.
        int first = 0;
        for (const int16_t note : signs) {
            const int slot = SlotOfNote(score, note);
            first = first == 0 ? slot : std::min(first, slot);
        }
        f.kind = ExerciseFeedback::Kind::RefusedInC;
        f.slot = first;
        f.text = QStringLiteral("ハ長調の課題の") + correction::PlaceOfSlot(first, beats) +
                 QStringLiteral(
                     "に臨時記号（♯・♭）の付いた音符があります。"
                     "添削はどの解答も誤りとします。");
        return f;
    }
    // When reading fails, kind stays Unreadable (the default) and answers stays 0; only the text
    // carries the reason.
    const ExerciseResult ex = ExerciseOfScore(score);
    if (!ex.ok) {
        f.text = QStringLiteral("正しい解答を数えられません：") + ex.error;
        return f;
    }
    Solver solver(rules, ex.exercise);
    // TotalAnswers is an exact arbitrary-precision count, so it is compared with 0 and printed
    // through DigitsText rather than converted to a machine integer.
    f.answers = solver.TotalAnswers();
    if (f.answers == 0) {
        f.kind = ExerciseFeedback::Kind::NoAnswer;
        f.text = kNoAnswerText;
    } else {
        f.kind = ExerciseFeedback::Kind::Answers;
        f.text = QStringLiteral("正しい解答 ") + DigitsText(f.answers) + QStringLiteral(" 通り");
    }
    return f;
}

QString AccidentalInCText(int slot, int beatsPerMeasure) {
    return QStringLiteral("ハ長調の楽譜では臨時記号（♯・♭）の付いた音符を添削が誤りとします（") +
           correction::PlaceOfSlot(slot, beatsPerMeasure) + QStringLiteral("）。");
}

void AccidentalWatch::Check() {
    const std::vector<int16_t> signs = correction::AccidentalNotesInC(m_score);
    // Finds the first signed note missing from the previous Check's list; only that newly added
    // note is reported, by its slot.
    const auto added = std::find_if(signs.begin(), signs.end(), [this](int16_t note) {
        return std::find(m_seen.begin(), m_seen.end(), note) == m_seen.end();
    });
    if (added != signs.end()) {
        m_statusBar.SetPanel(kTextPanel, AccidentalInCText(SlotOfNote(m_score, *added),
                                                           m_score.Exercise.BeatsPerMeasure));
        m_shown = true;
    } else if (signs.empty() && m_shown) {
        m_statusBar.SetPanel(kTextPanel, QString());
        m_shown = false;
    }
    // Stored so that the next Check reports only signs added by the next edit.
    m_seen = signs;
}

void AccidentalWatch::Reset() {
    // Signs already in a freshly opened score count as seen, so the first Check after it says
    // nothing about them.
    m_seen = correction::AccidentalNotesInC(m_score);
    m_shown = false;
}

}  // namespace quillane::solver
