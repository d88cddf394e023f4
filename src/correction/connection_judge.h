// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "correction/checks.h"

namespace quillane::correction {

// What the context rules read of one voicing (bass, tenor, alto, soprano) of a known chord,
// worked out once per voicing instead of once per connection.
struct VoicingFacts {
    std::array<int16_t, 5> note{};      // [1..4]
    std::array<int8_t, 5> deg{};        // degree pitch class of each voice
    std::array<int8_t, 5> function{};   // the chord's tone function of each voice
    std::array<int8_t, 6> pairClass{};  // |x - y| mod 12 of each voice pair, in the rules' order
    int8_t outerClass = 0;              // (soprano - bass) mod 12, signed as the rules take it
    uint16_t upperMask = 0;             // degree pitch classes held by the upper voices
};

// The context rules of chord k in the answer generator's form: for a fixed pair of chords
// (chord k - 1 and chord k), a fixed position and no remembered omission group, it tells
// whether a pair of voicings is faultless, exactly when RuleEngine::ContextRules counts no
// fault. The rules are split so that a search can decide most pairs early: the rules of
// chord k alone (omissions and spacing) and of chord k - 1 alone (a dominant seventh's root
// before VI) hold for a whole column or row of voicing pairs, and the motion rules stop at
// the first fault.
class ConnectionJudge {
public:
    // k >= 2 is the position of chord `current`; n the number of chords; dominantTwoBack
    // whether chord k - 2 is of the dominant group.
    ConnectionJudge(const RuleEngine& engine, const RuleChord& previous, const RuleChord& current,
                    int k, int n, bool dominantTwoBack);

    // The facts of a voicing of `chord`; they hold for every connection of that voicing.
    static VoicingFacts Facts(const RuleEngine& engine, const RuleChord& chord,
                              const std::array<int16_t, 4>& voicing);
    VoicingFacts FactsOfPrevious(const std::array<int16_t, 4>& voicing) const {
        return Facts(m_engine, m_previous, voicing);
    }
    VoicingFacts FactsOfCurrent(const std::array<int16_t, 4>& voicing) const {
        return Facts(m_engine, m_current, voicing);
    }

    // The omission and spacing rules of chord k.
    bool CurrentFaultless(const VoicingFacts& c) const;
    // The rule on chord k - 1's voicing (a dominant seventh's root in an upper voice before VI).
    bool PreviousFaultless(const VoicingFacts& p) const;
    // The motion rules between the two voicings.
    bool MotionFaultless(const VoicingFacts& p, const VoicingFacts& c) const;

    bool Faultless(const VoicingFacts& p, const VoicingFacts& c) const {
        return CurrentFaultless(c) && PreviousFaultless(p) && MotionFaultless(p, c);
    }

private:
    const RuleEngine& m_engine;
    const RuleChord& m_previous;
    const RuleChord& m_current;
    // Per pair of chords, from the chords and the position only.
    uint16_t m_mustHold = 0;      // tones of chord k whose omission is a fault
    uint16_t m_mustNotHold = 0;   // tones of chord k that are a fault in an upper voice
    bool m_cadential = false;     // I6/4 - V: the wide bass-tenor spacing is allowed
    uint16_t m_seventhRoots = 0;  // roots of a V7 before VI that no upper voice may hold
    bool m_sequenceException = false;
    bool m_descentRule = false;
    bool m_heldToneRule = false;
    bool m_finalSoprano = false;
    int m_tenorLimit = 7;
    int m_submediant = 9;
    bool m_ninthHiddenFifth = false;  // V9 with the ninth in the soprano excuses hidden fifths
};

}  // namespace quillane::correction
