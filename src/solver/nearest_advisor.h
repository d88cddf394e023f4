// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/chord_catalogue.h"
#include "core/prompter.h"
#include "score/note_placement.h"
#include "solver/answer_browser.h"
#include "solver/nearest_answer.h"

namespace quillane::solver {

// "修正案" and "ヒント": the correct answer nearest to the student's answer on the main canvas.
// The suggestion is shown on the answer pane under the exercise as one answer of the answer
// browser, its notes that differ from the student's painted in their own colour, and the bar
// saying how many notes to change; the hint names only the first chord that differs. The
// student's notes and chord symbols are never touched.
class NearestAdvisor {
public:
    NearestAdvisor(score::NotePlacement& placement, const core::ChordCatalogue& catalogue,
                   core::IPrompter& prompter, AnswerBrowser& browser, IAnswerBar& bar);

    // 修正案: false (after saying why) when the score is no exercise or has no correct answer.
    bool ShowNearest();
    // ヒント: shows the hint in a message; false as for ShowNearest.
    bool ShowHint();

    // The answer found last (tests and the hint).
    const std::optional<NearestAnswer>& Last() const { return m_last; }

private:
    // The nearest answer of the score as it stands, or nothing after the reason was shown.
    bool Search();

    score::NotePlacement& m_placement;
    const core::ChordCatalogue& m_catalogue;
    core::IPrompter& m_prompter;
    AnswerBrowser& m_browser;
    IAnswerBar& m_bar;
    StudentAnswer m_student;
    std::optional<NearestAnswer> m_last;
};

// "この課題には正しい解答がありません。"
QString NoCorrectAnswerText();

}  // namespace quillane::solver
