// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/correction.h"

namespace quillane::correction {

Correction::Correction(const core::ChordCatalogue& catalogue) : m_rules(catalogue) {}

CorrectCommandOutcome Correction::CorrectCommand(document::Score& score,
                                                 const core::MessageTable& messages,
                                                 core::IPrompter& prompter,
                                                 ICorrectCommandHost& host) const {
    CorrectCommandOutcome outcome;
    // The pending note is committed first, so it is in the score when the chords are extracted and
    // is kept even if the command is then refused.
    host.CommitKeyboardNote();
    if (messages.Count() == 0) {
        prompter.Show(QStringLiteral("It can't be corrected because a message file isn't found"),
                      core::IPrompter::Icon::Warning);
        return outcome;
    }
    host.ClearHighlighting();
    outcome.extraction = ExtractChords(score, ExtractMode::Correct);
    const ExtractionResult& r = outcome.extraction;
    // Highlighting was cleared just before, and the notes are painted before either failure
    // branch, so only the notes this extraction names show red.
    PaintFaultNotes(score, r.FaultNotes);
    if (r.failed) {
        prompter.Show(r.failure, core::IPrompter::Icon::None, core::IPrompter::Buttons::Ok);
        return outcome;
    }
    // A positive code is an extraction error. Its message is looked up by the code, and the window
    // stays closed.
    if (r.code > 0) {
        prompter.Show(messages.Text(MessageOfExtractCode(r.code)) + QStringLiteral(" Error No. ") +
                          QString::number(r.code),
                      core::IPrompter::Icon::Information);
        return outcome;
    }
    outcome.openCorrectionWindow = true;
    return outcome;
}

CheckOutcome Correction::Check(const document::ExerciseRecord& exercise,
                               const ChordTables& tables) const {
    CheckOutcome outcome;
    // The settings are rebuilt from the record on every check, so any change to the exercise since
    // the last check is read.
    CheckResult checks = RunChecks(m_rules, ExerciseSettings::FromRecord(exercise), tables);
    if (!checks.ok()) {
        outcome.failure = checks.failure;
        return outcome;
    }
    outcome.ok = true;
    outcome.findings = std::move(checks.findings);
    outcome.verdict = ChooseVerdict(outcome.findings, exercise.IsBassExercise());
    return outcome;
}

void Correction::PaintVerdict(document::Score& score, const Verdict& verdict) {
    PaintFaultNotes(score, verdict.redNotes);
    for (int16_t box : verdict.redBoxes) {
        // Find may return null for a box that no longer exists, and such boxes are skipped.
        if (document::Element* e = score.Chords.Find(box)) {
            e->BackColor = document::kColourMarked;
        }
    }
}

}  // namespace quillane::correction
