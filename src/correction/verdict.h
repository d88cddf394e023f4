// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/message_table.h"
#include "correction/findings.h"

namespace quillane::correction {

// The one verdict a correction run shows: the most important class of fault found, as
// message numbers, and what to paint red in the score.
struct Verdict {
    // Headline messages, joined by a carriage return ([9, 10] is message 9, CR, message 10).
    std::vector<int> headline;
    // Explanation messages. For a progression verdict they are the rule texts of the
    // records, each preceded by a carriage return (message 80 follows 79 after CR LF);
    // otherwise they are joined by a carriage return.
    std::vector<int> explanation;
    bool progression = false;
    // Warning lines of the list box (messages 33..38), in order.
    std::vector<int> list;
    // Note elements and chord-box elements to paint red, each once, in the order first met.
    std::vector<int16_t> redNotes;
    std::vector<int16_t> redBoxes;
    // Nothing was found: the headline is message 39 and the congratulation may start.
    bool congratulation = false;

    QString HeadlineText(const core::MessageTable& messages) const;
    QString ExplanationText(const core::MessageTable& messages) const;
    QStringList ListTexts(const core::MessageTable& messages) const;
};

// Message number(s) of progression rule n: 63 + n for rules 1..15, 79 and 80 for rule 16.
std::vector<int> ProgressionRuleMessages(int rule);

// Chooses the verdict from the finding lists: the first non-empty class in the order bass,
// progression, chord members, range, resolution, leading tone, spacing, omission; else the
// motion warnings as list lines; else augmented steps, deceptive doubling, II - V descent,
// bass leaps, inner leaps; else the congratulation. bassExercise says whether the bass was
// given (the headline of a bass fault and whether the bass notes are painted depend on it).
Verdict ChooseVerdict(const Findings& findings, bool bassExercise);

}  // namespace quillane::correction
