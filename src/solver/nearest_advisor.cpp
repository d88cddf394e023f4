// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/nearest_advisor.h"

#include <algorithm>

#include "correction/extraction.h"
#include "correction/rule_chords.h"
#include "solver/exercise.h"

namespace quillane::solver {

QString NoCorrectAnswerText() {
    return QStringLiteral("この課題には正しい解答がありません。");
}

NearestAdvisor::NearestAdvisor(score::NotePlacement& placement,
                               const core::ChordCatalogue& catalogue, core::IPrompter& prompter,
                               AnswerBrowser& browser, IAnswerBar& bar)
    : m_placement(placement),
      m_catalogue(catalogue),
      m_prompter(prompter),
      m_browser(browser),
      m_bar(bar) {}

bool NearestAdvisor::Search() {
    // Cleared first, so after a failed search Last() returns nothing rather than an answer from an
    // earlier press.
    m_last.reset();
    const document::Score& score = m_placement.GetScore();
    const ExerciseResult ex = ExerciseOfScore(score);
    if (!ex.ok) {
        m_prompter.Show(ex.error);
        return false;
    }
    const correction::RuleCatalogue rules(m_catalogue);
    Solver solver(rules, ex.exercise);
    // The student's answer is kept because ShowHint passes it to HintText after this returns.
    m_student = StudentAnswerOfScore(score);
    m_last = FindNearestAnswer(solver, m_student);
    // Every empty result of the search is reported with the same message that the exercise has no
    // correct answer.
    if (!m_last) {
        m_prompter.Show(NoCorrectAnswerText());
        return false;
    }
    return true;
}

bool NearestAdvisor::ShowNearest() {
    if (!Search()) {
        return false;
    }
    // The browser receives a table of one answer. Row 0 is left empty, row 1 holds the chain, and
    // the chord count is the chain's codes less its unused index 0.
    AnswerTable one;
    one.answers = 1;
    one.chords = static_cast<int>(m_last->chain.codes.size()) - 1;
    one.table.assign(2, {});
    one.table[1] = RowsOfChain(m_last->chain);
    if (!m_browser.Present(std::move(one))) {
        return false;
    }
    // The notes to change, on the answer pane: those standing where the changes put a note.
    document::Score& score = m_placement.GetScore();
    const correction::ExtractionResult given =
        correction::ExtractChords(score, correction::ExtractMode::Generate);
    const int slotCount = score.Exercise.SlotCount();
    const auto perSlot = correction::CollectAllSlotNotes(score, slotCount);
    for (const NoteChange& c : m_last->changes) {
        // Only changes that put a note are painted, since a removal has no note on the pane.
        // Chords outside the extracted tables are skipped.
        if (c.to == 0 || given.failed || c.chord > given.tables.N()) {
            continue;
        }
        const int slot = given.tables.ChordSlots[static_cast<size_t>(c.chord)];
        if (slot < 0 || slot > slotCount) {
            continue;
        }
        // The pane's four notes of the chord, lowest first, are bass, tenor, alto and
        // soprano (a unison paints one of its two heads).
        std::vector<correction::SlotNote> notes;
        // Index 1 of the slot's notes is read here, where StudentAnswerOfScore reads index 0.
        // Voice numbers 1 to 4 then index these notes sorted from the lowest.
        for (const correction::SlotNote& n : perSlot[static_cast<size_t>(slot)][1]) {
            if (n.element != 0) {
                notes.push_back(n);
            }
        }
        std::stable_sort(notes.begin(), notes.end(),
                         [](const correction::SlotNote& x, const correction::SlotNote& y) {
                             return std::abs(x.note) < std::abs(y.note);
                         });
        // Painting happens only when the chord has exactly four notes and the one at the change's
        // voice already has the new pitch. Otherwise the chord stays unpainted.
        if (notes.size() == 4 && std::abs(notes[static_cast<size_t>(c.voice - 1)].note) == c.to) {
            if (document::Element* e =
                    score.Notes.Find(notes[static_cast<size_t>(c.voice - 1)].element)) {
                e->ForeColor = kColourChangedNote;
            }
        }
    }
    m_bar.SetNote(NearestSummary(m_last->distance));
    // Called after the colours are set, so the redraw shows them.
    m_placement.NotifyChanged();
    return true;
}

bool NearestAdvisor::ShowHint() {
    if (!Search()) {
        return false;
    }
    const QString hint = HintText(m_placement.GetScore(), m_catalogue, *m_last, m_student);
    // An empty hint means no chord differs, which is shown as its own message. The search still
    // counts as a success.
    m_prompter.Show(hint.isEmpty() ? QStringLiteral("直す音はありません。") : hint,
                    core::IPrompter::Icon::Information);
    return true;
}

}  // namespace quillane::solver
