// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace quillane::correction {

// One record of ProgressionFindings: chord k broke progression rule `rule` (1..16).
// prevBox is the chord-box element of chord k - 1, 0 for k = 1 and for rules 14 to 16;
// box is the chord-box element of chord k.
struct ProgressionFinding {
    int16_t k = 0;
    int16_t prevBox = 0;
    int16_t box = 0;
    int16_t rule = 0;
    bool operator==(const ProgressionFinding&) const = default;
};

// Every finding list of a correction run. Entries are element numbers in the order the
// rules recorded them; an element may appear more than once.
struct Findings {
    // Chord checks.
    std::vector<int16_t> BassFindings;  // pairs: bass note element, chord-box element
    std::vector<int16_t> MemberFindings;
    std::vector<int16_t> RangeFindings;
    std::vector<int16_t> LeadingToneFindings;
    std::vector<int16_t> SpacingFindings;   // lower then upper note of each pair
    std::vector<int16_t> OmissionFindings;  // groups of four: bass, tenor, alto, soprano
    std::vector<int16_t> DeceptiveDoublingFindings;
    // Connection checks.
    std::vector<ProgressionFinding> ProgressionFindings;
    std::vector<int16_t> ResolutionFindings;
    std::vector<int16_t> UnisonFindings;  // P[x], P[y], C[x], C[y] per case
    std::vector<int16_t> OctaveFindings;
    std::vector<int16_t> FifthFindings;
    std::vector<int16_t> SimilarUnisonFindings;
    std::vector<int16_t> HiddenOctaveFindings;  // P bass, P soprano, C bass, C soprano
    std::vector<int16_t> HiddenFifthFindings;
    std::vector<int16_t> AugmentedFindings;  // P[v], C[v]
    std::vector<int16_t> DescentFindings;    // C tenor, C alto, C soprano
    std::vector<int16_t> InnerLeapFindings;  // P tenor, P alto, C tenor, C alto
    std::vector<int16_t> BassLeapFindings;   // P bass, C bass

    void Clear();
    bool Empty() const;

    // The note-element lists with their names, in the order of the chord checks and then
    // the connection checks (ProgressionFindings, which holds records, is left out).
    struct NamedList {
        const char* name;
        std::vector<int16_t> Findings::*list;
    };
    static const std::vector<NamedList>& NoteLists();
};

}  // namespace quillane::correction
