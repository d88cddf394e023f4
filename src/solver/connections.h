// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "correction/checks.h"
#include "correction/connection_judge.h"
#include "solver/exercise.h"
#include "solver/voicings.h"

namespace quillane::solver {

// Which voicings of chord k may follow which voicings of chord k - 1: for every voicing a of
// chord k - 1 the ascending numbers of the voicings b of chord k for which the context rules
// of chord k count no fault. Rows are stored one after another (offsets[a] .. offsets[a+1]).
struct ConnectionTable {
    std::vector<uint32_t> offsets;
    std::vector<uint16_t> targets;

    const uint16_t* Begin(size_t a) const { return targets.data() + offsets[a]; }
    const uint16_t* End(size_t a) const { return targets.data() + offsets[a + 1]; }
};

// Connection tables of an exercise, each computed once. A connection is judged on its own:
// the context rules of chord k over the pair of voicings at k - 1 and k, with no remembered
// omission group. Besides the two chords the rules read only whether chord k - 2 is a
// dominant (a fifth between bass and alto is allowed in V - VI - II), which is part of the key.
class ConnectionCatalogue {
public:
    ConnectionCatalogue(const correction::RuleCatalogue& rules,
                        const correction::RuleEngine& engine, const GeneratorExercise& exercise,
                        VoicingCatalogue& voicings);

    // The table between chord codeA at position k - 1 and codeB at position k (2 <= k <= N);
    // dominantBefore tells whether chord k - 2 is of the dominant group.
    const ConnectionTable& Between(int k, int codeA, int codeB, bool dominantBefore);

    // Voicing pairs judged so far (each one decision of the context rules of chord k).
    long long Checks() const { return m_checks; }
    // Whether chord `code` is of the dominant group (for the dominantBefore flag).
    bool IsDominant(int code) const;

private:
    // The judge's facts of a voicing list of chord `code`, kept as long as the list.
    const std::vector<correction::VoicingFacts>& FactsOf(int code,
                                                         const std::vector<Voicing>& list);

    const correction::RuleCatalogue& m_rules;
    const correction::RuleEngine& m_engine;
    const GeneratorExercise& m_exercise;
    VoicingCatalogue& m_voicings;
    long long m_checks = 0;
    std::unordered_map<uint64_t, std::unique_ptr<ConnectionTable>> m_tables;
    std::unordered_map<const std::vector<Voicing>*, std::vector<correction::VoicingFacts>> m_facts;
    std::vector<uint16_t> m_columns;  // scratch: voicings of chord k that pass its own rules
};

}  // namespace quillane::solver
