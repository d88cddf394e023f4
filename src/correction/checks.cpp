// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/checks.h"

#include <cstdlib>

#include "core/chord_catalogue.h"
#include "core/numeric.h"

namespace quillane::correction {

namespace {

// A fall of one or two semitones is a step down; IsStepUp is the mirror for rises.
bool IsStepDown(int delta) {
    return delta == -1 || delta == -2;
}
bool IsStepUp(int delta) {
    return delta == 1 || delta == 2;
}

// Appends when recording; the counting-only mode passes no lists.
template <typename... V>
void Record(std::vector<int16_t>* list, V... values) {
    // A null list is the counting-only mode; otherwise the fold pushes every value in argument
    // order.
    if (list) {
        (list->push_back(static_cast<int16_t>(values)), ...);
    }
}

// |a - b| mod 12 for note numbers, by table for the usual range.
struct IntervalClasses {
    // Filled at compile time with i % 12 for every distance 0..255.
    std::array<int8_t, 256> table{};
    constexpr IntervalClasses() {
        for (int i = 0; i < 256; ++i) {
            table[static_cast<size_t>(i)] = static_cast<int8_t>(i % 12);
        }
    }
};
constexpr IntervalClasses kIntervalClasses;
inline int IntervalClass(int a, int b) {
    // Distance folded to 0..11; for 48 and 67, d = 19 gives class 7, a fifth. Distances of 256 or
    // more are reduced directly.
    const int d = a > b ? a - b : b - a;
    return d < 256 ? kIntervalClasses.table[static_cast<size_t>(d)] : d % 12;
}

// The voice pairs x < y in the order the pair rules visit them.
constexpr int kPairs[6][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};

}  // namespace

RuleEngine::RuleEngine(const RuleCatalogue& catalogue, const ExerciseSettings& settings)
    : m_catalogue(catalogue),
      m_minor(settings.minor),
      m_practice(settings.practice),
      m_leapLimit(settings.vocabularySize <= 5 ? 5 : 7) {
    // d = K - 3m with m = -1 for a minor key: the key of the relative major's signature
    // moved three fifths, so that degree 0 is the tonic of either mode.
    const int d = settings.keySignature + (settings.minor ? 3 : 0);
    // For signature +1 in major, d = 1 and the offset is 5, so note 67 maps through 67 + 5 = 72 to
    // degree class 0, the tonic.
    m_degreeOffset = core::ModSigned(5 * d, 12);
    // One degree class per note number, precomputed so DegreeClass needs no arithmetic per voice.
    for (int n = 0; n < kNoteTableSize; ++n) {
        m_degreeOf[static_cast<size_t>(n)] = static_cast<int8_t>(ModTwelve(n + m_degreeOffset));
    }
    // Slots outside the bitset are dropped without notice.
    for (int slot : settings.halfCadenceSlots) {
        if (slot >= 0 && slot < static_cast<int>(m_halfCadences.size())) {
            m_halfCadences.set(static_cast<size_t>(slot));
        }
    }
}

const RuleChord& RuleEngine::ChordAt(const ChordTables& t, int k) const {
    // Outside 1..N the NoChord sentinel is returned, so callers may ask for k - 1 or k - 2 without
    // a bounds check; column 0 of a ChordNotes row holds the chord code.
    if (k < 1 || k > t.N()) {
        return RuleCatalogue::NoChord();
    }
    return m_catalogue.At(t.ChordNotes[static_cast<size_t>(k)][0]);
}

// Gives the number of the last matching rule, 0 when none; later checks overwrite earlier ones, so
// the order of the tests sets the precedence.
int RuleEngine::ProgressionRule(const ChordTables& t, int k) const {
    const int n = t.N();
    const RuleChord& P = k >= 2 ? ChordAt(t, k - 1) : RuleCatalogue::NoChord();
    const RuleChord& C = ChordAt(t, k);
    int rule = 0;
    switch (P.group) {
        case Degree::None:
            if (C.caption != CaptionId::I && !m_practice)
                rule = 1;
            break;
        case Degree::I:
            if (C.group == Degree::I && C.invert == P.invert)
                rule = 2;
            if (P.invert == 2 && C.caption != CaptionId::V && C.caption != CaptionId::V7) {
                rule = 3;
            }
            break;
        case Degree::II:
            if (C.caption != CaptionId::Is && C.group != Degree::V)
                rule = 4;
            // V in first inversion after II with assign 7 is refused unless that II was in third
            // inversion; overrides rule 4.
            if (C.group == Degree::V && C.invert == 1 && P.assign == 7 && P.invert != 3) {
                rule = 5;
            }
            break;
        case Degree::IV:
            if (C.group == Degree::VI)
                rule = 6;
            if (P.invert == 2 && C.caption != CaptionId::I)
                rule = 7;
            break;
        case Degree::V:
            if (C.group != Degree::VI && C.group != Degree::I)
                rule = 8;
            if (C.caption == CaptionId::If && P.invert == 1)
                rule = 9;
            if (C.caption == CaptionId::Is)
                rule = 10;
            if (P.assign == 9 && C.group == Degree::VI)
                rule = 11;
            if (P.assign == 9 && k == n && !m_practice)
                rule = 12;
            break;
        case Degree::VI:
            if (C.group == Degree::I && C.invertNum != 2)
                rule = 13;
            break;
        case Degree::Unknown:
            break;
    }
    if (P.group != Degree::None && C.group == P.group && P.group != Degree::I)
        rule = 14;
    // Outside practice mode the final chord must be a plain I.
    if (k == n && !m_practice && C.caption != CaptionId::I)
        rule = 15;
    // Half cadences are written as time slots, so the chord standing in that slot is meant.
    const int slot = (k >= 1 && k <= n) ? t.ChordSlots[static_cast<size_t>(k)] : 0;
    // Rule 16 is tested last and so outranks every other rule for a half-cadence slot.
    if (IsHalfCadenceSlot(slot) && C.caption != CaptionId::If && C.caption != CaptionId::V &&
        C.caption != CaptionId::VI) {
        rule = 16;
    }
    return rule;
}

// On a wrong bass the bass voice's element and then the chord's own element (column 0) are
// recorded and false returned; RunChecks discards the return value.
bool RuleEngine::BassRule(const ChordTables& t, int k, Findings& out) const {
    const ChordRow& notes = t.ChordNotes[static_cast<size_t>(k)];
    const ChordRow& elems = t.ChordElements[static_cast<size_t>(k)];
    const RuleChord& C = ChordAt(t, k);
    if (DegreeClass(notes[1]) == C.bass) {
        return true;
    }
    out.BassFindings.push_back(elems[1]);
    out.BassFindings.push_back(elems[0]);
    return false;
}

void RuleEngine::VoiceRules(const ChordTables& t, int k, Findings& out) const {
    const ChordRow& notes = t.ChordNotes[static_cast<size_t>(k)];
    const ChordRow& elems = t.ChordElements[static_cast<size_t>(k)];
    const RuleChord& C = ChordAt(t, k);
    // Index 0 is unused; 1 is the bass (39..62) up to 4 the soprano (60..81).
    static constexpr int kLow[5] = {0, 39, 48, 55, 60};
    static constexpr int kHigh[5] = {0, 62, 69, 74, 81};

    int innerRoots[2];
    int innerRootCount = 0;
    int leadingTones[4];
    int leadingCount = 0;
    // The root in both inner voices is only a fault when their pitches differ; the same pitch
    // twice is not flagged here.
    const bool innerVoicesDiffer = notes[2] != notes[3];
    for (int v = 1; v <= 4; ++v) {
        const int n = notes[static_cast<size_t>(v)];
        const int e = elems[static_cast<size_t>(v)];
        const int dc = DegreeClass(n);
        if ((v == 2 || v == 3) && innerVoicesDiffer && dc == C.root) {
            innerRoots[innerRootCount++] = e;
        }
        // The bass must be the chord's bass tone within 39..62; an upper voice may be any chord
        // tone within 39..81, wider than its own range, which the range check below covers.
        const bool member = v == 1 ? (dc == C.bass && n >= 39 && n <= 62)
                                   : (((C.noteMask >> dc) & 1U) != 0 && n >= 39 && n <= 81);
        if (!member) {
            out.MemberFindings.push_back(static_cast<int16_t>(e));
        }
        // Degree class 11 is the leading tone; only two or more voices holding it are recorded,
        // all of them.
        if (dc == 11) {
            leadingTones[leadingCount++] = e;
        }
        if (n < kLow[v] || n > kHigh[v]) {
            out.RangeFindings.push_back(static_cast<int16_t>(e));
        }
    }
    // The root in both inner voices, in different octaves.
    if (innerRootCount == 2) {
        out.MemberFindings.push_back(static_cast<int16_t>(innerRoots[0]));
        out.MemberFindings.push_back(static_cast<int16_t>(innerRoots[1]));
    }
    if (leadingCount > 1) {
        for (int i = 0; i < leadingCount; ++i) {
            out.LeadingToneFindings.push_back(static_cast<int16_t>(leadingTones[i]));
        }
    }
}

// Counts the faults of chord k against its context; with out null nothing is recorded and only the
// count is kept. The state must be carried through the chords in order 1..N.
int RuleEngine::ContextRules(const ChordTables& t, int k, OmissionState& state,
                             Findings* out) const {
    const int n = t.N();
    const ChordRow& C = t.ChordNotes[static_cast<size_t>(k)];
    const ChordRow& CE = t.ChordElements[static_cast<size_t>(k)];
    const ChordRow& P = t.ChordNotes[static_cast<size_t>(k - 1)];
    const ChordRow& PE = t.ChordElements[static_cast<size_t>(k - 1)];
    const RuleChord& cc = ChordAt(t, k);
    const RuleChord& pc = k >= 2 ? ChordAt(t, k - 1) : RuleCatalogue::NoChord();
    std::vector<int16_t>* omission = out ? &out->OmissionFindings : nullptr;

    int count = 0;

    // 0. Withdrawal: a root-position I without its fifth shortly before the end is excused
    // after all when the cadence becomes IV - I.
    if (cc.group == Degree::IV && k == n - 1 && state.remembered) {
        // In counting mode there is no list to shorten; the guard also skips the erase when fewer
        // than four entries follow groupStart.
        if (omission && state.groupStart + 4 <= static_cast<int>(omission->size())) {
            omission->erase(omission->begin() + state.groupStart,
                            omission->begin() + state.groupStart + 4);
        }
        state.remembered = false;
        count = -1;
    }

    // Degree pitch classes of chord k, and which of them the upper voices hold.
    int cDeg[5];
    // One bit per degree class held by voices 2..4; the bass does not count as holding a tone.
    unsigned upperMask = 0;
    for (int v = 1; v <= 4; ++v) {
        cDeg[v] = DegreeClass(C[static_cast<size_t>(v)]);
        if (v >= 2) {
            upperMask |= 1U << cDeg[v];
        }
    }

    // 1. Omitted tones of chord k and the doubled root of a deceptive VI.
    bool faultLatch = false;
    bool deceptiveLatch = false;
    // toneFunction maps a degree class to its function within the chord (1, 3, 5, 7, 9), which the
    // omission rules test.
    for (int i = 0; i < cc.noteCount; ++i) {
        const int tone = cc.notes[static_cast<size_t>(i)];
        const int f = cc.toneFunction[static_cast<size_t>(tone)];
        bool rememberThis = false;
        if (((upperMask >> tone) & 1U) == 0) {
            bool allowed = true;
            switch (cc.group) {
                case Degree::I:
                    if (cc.invert == 0) {
                        allowed = f == 5 && pc.group == Degree::V && k == n;
                        if (f == 5 && pc.group == Degree::V && k > n - 4 && k < n) {
                            rememberThis = true;
                        }
                    } else if (cc.invert == 1) {
                        allowed = f == 3;
                    } else if (cc.invert == 2) {
                        allowed = false;
                    }
                    break;
                case Degree::II:
                    // Root-position II may omit nothing; inverted II only its third.
                    allowed = cc.invert == 0 ? false : f == 3;
                    break;
                case Degree::IV:
                    allowed = false;
                    break;
                case Degree::V:
                    // Root-position V with assign 7 may drop the root or the fifth; V7so only the
                    // fifth; any other V nothing.
                    if (cc.assign == 7 && cc.invert == 0) {
                        allowed = f == 1 || f == 5;
                    } else if (cc.caption == CaptionId::V7so) {
                        allowed = f == 5;
                    } else {
                        allowed = false;
                    }
                    break;
                case Degree::VI:
                    allowed = pc.group == Degree::V || f == 1;
                    break;
                default:
                    break;
            }
            if (!allowed) {
                faultLatch = true;
            }
        } else {
            // Held tones can also be faults: the third of If is refused unless the previous V was
            // in second inversion.
            if (cc.group == Degree::I && cc.caption == CaptionId::If && f == 3 &&
                !(pc.group == Degree::V && pc.invert == 2)) {
                faultLatch = true;
            }
            if (cc.group == Degree::VI && pc.group == Degree::V && f == 1) {
                deceptiveLatch = true;
            }
        }
        // The latch stays set for the remaining tones, so each of them records the chord's four
        // voice elements again and adds one.
        if (faultLatch) {
            if (rememberThis) {
                state.remembered = true;
                // groupStart marks where the next four elements will land, so the withdrawal can
                // erase exactly them.
                state.groupStart = omission ? static_cast<int>(omission->size()) : 0;
            }
            Record(omission, CE[1], CE[2], CE[3], CE[4]);
            ++count;
        }
        if (deceptiveLatch) {
            for (int v = 2; v <= 4; ++v) {
                if (cc.toneFunction[static_cast<size_t>(cDeg[v])] == 1) {
                    Record(out ? &out->DeceptiveDoublingFindings : nullptr,
                           CE[static_cast<size_t>(v)]);
                }
            }
            ++count;
        }
    }

    // 2. A dominant seventh with its root in an upper voice before VI.
    int pDeg[5] = {};
    // For the first chord pDeg stays all zero, and the motion rules below are skipped anyway.
    if (k >= 2) {
        unsigned pUpperMask = 0;
        for (int v = 1; v <= 4; ++v) {
            pDeg[v] = DegreeClass(P[static_cast<size_t>(v)]);
            if (v >= 2) {
                pUpperMask |= 1U << pDeg[v];
            }
        }
        const bool seventhBeforeVi =
            pc.group == Degree::V && pc.caption == CaptionId::V7 && cc.caption == CaptionId::VI;
        bool latch = false;
        // Runs only for V7 before VI; once the root is found in an upper voice, that tone and
        // every later one record the previous chord's four elements.
        for (int i = 0; seventhBeforeVi && i < pc.noteCount; ++i) {
            const int tone = pc.notes[static_cast<size_t>(i)];
            if (((pUpperMask >> tone) & 1U) != 0 &&
                pc.toneFunction[static_cast<size_t>(tone)] == 1) {
                latch = true;
            }
            if (latch) {
                Record(omission, PE[1], PE[2], PE[3], PE[4]);
                ++count;
            }
        }
    }

    // Spacing between neighbouring voices.
    {
        std::vector<int16_t>* spacing = out ? &out->SpacingFindings : nullptr;
        // A cadential six-four resolving to V or V7 excuses a wide bass-tenor gap; the limits are
        // 20 semitones between bass and tenor and 13 between the other neighbours.
        const bool cadential = pc.caption == CaptionId::Is &&
                               (cc.caption == CaptionId::V || cc.caption == CaptionId::V7);
        if (C[2] - C[1] >= 20 && !cadential) {
            Record(spacing, CE[1], CE[2]);
            ++count;
        }
        if (C[3] - C[2] >= 13) {
            Record(spacing, CE[2], CE[3]);
            ++count;
        }
        if (C[4] - C[3] >= 13) {
            Record(spacing, CE[3], CE[4]);
            ++count;
        }
    }

    // Everything below compares with chord k - 1, which the first chord does not have.
    if (k < 2) {
        return count;
    }

    int delta[5];
    for (int v = 1; v <= 4; ++v) {
        delta[v] = C[static_cast<size_t>(v)] - P[static_cast<size_t>(v)];
    }
    // Records both voices of the pair in chord k - 1, then both in chord k, and adds one.
    auto recordPair = [&](std::vector<int16_t> Findings::*list, int x, int y) {
        Record(out ? &(out->*list) : nullptr, PE[static_cast<size_t>(x)],
               PE[static_cast<size_t>(y)], CE[static_cast<size_t>(x)], CE[static_cast<size_t>(y)]);
        ++count;
    };

    // 1. to 4. Consecutive unisons, octaves and fifths. Each list receives its pairs in the
    // rules' pair order; one pass serves all three lists.
    int sequenceException = -1;  // VI - II after V may keep a fifth between bass and alto
    for (int p = 0; p < 6; ++p) {
        const size_t x = static_cast<size_t>(kPairs[p][0]);
        const size_t y = static_cast<size_t>(kPairs[p][1]);
        // A pair in which either voice holds its note cannot form a consecutive interval.
        if (delta[x] == 0 || delta[y] == 0) {
            continue;
        }
        const int before = IntervalClass(P[x], P[y]);
        // Class 0 before means unison or octave: a unison that stays a unison, or an octave that
        // closes to a unison, goes to the unison list; an octave that stays an octave class goes
        // to the octave list.
        if (before == 0) {
            const int after = IntervalClass(C[x], C[y]);
            const bool wasUnison = P[x] == P[y];
            if ((wasUnison && after == 0) || (!wasUnison && C[x] == C[y])) {
                recordPair(&Findings::UnisonFindings, kPairs[p][0], kPairs[p][1]);
            }
            if (!wasUnison && after == 0) {
                recordPair(&Findings::OctaveFindings, kPairs[p][0], kPairs[p][1]);
            }
        } else if ((before == 6 || before == 7) && IntervalClass(C[x], C[y]) == 7) {
            if (x == 1 && y == 3) {
                // The exception is worked out at most once per call, on the first bass-alto fifth;
                // -1 means not yet known.
                if (sequenceException < 0) {
                    sequenceException = k >= 3 && ChordAt(t, k - 2).group == Degree::V &&
                                        pc.caption == CaptionId::VI && cc.caption == CaptionId::II;
                }
                if (sequenceException) {
                    continue;
                }
            }
            recordPair(&Findings::FifthFindings, kPairs[p][0], kPairs[p][1]);
        }
    }

    // 5. Hidden octaves and fifths between the outer voices.
    {
        const int dS = delta[4];
        const int dB = delta[1];
        // Similar motion shows as |dS + dB| > |dS|: dS = 5, dB = 7 gives 12 > 5 and is tested,
        // while dS = 5, dB = -3 gives 2 and is not. Only a soprano move of more than two semitones
        // counts.
        if (std::abs(dS + dB) > std::abs(dS) && dS != 0 && dB != 0 && std::abs(dS) > 2) {
            const int outer = core::ModSigned(C[4] - C[1], 12);
            if (outer == 0) {
                recordPair(&Findings::HiddenOctaveFindings, 1, 4);
            }
            // A hidden fifth is excused in V9s when the soprano holds the ninth.
            if (outer == 7 && !(cc.caption == CaptionId::V9s &&
                                cc.toneFunction[static_cast<size_t>(cDeg[4])] == 9)) {
                recordPair(&Findings::HiddenFifthFindings, 1, 4);
            }
        }
    }

    // 6. A unison reached by similar motion.
    for (int p = 0; p < 6; ++p) {
        const int x = kPairs[p][0];
        const int y = kPairs[p][1];
        if (C[static_cast<size_t>(x)] != C[static_cast<size_t>(y)])
            continue;
        const bool similar = (delta[x] > 0 && delta[y] > 0) || (delta[x] < 0 && delta[y] < 0);
        if (!similar)
            continue;
        // Bass up 5 and tenor up 1 into a unison is excused.
        if (x == 1 && y == 2 && delta[1] == 5 && delta[2] == 1)
            continue;
        recordPair(&Findings::SimilarUnisonFindings, x, y);
    }

    // 7. Resolution of the leading tone, the ninth and the seventh of chord k - 1.
    {
        std::vector<int16_t>* list = out ? &out->ResolutionFindings : nullptr;
        int pFunction[5];
        for (int v = 1; v <= 4; ++v) {
            pFunction[v] = pc.toneFunction[static_cast<size_t>(pDeg[v])];
        }
        for (int v = 1; v <= 4; ++v) {
            const int16_t ce = CE[static_cast<size_t>(v)];
            // A leading tone in chord k - 1 must rise exactly one semitone.
            if (pDeg[v] == 11 && C[static_cast<size_t>(v)] != P[static_cast<size_t>(v)] + 1) {
                Record(list, ce);
                ++count;
            }
            if (pFunction[v] == 9 && !IsStepDown(delta[v])) {
                Record(list, ce);
                ++count;
            }
            if (pFunction[v] == 7) {
                // w is the highest voice above v that also holds the seventh; v itself when none
                // does.
                int w = v;
                for (int u = 4; u > v; --u) {
                    if (pFunction[u] == 7) {
                        w = u;
                        break;
                    }
                }
                bool fault;
                if (w == v) {
                    // A single seventh must fall by step, except in V7so below the soprano.
                    fault = !IsStepDown(delta[v]) && !(pc.caption == CaptionId::V7so && v < 4);
                } else {
                    // A doubled seventh resolves in contrary steps.
                    fault = !((IsStepUp(delta[v]) && IsStepDown(delta[w])) ||
                              (IsStepDown(delta[v]) && IsStepUp(delta[w])));
                }
                if (fault) {
                    Record(list, ce);
                    ++count;
                }
            }
        }
    }

    // 8. Augmented melodic steps.
    for (int v = 1; v <= 4; ++v) {
        const int p = pDeg[v];
        const int c = cDeg[v];
        const int d = delta[v];
        // Each case pairs degree classes with a semitone distance; for example 8 to 11 rising 3 is
        // the augmented second between those degrees. The soprano has two further cases.
        bool fault = (p == 5 && c == 11 && d == 6) || (p == 8 && c == 11 && d == 3) ||
                     (p == 8 && c == 2 && d == 6);
        if (v == 4) {
            fault = fault || (p == 2 && c == 8 && d == -6) || (p == 3 && c == 6 && d == 3);
        }
        if (fault) {
            Record(out ? &out->AugmentedFindings : nullptr, PE[static_cast<size_t>(v)],
                   CE[static_cast<size_t>(v)]);
            ++count;
        }
    }

    // The chords share a tone when their noteMask bits overlap.
    const bool shareTone = (pc.noteMask & cc.noteMask) != 0;

    // 9. II to V: the three upper voices all fall.
    if (shareTone && pc.group == Degree::II && cc.group == Degree::V && pc.invert != 1 &&
        cc.invert != 1 && !(delta[2] < 0 && delta[3] < 0 && delta[4] < 0)) {
        Record(out ? &out->DescentFindings : nullptr, CE[2], CE[3], CE[4]);
        ++count;
    }

    // 10. Leaps of the inner voices.
    {
        // Voice 2 may leap up to 9 semitones into II; voice 3 always keeps m_leapLimit.
        const int tenorLimit = cc.group == Degree::II ? 9 : m_leapLimit;
        if (std::abs(delta[3]) > m_leapLimit || std::abs(delta[2]) > tenorLimit) {
            Record(out ? &out->InnerLeapFindings : nullptr, PE[2], PE[3], CE[2], CE[3]);
            ++count;
        }
    }

    // 11. Bass leaps beyond a sixth: only an octave on the subdominant, dominant or
    // submediant.
    if (std::abs(delta[1]) > 9) {
        // A bass leap over 9 semitones is allowed only when it keeps its degree class on degree 5,
        // 7 or the submediant, which is 8 in minor and 9 in major.
        const int submediant = m_minor ? 8 : 9;
        const bool octaveOnAllowedDegree =
            cDeg[1] == pDeg[1] && (pDeg[1] == 5 || pDeg[1] == 7 || pDeg[1] == submediant);
        if (!octaveOnAllowedDegree) {
            Record(out ? &out->BassLeapFindings : nullptr, PE[1], CE[1]);
            ++count;
        }
    }

    // Faults that are counted for the answer generator but not recorded.
    // Held common tones: a shared tone should stay in the voice that holds it.
    if (shareTone && !(pc.group == Degree::II && cc.group == Degree::V) && cc.group != Degree::II) {
        // Stops at the first shared tone kept in its voice; each shared tone found in an upper
        // voice but moved before that adds one.
        for (int i = 0; i < cc.noteCount; ++i) {
            const int tone = cc.notes[static_cast<size_t>(i)];
            if (((pc.noteMask >> tone) & 1U) == 0)
                continue;
            bool inUpper = false;
            bool kept = false;
            for (int v = 2; v <= 4; ++v) {
                if (pDeg[v] == tone) {
                    inUpper = true;
                    if (P[static_cast<size_t>(v)] == C[static_cast<size_t>(v)])
                        kept = true;
                }
            }
            if (kept)
                break;
            if (inUpper)
                ++count;
        }
    }
    // The final soprano closes on the tonic by step or holds it.
    if (k == n && !m_practice) {
        // On the root the final soprano must come from two above, one below or stay; on the third
        // from two below or one above.
        const int f = cc.toneFunction[static_cast<size_t>(cDeg[4])];
        const int d = delta[4];
        if (f == 1 && d != -2 && d != 1 && d != 0)
            ++count;
        if (f == 3 && d != 2 && d != -1)
            ++count;
    }
    // A soprano leap of more than 9 semitones adds one at any chord.
    if (std::abs(delta[4]) > 9)
        ++count;

    return count;
}

// All chords are validated before any rule runs, so a missing chord or an unknown group stops the
// check with no findings.
CheckResult RunChecks(const RuleCatalogue& catalogue, const ExerciseSettings& settings,
                      const ChordTables& tables) {
    CheckResult result;
    const int n = tables.N();
    // An empty table, or a first chord with code 0, leaves nothing to check.
    if (n < 1 || tables.ChordNotes[1][0] == 0) {
        result.status = CheckResult::Status::NoChords;
        result.failure = QStringLiteral("添削する和音がありません。");
        return result;
    }
    for (int k = 1; k <= n; ++k) {
        const int code = tables.ChordNotes[static_cast<size_t>(k)][0];
        const RuleChord& chord = catalogue.At(code);
        if (!chord.present) {
            result.status = CheckResult::Status::MissingChord;
            result.failure = QString::fromStdString(
                core::ChordLookupError(core::ChordCatalogue::KeyOf(code)).what());
            return result;
        }
        if (chord.group == Degree::Unknown) {
            result.status = CheckResult::Status::UnknownGroup;
            result.failure = QString::fromStdString(
                core::UnknownChordGroupError(core::ChordCatalogue::KeyOf(code)).what());
            return result;
        }
    }
    const RuleEngine engine(catalogue, settings);
    OmissionState omission;
    Findings& f = result.findings;
    for (int k = 1; k <= n; ++k) {
        if (const int rule = engine.ProgressionRule(tables, k)) {
            // The first chord and rules 14 and up cite only chord k; the other rules also cite the
            // previous chord's element.
            const bool ownChordOnly = k == 1 || rule >= 14;
            f.ProgressionFindings.push_back(
                {static_cast<int16_t>(k),
                 ownChordOnly ? int16_t{0} : tables.ChordElements[static_cast<size_t>(k - 1)][0],
                 tables.ChordElements[static_cast<size_t>(k)][0], static_cast<int16_t>(rule)});
        }
        // The four rule sets run per chord in ascending k, which ContextRules needs for the
        // omission state it shares across chords.
        engine.BassRule(tables, k, f);
        engine.VoiceRules(tables, k, f);
        engine.ContextRules(tables, k, omission, &f);
    }
    return result;
}

}  // namespace quillane::correction
