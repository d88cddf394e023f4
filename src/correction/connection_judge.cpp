// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/connection_judge.h"

#include <cstdlib>

#include "core/numeric.h"

namespace quillane::correction {

namespace {

bool IsStepDown(int delta) {
    return delta == -1 || delta == -2;
}
bool IsStepUp(int delta) {
    return delta == 1 || delta == 2;
}

// The voice pairs x < y in the order the pair rules visit them.
constexpr int kPairs[6][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};

// Whether chord k may leave out `tone` (function f) from its upper voices.
bool OmissionAllowed(const RuleChord& pc, const RuleChord& cc, int f, int k, int n) {
    switch (cc.group) {
        case Degree::I:
            if (cc.invert == 0) {
                return f == 5 && pc.group == Degree::V && k == n;
            }
            if (cc.invert == 1) {
                return f == 3;
            }
            return cc.invert != 2;
        case Degree::II:
            return cc.invert == 0 ? false : f == 3;
        case Degree::IV:
            return false;
        case Degree::V:
            if (cc.assign == 7 && cc.invert == 0) {
                return f == 1 || f == 5;
            }
            return cc.caption == CaptionId::V7so && f == 5;
        case Degree::VI:
            return pc.group == Degree::V || f == 1;
        default:
            return true;
    }
}

}  // namespace

ConnectionJudge::ConnectionJudge(const RuleEngine& engine, const RuleChord& previous,
                                 const RuleChord& current, int k, int n, bool dominantTwoBack)
    : m_engine(engine), m_previous(previous), m_current(current) {
    const RuleChord& pc = previous;
    const RuleChord& cc = current;
    // Bits are indexed by degree pitch class, the same 0..11 numbering as VoicingFacts::upperMask,
    // so CurrentFaultless compares the masks directly.
    for (int i = 0; i < cc.noteCount; ++i) {
        const int tone = cc.notes[static_cast<size_t>(i)];
        const int f = cc.toneFunction[static_cast<size_t>(tone)];
        if (!OmissionAllowed(pc, cc, f, k, n)) {
            m_mustHold = static_cast<uint16_t>(m_mustHold | (1U << tone));
        }
        const bool thirdOfSixFour = cc.group == Degree::I && cc.caption == CaptionId::If &&
                                    f == 3 && !(pc.group == Degree::V && pc.invert == 2);
        const bool deceptiveRoot = cc.group == Degree::VI && pc.group == Degree::V && f == 1;
        if (thirdOfSixFour || deceptiveRoot) {
            m_mustNotHold = static_cast<uint16_t>(m_mustNotHold | (1U << tone));
        }
    }
    m_cadential =
        pc.caption == CaptionId::Is && (cc.caption == CaptionId::V || cc.caption == CaptionId::V7);
    if (pc.group == Degree::V && pc.caption == CaptionId::V7 && cc.caption == CaptionId::VI) {
        for (int i = 0; i < pc.noteCount; ++i) {
            const int tone = pc.notes[static_cast<size_t>(i)];
            if (pc.toneFunction[static_cast<size_t>(tone)] == 1) {
                m_seventhRoots = static_cast<uint16_t>(m_seventhRoots | (1U << tone));
            }
        }
    }
    // k >= 3 ensures that chord k - 2 exists. The exception excuses only consecutive fifths in
    // pair index 1, bass and alto.
    m_sequenceException =
        dominantTwoBack && k >= 3 && pc.caption == CaptionId::VI && cc.caption == CaptionId::II;
    const bool shareTone = (pc.noteMask & cc.noteMask) != 0;
    m_descentRule = shareTone && pc.group == Degree::II && cc.group == Degree::V &&
                    pc.invert != 1 && cc.invert != 1;
    m_heldToneRule =
        shareTone && !(pc.group == Degree::II && cc.group == Degree::V) && cc.group != Degree::II;
    m_finalSoprano = k == n && !engine.m_practice;
    m_tenorLimit = cc.group == Degree::II ? 9 : engine.m_leapLimit;
    // Degree class of the sixth degree: 8 semitones above the tonic in minor, 9 in major. A bass
    // leap of more than 9 semitones onto the same class is allowed only from 5, 7 or this class.
    m_submediant = engine.m_minor ? 8 : 9;
    m_ninthHiddenFifth = cc.caption == CaptionId::V9s;
}

VoicingFacts ConnectionJudge::Facts(const RuleEngine& engine, const RuleChord& chord,
                                    const std::array<int16_t, 4>& voicing) {
    VoicingFacts f;
    // voicing[0..3] fills voices 1..4, so the rules index the bass as 1 and the soprano as 4. The
    // bass stays out of upperMask.
    for (size_t v = 1; v <= 4; ++v) {
        f.note[v] = voicing[v - 1];
        const int dc = engine.DegreeClass(f.note[v]);
        f.deg[v] = static_cast<int8_t>(dc);
        f.function[v] = chord.toneFunction[static_cast<size_t>(dc)];
        if (v >= 2) {
            f.upperMask = static_cast<uint16_t>(f.upperMask | (1U << dc));
        }
    }
    for (size_t p = 0; p < 6; ++p) {
        const int d = std::abs(f.note[static_cast<size_t>(kPairs[p][0])] -
                               f.note[static_cast<size_t>(kPairs[p][1])]);
        // mod 12 folds compound intervals: bass 48 and soprano 67 are 19 apart, class 7, so the
        // consecutive-interval rules count them as a fifth.
        f.pairClass[p] = static_cast<int8_t>(d % 12);
    }
    f.outerClass = static_cast<int8_t>(core::ModSigned(f.note[4] - f.note[1], 12));
    return f;
}

bool ConnectionJudge::CurrentFaultless(const VoicingFacts& c) const {
    if ((m_mustHold & ~c.upperMask) != 0 || (m_mustNotHold & c.upperMask) != 0) {
        return false;
    }
    // Bass to tenor at 20 semitones or more is a fault except in the cadential pair. Tenor to alto
    // and alto to soprano may be at most 12 apart, so tenor 55 under alto 68 fails.
    return !(c.note[2] - c.note[1] >= 20 && !m_cadential) && c.note[3] - c.note[2] < 13 &&
           c.note[4] - c.note[3] < 13;
}

bool ConnectionJudge::PreviousFaultless(const VoicingFacts& p) const {
    return (m_seventhRoots & p.upperMask) == 0;
}

bool ConnectionJudge::MotionFaultless(const VoicingFacts& P, const VoicingFacts& C) const {
    int delta[5];
    for (size_t v = 1; v <= 4; ++v) {
        delta[v] = C.note[v] - P.note[v];
    }
    // Leaps first: they decide most pairs.
    if (std::abs(delta[4]) > 9) {
        return false;
    }
    if (std::abs(delta[3]) > m_engine.m_leapLimit || std::abs(delta[2]) > m_tenorLimit) {
        return false;
    }
    // Bass 43 to 55 on degree class 7 passes: the leap is 12, but both chords give the bass the
    // same allowed class.
    if (std::abs(delta[1]) > 9 &&
        !(C.deg[1] == P.deg[1] && (P.deg[1] == 5 || P.deg[1] == 7 || P.deg[1] == m_submediant))) {
        return false;
    }

    // Consecutive unisons, octaves and fifths.
    for (size_t p = 0; p < 6; ++p) {
        const int x = kPairs[p][0];
        const int y = kPairs[p][1];
        // A pair in which either voice keeps its note is skipped. Otherwise class 0 followed by 0
        // is consecutive unisons or octaves, and class 6 or 7 followed by 7 is consecutive fifths.
        if (delta[x] == 0 || delta[y] == 0) {
            continue;
        }
        const int before = P.pairClass[p];
        const int after = C.pairClass[p];
        if (before == 0) {
            if (after == 0) {
                return false;
            }
        } else if ((before == 6 || before == 7) && after == 7 && !(p == 1 && m_sequenceException)) {
            return false;
        }
    }

    // Hidden octaves and fifths between the outer voices.
    {
        const int dS = delta[4];
        const int dB = delta[1];
        // Tested only when both outer voices move, the soprano moves more than 2 semitones and |dS
        // + dB| exceeds |dS|, as when both rise. Function 9 in the soprano of V9s excuses a fifth
        // but never an octave.
        if (std::abs(dS + dB) > std::abs(dS) && dS != 0 && dB != 0 && std::abs(dS) > 2) {
            if (C.outerClass == 0) {
                return false;
            }
            if (C.outerClass == 7 && !(m_ninthHiddenFifth && C.function[4] == 9)) {
                return false;
            }
        }
    }

    // A unison reached by similar motion.
    for (size_t p = 0; p < 6; ++p) {
        const int x = kPairs[p][0];
        const int y = kPairs[p][1];
        // Only pairs sounding the same note in chord k are looked at. Reaching that note with both
        // voices moving the same way is a fault, except for the bass rising 5 while the tenor
        // rises 1.
        if (C.note[static_cast<size_t>(x)] != C.note[static_cast<size_t>(y)]) {
            continue;
        }
        const bool similar = (delta[x] > 0 && delta[y] > 0) || (delta[x] < 0 && delta[y] < 0);
        if (similar && !(x == 1 && y == 2 && delta[1] == 5 && delta[2] == 1)) {
            return false;
        }
    }

    // Resolution of the leading tone, the ninth and the seventh of chord k - 1.
    for (int v = 1; v <= 4; ++v) {
        const size_t sv = static_cast<size_t>(v);
        // Degree class 11 must rise exactly one semitone in every voice, the bass included.
        if (P.deg[sv] == 11 && C.note[sv] != P.note[sv] + 1) {
            return false;
        }
        const int f = P.function[sv];
        if (f == 9 && !IsStepDown(delta[v])) {
            return false;
        }
        if (f == 7) {
            // w is the highest voice above v that also holds the seventh. With two such voices,
            // the lower one must step against the upper one. The upper one finds no seventh above
            // it, so on its own turn it must fall by step, unless chord k - 1 is V7so and it is
            // not the soprano.
            int w = v;
            for (int u = 4; u > v; --u) {
                if (P.function[static_cast<size_t>(u)] == 7) {
                    w = u;
                    break;
                }
            }
            if (w == v) {
                if (!IsStepDown(delta[v]) && !(m_previous.caption == CaptionId::V7so && v < 4)) {
                    return false;
                }
            } else if (!((IsStepUp(delta[v]) && IsStepDown(delta[w])) ||
                         (IsStepDown(delta[v]) && IsStepUp(delta[w])))) {
                return false;
            }
        }
    }

    // Augmented melodic steps.
    for (size_t v = 1; v <= 4; ++v) {
        const int p = P.deg[v];
        const int c = C.deg[v];
        const int d = delta[v];
        // Each case is a move between two degree classes by a fixed span: for example, 8 to 11
        // rising 3 semitones.
        if ((p == 5 && c == 11 && d == 6) || (p == 8 && c == 11 && d == 3) ||
            (p == 8 && c == 2 && d == 6)) {
            return false;
        }
        if (v == 4 && ((p == 2 && c == 8 && d == -6) || (p == 3 && c == 6 && d == 3))) {
            return false;
        }
    }

    // II to V: the three upper voices all fall.
    if (m_descentRule && !(delta[2] < 0 && delta[3] < 0 && delta[4] < 0)) {
        return false;
    }

    // Held common tones.
    if (m_heldToneRule) {
        const RuleChord& cc = m_current;
        // The first shared tone, in the order of cc.notes, that an upper voice held in chord k - 1
        // decides the rule. If some upper voice keeps that note, the rule is met; if none does, it
        // is a fault. Shared tones held only by the bass are passed over.
        for (int i = 0; i < cc.noteCount; ++i) {
            const int tone = cc.notes[static_cast<size_t>(i)];
            if (((m_previous.noteMask >> tone) & 1U) == 0) {
                continue;
            }
            bool inUpper = false;
            bool kept = false;
            for (size_t v = 2; v <= 4; ++v) {
                if (P.deg[v] == tone) {
                    inUpper = true;
                    if (P.note[v] == C.note[v]) {
                        kept = true;
                    }
                }
            }
            if (kept) {
                break;
            }
            if (inUpper) {
                return false;
            }
        }
    }

    // The final soprano closes on the tonic by step or holds it.
    if (m_finalSoprano) {
        const int f = C.function[4];
        const int d = delta[4];
        // A soprano on function 1 must fall 2, rise 1 or stay. A soprano on function 3 must rise 2
        // or fall 1.
        if (f == 1 && d != -2 && d != 1 && d != 0) {
            return false;
        }
        if (f == 3 && d != 2 && d != -1) {
            return false;
        }
    }
    return true;
}

}  // namespace quillane::correction
