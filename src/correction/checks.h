// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <bitset>
#include <cstdint>

#include "correction/chord_tables.h"
#include "correction/findings.h"
#include "correction/rule_chords.h"

namespace quillane::correction {

// What the omission rules carry from one chord to the next within a run: the start of the
// omission group that may still be withdrawn at chord N - 1 (when the final cadence turns
// out to be IV - I after a root-position I without its fifth). A run starts with none, and a
// group is forgotten once it has been withdrawn, so no result depends on an earlier run.
struct OmissionState {
    bool remembered = false;
    int groupStart = 0;  // position of the group's first entry in OmissionFindings
};

// The chord and connection rules of school harmony over extracted chord tables. Built once
// per exercise; every rule reads the tables it is given, so the answer generator can rewrite
// rows and ask again. Chord codes must be present in the catalogue (RunChecks verifies this
// before the first rule runs); an absent code reads as a chord with every field empty.
class RuleEngine {
public:
    RuleEngine(const RuleCatalogue& catalogue, const ExerciseSettings& settings);

    // Degree pitch class of note n: semitones above the tonic, 0..11.
    int DegreeClass(int n) const {
        return (n >= 0 && n < kNoteTableSize) ? m_degreeOf[static_cast<size_t>(n)]
                                              : ModTwelve(n + m_degreeOffset);
    }

    // Number 1..16 of the progression rule the step from chord k - 1 to chord k breaks
    // (the last that holds), 0 when none. 1 <= k <= N. Reads the chord codes of rows k - 1
    // and k, and ChordSlots[k] for the half cadences, which name time slots.
    int ProgressionRule(const ChordTables& t, int k) const;

    // True when the bass of chord k has the degree pitch class its chord symbol asks for.
    // On a fault appends the bass note element and the chord-box element to BassFindings.
    bool BassRule(const ChordTables& t, int k, Findings& out) const;

    // Chord-member, inner-root, leading-tone and range rules for chord k.
    void VoiceRules(const ChordTables& t, int k, Findings& out) const;

    // Omission rules, spacing rule and (k >= 2) the motion rules for chord k, in that
    // order. Returns the fault count: 0 means chord k and its connection from chord k - 1
    // are faultless. With out == nullptr nothing is recorded and nothing is allocated (the
    // answer generator's inner loop); the count is the same.
    int ContextRules(const ChordTables& t, int k, OmissionState& state, Findings* out) const;

private:
    friend class ConnectionJudge;  // the answer generator's form of ContextRules

    static int ModTwelve(int x) {
        const int r = x % 12;
        return r < 0 ? r + 12 : r;
    }
    const RuleChord& ChordAt(const ChordTables& t, int k) const;
    bool IsHalfCadenceSlot(int slot) const {
        return slot >= 0 && slot < static_cast<int>(m_halfCadences.size()) &&
               m_halfCadences[static_cast<size_t>(slot)];
    }

    static constexpr int kNoteTableSize = 128;

    const RuleCatalogue& m_catalogue;
    int m_degreeOffset = 0;
    std::array<int8_t, kNoteTableSize> m_degreeOf{};  // DegreeClass of every MIDI note
    bool m_minor = false;
    bool m_practice = false;
    int m_leapLimit = 7;
    std::bitset<1024> m_halfCadences;
};

// Outcome of a check run.
struct CheckResult {
    enum class Status { Ok, NoChords, MissingChord, UnknownGroup };
    Status status = Status::Ok;
    QString failure;  // the failure's description when status is not Ok
    Findings findings;
    bool ok() const { return status == Status::Ok; }
};

// The check driver: for every chord k = 1..N the progression rule, the bass rule, the voice
// rules and the context rules, each into fresh finding lists. Fails, with no findings, when
// there is no chord to check, when a chord code is missing from the catalogue, or when a
// chord's degree is none of the five.
CheckResult RunChecks(const RuleCatalogue& catalogue, const ExerciseSettings& settings,
                      const ChordTables& tables);

}  // namespace quillane::correction
