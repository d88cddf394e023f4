// SPDX-License-Identifier: GPL-3.0-or-later
// Chord checks: bass, chord members, inner roots, ranges, leading tones, omissions,
// deceptive doubling and spacing, on answers placed on a score and extracted.
#include <gtest/gtest.h>

#include "answer_builder.h"

namespace quillane::correction::testing {
namespace {

using Refs = std::vector<Ref>;
using Lists = std::map<std::string, std::vector<Ref>>;

// Pitches (60 = middle C).
constexpr int G2 = 43, A2 = 45, C3 = 48, Eb3 = 51, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59,
              C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71, C5 = 72, D5 = 74,
              Eb5 = 75, E5 = 76, F5 = 77, G5 = 79;

// A failing check run fails the test, but its findings are still returned so the caller can
// compare them.
Findings CheckOk(const Answer& a) {
    CheckResult r = a.Check();
    EXPECT_TRUE(r.ok()) << r.failure.toStdString();
    return r.findings;
}

TEST(ChordChecks, RootPositionTonicInCloseSpacingIsFaultless) {
    Answer a;
    a.Chord(I, C3, E4, G4, C5);
    // An empty map means that every finding list came back empty.
    EXPECT_EQ(a.NonEmpty(CheckOk(a)), Lists{});
}

TEST(ChordChecks, MissingThirdLatchesAndRecordsAGroupAfterEveryLaterTone) {
    Answer a;
    // No voice holds E, the third of I.
    a.Chord(I, C3, G3, G4, C5);
    const Findings f = CheckOk(a);
    // Tones root, third, fifth: the latch is set at the third and stays for the fifth.
    EXPECT_EQ(a.Notes(f.OmissionFindings),
              (Refs{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}));
}

TEST(ChordChecks, FinalTonicMayLoseItsFifthAfterTheDominant) {
    Answer a;
    // The last tonic (C3 C4 E4 C5) has no G, which is allowed after the dominant.
    a.Chord(I, C3, E4, G4, C5).Chord(V, G3, D4, G4, B4).Chord(I, C3, C4, E4, C5);
    EXPECT_EQ(a.NonEmpty(CheckOk(a)), Lists{});
}

TEST(ChordChecks, OmittedFifthBeforeAPlagalCadenceIsWithdrawn) {
    Answer withIv;
    withIv.Chord(I, C3, E4, G4, C5)
        .Chord(V, G3, D4, G4, B4)
        .Chord(I, C3, C4, E4, C5)
        .Chord(IV, F3, C4, F4, A4)
        .Chord(I, C3, E4, G4, C5);
    // A plagal cadence follows the fifthless tonic of chord 3, so its omission is withdrawn.
    EXPECT_TRUE(CheckOk(withIv).OmissionFindings.empty());

    Answer withV;
    withV.Chord(I, C3, E4, G4, C5)
        .Chord(V, G3, D4, G4, B4)
        .Chord(I, C3, C4, E4, C5)
        .Chord(V, G3, D4, G4, B4)
        .Chord(I, C3, E4, G4, C5);
    // With V following instead, chord 3 keeps its omission, recorded as its four notes.
    EXPECT_EQ(withV.Notes(CheckOk(withV).OmissionFindings), (Refs{{3, 1}, {3, 2}, {3, 3}, {3, 4}}));
}

TEST(ChordChecks, OmissionResultsDoNotDependOnAnEarlierRun) {
    // A run that remembers a withdrawable group and ends before withdrawing it...
    Answer first;
    first.Chord(I, C3, E4, G4, C5)
        .Chord(V, G3, D4, G4, B4)
        .Chord(I, C3, C4, E4, C5)
        .Chord(V, G3, D4, G4, B4)
        .Chord(I, C3, E4, G4, C5);
    const Findings before = CheckOk(first);
    // ...must not let a later run withdraw anything at its chord N - 1.
    Answer second;
    // Same missing third as in the earlier test, followed by IV and I.
    second.Chord(I, C3, G3, G4, C5).Chord(IV, F3, C4, F4, A4).Chord(I, C3, E4, G4, C5);
    const Findings once = CheckOk(second);
    EXPECT_EQ(second.Notes(once.OmissionFindings),
              (Refs{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    // A second run on the same answer gives the same findings, so no omission state carries over
    // between runs.
    EXPECT_EQ(CheckOk(second).OmissionFindings, once.OmissionFindings);
    EXPECT_FALSE(before.OmissionFindings.empty());
}

TEST(ChordChecks, DeceptiveSixWithDoubledRoot) {
    Answer rootDoubled;
    // VI (A3 C4 E4 A4) doubles its root A, and the soprano A4 is the note recorded.
    rootDoubled.Chord(I, C3, E4, G4, C5).Chord(V, G3, B3, G4, D5).Chord(VI, A3, C4, E4, A4);
    const Findings f = CheckOk(rootDoubled);
    // The latch is set at the root and stays set for the third and the fifth.
    EXPECT_EQ(rootDoubled.Notes(f.DeceptiveDoublingFindings), (Refs{{3, 4}, {3, 4}, {3, 4}}));
    EXPECT_TRUE(f.OmissionFindings.empty());

    Answer thirdDoubled;
    // Doubling C, the third of VI, gives neither a doubling finding nor an omission.
    thirdDoubled.Chord(I, C3, E4, G4, C5).Chord(V, G3, B3, G4, D5).Chord(VI, A3, C4, E4, C5);
    const Findings g = CheckOk(thirdDoubled);
    EXPECT_TRUE(g.DeceptiveDoublingFindings.empty());
    EXPECT_TRUE(g.OmissionFindings.empty());
}

TEST(ChordChecks, RootInBothInnerVoices) {
    Answer apart;
    // Tenor C4 and alto C5 both hold the root, an octave apart; both are flagged.
    apart.Chord(I, C3, C4, C5, E5);
    EXPECT_EQ(apart.Notes(CheckOk(apart).MemberFindings), (Refs{{1, 2}, {1, 3}}));

    Answer unison;
    unison.Chord(I, C3, C4, C4, E5);
    // The root held in unison by tenor and alto is not flagged.
    EXPECT_TRUE(CheckOk(unison).MemberFindings.empty());
}

TEST(ChordChecks, WrongBassIsBothABassAndAMemberFinding) {
    Answer a;
    a.Chord(I, G2, E4, G4, C5);
    const Findings f = CheckOk(a);
    EXPECT_EQ(a.Pairs(f.BassFindings), (Refs{{1, kBass}, {1, kBox}}));
    EXPECT_EQ(a.Notes(f.MemberFindings), (Refs{{1, kBass}}));
}

TEST(ChordChecks, ChordToneAboveTheAltoRangeIsOnlyARangeFinding) {
    Answer a(-3);  // E-flat major
    // Alto Eb5 (75) lies above the alto limit of 74 but is a chord tone, so only a range finding
    // results.
    a.Chord(I, Eb3, G4, Eb5, G5);
    const Findings f = CheckOk(a);
    EXPECT_EQ(a.Notes(f.RangeFindings), (Refs{{1, kAlto}}));
    EXPECT_TRUE(f.MemberFindings.empty());
}

TEST(ChordChecks, MemberAndRangeLimits) {
    struct Case {
        int code, b, t, a, s;
        Refs member, range;
    };
    const Case cases[] = {
        {I, C3, E4, G4, C5, {}, {}},
        {I, C3, D4, G4, C5, {{1, kTenor}}, {}},                // D is no tone of I
        {I, C4, E4, G4, C5, {}, {}},                           // bass 60 in range
        {I, C3, C4, E5, G5, {}, {{1, kAlto}}},                 // alto 76 > 74
        {I, A2, C4, E4, A4, {{1, kBass}, {1, kSoprano}}, {}},  // A is no tone of I
        {VI, A2, C4, E4, A4, {}, {}},
    };
    // Each case is a single chord, compared against both lists.
    for (const Case& c : cases) {
        Answer a;
        a.Chord(c.code, c.b, c.t, c.a, c.s);
        const Findings f = CheckOk(a);
        EXPECT_EQ(a.Notes(f.MemberFindings), c.member) << c.b << " " << c.t << " " << c.a;
        EXPECT_EQ(a.Notes(f.RangeFindings), c.range) << c.b << " " << c.t << " " << c.a;
    }
}

TEST(ChordChecks, TenorMayLieNineteenSemitonesAboveTheBass) {
    Answer a;
    // The tenor G4 lies 67 - 48 = 19 semitones above the bass C3, the widest spacing allowed.
    a.Chord(I, C3, G4, C5, E5);
    EXPECT_TRUE(CheckOk(a).SpacingFindings.empty());

    Answer wide;
    // Tenor A4 is 21 semitones above C3, so bass and tenor are both flagged.
    wide.Chord(IVs, C3, A4, C5, F5);
    EXPECT_EQ(wide.Notes(CheckOk(wide).SpacingFindings), (Refs{{1, kBass}, {1, kTenor}}));
}

TEST(ChordChecks, WideTenorIsAllowedOnlyFromTheCadentialSixFour) {
    Answer fromSixFour;
    // G2 to G4 is 24 semitones, accepted in V only because the six-four chord comes before it.
    fromSixFour.Chord(Is, G2, C4, E4, G4).Chord(V, G2, G4, B4, D5);
    EXPECT_TRUE(CheckOk(fromSixFour).SpacingFindings.empty());

    Answer fromRoot;
    fromRoot.Chord(I, C3, C4, E4, G4).Chord(V, G2, G4, B4, D5);
    EXPECT_EQ(fromRoot.Notes(CheckOk(fromRoot).SpacingFindings), (Refs{{2, kBass}, {2, kTenor}}));
}

TEST(ChordChecks, UpperSpacingAndDoubledLeadingTone) {
    Answer a;
    a.Chord(V, G3, B3, D4, B4);
    const Findings f = CheckOk(a);
    // V doubles its leading tone B, in tenor and soprano.
    EXPECT_EQ(a.Notes(f.LeadingToneFindings), (Refs{{1, kTenor}, {1, kSoprano}}));

    Answer gaps;
    // Tenor E3 to alto G4, and alto E4 to soprano G5, are each 15 semitones apart, wider than an
    // octave.
    gaps.Chord(I, C3, E3, G4, C5).Chord(I, C3, C4, E4, G5);
    EXPECT_EQ(gaps.Notes(CheckOk(gaps).SpacingFindings),
              (Refs{{1, kTenor}, {1, kAlto}, {2, kAlto}, {2, kSoprano}}));
}

}  // namespace
}  // namespace quillane::correction::testing
