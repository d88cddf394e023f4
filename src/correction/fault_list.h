// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/message_table.h"
#include "correction/chord_tables.h"
#include "correction/findings.h"
#include "document/score.h"

namespace quillane::correction {

// The rule families a fault can belong to, most important first: the order in which the
// verdict chooses the class it shows.
enum class FaultFamily {
    Bass,
    Progression,
    Members,
    Range,
    Resolution,
    LeadingTone,
    Spacing,
    Omission,
    Unison,
    Octave,
    Fifth,
    SimilarUnison,
    HiddenOctave,
    HiddenFifth,
    Augmented,
    DeceptiveDoubling,
    Descent,
    BassLeap,
    InnerLeap,
};
inline constexpr int kFaultFamilyCount = 19;

// Every family, most important first.
const std::vector<FaultFamily>& AllFaultFamilies();
// A family's stable ASCII key ("fifth", "hidden_octave", ...), used in JSON, CSV and the
// progress record.
QString FamilyKey(FaultFamily family);
std::optional<FaultFamily> FamilyOfKey(const QString& key);
// A family's short Japanese name, e.g. "連続5度".
QString FamilyName(FaultFamily family);

// One fault of a correction run: one finding record, or all findings of one family that
// single out notes of the same chord.
struct Fault {
    FaultFamily family = FaultFamily::Bass;
    int chord = 0;  // the chord row where the fault shows: the later chord of a connection
    int slot = 0;   // that chord's time slot
    int measure = 0;
    int beat = 0;
    // The voices at fault (1 bass .. 4 soprano), from the top; empty when only chord
    // symbols are at fault.
    std::vector<int> voices;
    // What is wrong: the family's name, or for a progression fault the rule's text.
    QString message;
    std::vector<int16_t> notes;  // note elements to paint, each once
    std::vector<int16_t> boxes;  // chord-box elements to paint, each once

    // "第3小節 第2拍：ソプラノとテノール"; the voices are named when one or two are at fault,
    // as the correction window's place line names them.
    QString Place() const;
    // Place() + " — " + message.
    QString Line() const;
};

// Every fault of a correction run, in score order (by the time slot where each shows);
// faults at the same slot come most important family first, then by their voices from the
// top.
std::vector<Fault> ListFaults(const Findings& findings, const document::Score& score,
                              const ChordTables& tables, const core::MessageTable& messages);

}  // namespace quillane::correction
