// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/chord_catalogue.h"
#include "core/message_table.h"
#include "core/prompter.h"
#include "correction/checks.h"
#include "correction/extraction.h"
#include "correction/rule_chords.h"
#include "correction/verdict.h"
#include "document/score.h"

namespace quillane::correction {

// What the Correct command needs from the score editor.
class ICorrectCommandHost {
public:
    virtual ~ICorrectCommandHost() = default;
    // Commits a note that is being placed with the keyboard, as Enter on the main canvas
    // would; does nothing when no such note is pending.
    virtual void CommitKeyboardNote() = 0;
    // Clears the note selection and all highlighting: notes back to black, chord boxes back
    // to their normal colour.
    virtual void ClearHighlighting() = 0;
};

// Result of the Correct command's first part.
struct CorrectCommandOutcome {
    // True when the extraction succeeded: the caller switches to edit mode and shows the
    // correction window, whose activation runs Check.
    bool openCorrectionWindow = false;
    ExtractionResult extraction;
};

// Result of the checks behind the correction window.
struct CheckOutcome {
    bool ok = false;
    QString failure;  // description to show in a plain box when ok is false
    Findings findings;
    Verdict verdict;
};

// The correction as the program runs it: extraction, checks and verdict over a score, with
// the chord catalogue resolved once for the rules.
class Correction {
public:
    explicit Correction(const core::ChordCatalogue& catalogue);

    const RuleCatalogue& Rules() const { return m_rules; }

    // The Correct command up to the opening of the correction window:
    // 1. commits a pending keyboard note; 2. refuses, with a warning, when the message table
    // is empty; 3. clears the highlighting; 4. extracts the chords in correct mode; 5. on an
    // error code paints the notes at fault red and shows the code's message, " Error No. "
    // and the code (information icon); on a run-time failure shows its description in a
    // plain box. Failures never paint anything but the notes named with them.
    CorrectCommandOutcome CorrectCommand(document::Score& score, const core::MessageTable& messages,
                                         core::IPrompter& prompter,
                                         ICorrectCommandHost& host) const;

    // Runs the checks over extracted tables and chooses the verdict. Fails (ok false, no
    // verdict) when a chord code is missing from the catalogue or there is no chord.
    CheckOutcome Check(const document::ExerciseRecord& exercise, const ChordTables& tables) const;

    // Paints a verdict: note elements get the red fore colour, chord boxes the red back
    // colour. Absent elements are skipped.
    static void PaintVerdict(document::Score& score, const Verdict& verdict);

private:
    RuleCatalogue m_rules;
};

}  // namespace quillane::correction
