// SPDX-License-Identifier: GPL-3.0-or-later
// Connection checks: the progression rules and the motion rules, and the fault count the
// answer generator filters on.
#include <gtest/gtest.h>

#include "answer_builder.h"

namespace quillane::correction::testing {
namespace {

using Refs = std::vector<Ref>;

constexpr int F2 = 41, G2 = 43, A2 = 45, C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57,
              B3 = 59, C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71, C5 = 72,
              D5 = 74, E5 = 76, F5 = 77;

Findings CheckOk(const Answer& a) {
    CheckResult r = a.Check();
    EXPECT_TRUE(r.ok()) << r.failure.toStdString();
    return r.findings;
}

// Chord tables holding only chord codes, at the given slotOf (one per chord when empty).
ChordTables Codes(const std::vector<int>& codes, const std::vector<int>& slotOf = {}) {
    ChordTables t;
    t.Reset(static_cast<int>(codes.size()));
    for (size_t k = 1; k <= codes.size(); ++k) {
        t.ChordNotes[k][0] = static_cast<int16_t>(codes[k - 1]);
        t.ChordElements[k][0] = static_cast<int16_t>(k);
        t.ChordSlots[k] = static_cast<int16_t>(slotOf.empty() ? k : slotOf[k - 1]);
    }
    return t;
}

struct ProgressionCase {
    const char* name;
    std::vector<int> codes;
    int k;
    int rule;
    bool practice = false;
    QString halfCadences = {};
};

class ProgressionRuleTest : public ::testing::TestWithParam<ProgressionCase> {};

TEST_P(ProgressionRuleTest, RuleNumber) {
    const ProgressionCase& c = GetParam();
    ExerciseSettings s;
    s.practice = c.practice;
    s.halfCadenceSlots = ExerciseSettings::ParseHalfCadences(c.halfCadences);
    const RuleEngine engine(Rules(), s);
    EXPECT_EQ(engine.ProgressionRule(Codes(c.codes), c.k), c.rule);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ProgressionRuleTest,
    ::testing::Values(
        ProgressionCase{"FirstChordV", {V, I}, 1, 1},
        ProgressionCase{"FirstChordVInPractice", {V, I}, 1, 0, true},
        ProgressionCase{"FirstChordI", {I, I}, 1, 0},
        ProgressionCase{"ISameInversion", {I, I, V}, 2, 2},
        ProgressionCase{"IOtherInversion", {I, If, V}, 2, 0},
        ProgressionCase{"SixFourToIV", {Is, IV, I}, 2, 3},
        ProgressionCase{"SixFourToV", {Is, V, I}, 2, 0}, ProgressionCase{"IIToI", {II, I, I}, 2, 4},
        ProgressionCase{"IIToSixFour", {II, Is, I}, 2, 0},
        ProgressionCase{"II7ToVFirstInversion", {II7, Vf, I}, 2, 5},
        ProgressionCase{"II7FirstInversionToVf", {II7f, Vf, I}, 2, 5},
        ProgressionCase{"II7ThirdInversionToVf", {26, Vf, I}, 2, 0},
        ProgressionCase{"IIToV", {II, V, I}, 2, 0}, ProgressionCase{"IVToVI", {IV, VI, I}, 2, 6},
        ProgressionCase{"IVSixFourToV", {IVs, V, I}, 2, 7},
        ProgressionCase{"IVSixFourToI", {IVs, I, I}, 2, 0},
        ProgressionCase{"VToII", {V, II, I}, 2, 8}, ProgressionCase{"VToVI", {V, VI, I}, 2, 0},
        ProgressionCase{"VfToIf", {Vf, If, I}, 2, 9},
        ProgressionCase{"VToSixFour", {V, Is, I}, 2, 10},
        ProgressionCase{"V9ToVI", {V9, VI, I}, 2, 11},
        ProgressionCase{"V9BeforeTheLastChord", {I, V9, I}, 3, 12},
        ProgressionCase{"V9BeforeTheLastChordInPractice", {I, V9, I}, 3, 0, true},
        ProgressionCase{"VIToI", {VI, I, I}, 2, 13},
        ProgressionCase{"VIToSixFour", {VI, Is, V}, 2, 0},
        ProgressionCase{"IVToIVf", {IV, IVf, I}, 2, 14},
        ProgressionCase{"IIToII7OverridesRule4", {II, II7, V}, 2, 14},
        ProgressionCase{"VToV7OverridesRule8", {V, V7, I}, 2, 14},
        ProgressionCase{"LastChordIf", {I, If}, 2, 15},
        ProgressionCase{"LastChordIfInPractice", {I, If}, 2, 0, true},
        ProgressionCase{"HalfCadenceOnI", {I, IV, I, I}, 3, 16, false, "0003"},
        ProgressionCase{"HalfCadenceOnV", {I, IV, V, I}, 3, 0, false, "0003"},
        ProgressionCase{"HalfCadenceOnIfAndVI", {I, If, VI, I}, 3, 0, false, "00020003"},
        ProgressionCase{"HalfCadenceElsewhere", {I, IV, I, I}, 3, 0, false, "0002"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressionRule, HalfCadencesNameTimeSlotsNotChordNumbers) {
    // Chords on every other beat: chord 2 stands in slot 3 and chord 3 in slot 5.
    ExerciseSettings s;
    s.halfCadenceSlots = ExerciseSettings::ParseHalfCadences("0003");
    const RuleEngine engine(Rules(), s);
    const ChordTables t = Codes({I, IV, V, I}, {1, 3, 5, 7});
    EXPECT_EQ(engine.ProgressionRule(t, 2), 16);
    EXPECT_EQ(engine.ProgressionRule(t, 3), 0);
}

TEST(ProgressionRule, HalfCadenceTextIsCutIntoFourDigitFields) {
    EXPECT_EQ(ExerciseSettings::ParseHalfCadences(""), std::vector<int>{});
    EXPECT_EQ(ExerciseSettings::ParseHalfCadences("00030007"), (std::vector<int>{3, 7}));
    EXPECT_EQ(ExerciseSettings::ParseHalfCadences("000312"), (std::vector<int>{3, 12}));
    EXPECT_EQ(ExerciseSettings::ParseHalfCadences("00x3"), (std::vector<int>{0}));
}

TEST(ProgressionRule, DriverRecordsTheChordBoxesOfEachStep) {
    Answer a;
    a.Chord(V, G3, D4, G4, B4)
        .Chord(IVs, C3, F3, A3, C4)
        .Chord(V, G3, D4, G4, B4)
        .Chord(V, G3, D4, G4, B4);
    const Findings f = CheckOk(a);
    // Rule 1 at the first chord, 8 for V - IV, 7 after the IV six-four, and at the end
    // 15 overriding 14 (V - V); rules 14 to 16 name no previous box.
    EXPECT_EQ(f.ProgressionFindings, (std::vector<ProgressionFinding>{
                                         {1, 0, 1, 1}, {2, 1, 2, 8}, {3, 2, 3, 7}, {4, 0, 4, 15}}));
}

TEST(MotionRules, ParallelFifthsByStep) {
    Answer a;
    a.Chord(I, C3, C4, E4, G4).Chord(II, D3, F3, D4, A4);
    EXPECT_EQ(a.Notes(CheckOk(a).FifthFindings), (Refs{{1, 1}, {1, 4}, {2, 1}, {2, 4}}));
}

TEST(MotionRules, CompoundFifthsInContraryMotion) {
    Answer a;
    a.Chord(V, G2, B3, G4, D5).Chord(I, C3, C4, E4, G4);
    EXPECT_EQ(a.Notes(CheckOk(a).FifthFindings), (Refs{{1, 1}, {1, 4}, {2, 1}, {2, 4}}));
}

TEST(MotionRules, DiminishedFifthToPerfectFifth) {
    Answer a;
    a.Chord(V7, G3, B3, F4, D5).Chord(I, C3, C4, G4, C5);
    EXPECT_EQ(a.Notes(CheckOk(a).FifthFindings), (Refs{{1, 2}, {1, 3}, {2, 2}, {2, 3}}));
}

TEST(MotionRules, ConsecutiveUnisons) {
    Answer a;
    a.Chord(I, C3, E4, C5, C5).Chord(II, D3, F4, D5, D5);
    const Findings f = CheckOk(a);
    EXPECT_EQ(a.Notes(f.UnisonFindings), (Refs{{1, 3}, {1, 4}, {2, 3}, {2, 4}}));
    EXPECT_EQ(a.Notes(f.SimilarUnisonFindings), (Refs{{1, 3}, {1, 4}, {2, 3}, {2, 4}}));
}

TEST(MotionRules, HiddenOctavesNeedASopranoLeap) {
    Answer leap;
    leap.Chord(Is, G3, C4, G4, E5).Chord(I, C3, E4, G4, C5);
    EXPECT_EQ(leap.Notes(CheckOk(leap).HiddenOctaveFindings),
              (Refs{{1, 1}, {1, 4}, {2, 1}, {2, 4}}));

    Answer step;
    step.Chord(Is, G3, C4, G4, E5).Chord(V, D3, B3, G4, D5);
    EXPECT_TRUE(CheckOk(step).HiddenOctaveFindings.empty());
}

TEST(MotionRules, UnisonReachedBySimilarMotion) {
    // Bass up a fourth and tenor up a semitone into a unison is the one exception.
    Answer exempt;
    exempt.Chord(I, C3, E3, C4, G4).Chord(IV, F3, F3, C4, A4);
    EXPECT_TRUE(CheckOk(exempt).SimilarUnisonFindings.empty());

    Answer tenorLeaps;
    tenorLeaps.Chord(I, C3, D3, C4, G4).Chord(IV, F3, F3, C4, A4);
    EXPECT_EQ(tenorLeaps.Notes(CheckOk(tenorLeaps).SimilarUnisonFindings),
              (Refs{{1, kBass}, {1, kTenor}, {2, kBass}, {2, kTenor}}));
}

TEST(MotionRules, LeadingToneResolvesUpByStep) {
    Answer down;
    down.Chord(V, G3, D4, B4, D5).Chord(IV, F3, C4, A4, C5);
    EXPECT_EQ(down.Notes(CheckOk(down).ResolutionFindings), (Refs{{2, kAlto}}));

    Answer up;
    up.Chord(V, G3, D4, B4, D5).Chord(I, C3, E4, C5, C5);
    EXPECT_TRUE(CheckOk(up).ResolutionFindings.empty());
}

TEST(MotionRules, SeventhAndNinthFallByStep) {
    struct Case {
        const char* name;
        int prev;
        int pb, pt, pa, ps;
        int cb, ct, ca, cs;
        Refs expected;
    };
    const Case cases[] = {
        {"seventh falls", V7, G3, F4, B4, D5, C3, E4, C5, C5, {}},
        {"seventh held", V7, G3, F4, B4, D5, C3, F4, C5, C5, {{2, kTenor}}},
        {"V7so seventh held below the soprano", V7so, D3, F3, B3, D4, C3, F3, C4, C4, {}},
        {"doubled seventh, lower up and upper down", V7so, D3, F3, B3, F4, C3, G3, C4, E4, {}},
        {"doubled seventh, lower down and upper up",
         V7so,
         D3,
         F3,
         B3,
         F4,
         C3,
         E3,
         C4,
         G4,
         {{2, kSoprano}}},
        {"doubled seventh, both down", V7so, D3, F3, B3, F4, C3, E3, C4, E4, {{2, kTenor}}},
        {"ninth falls", V9, G3, B3, F4, A4, C3, C4, E4, G4, {}},
        {"ninth leaps up", V9, G3, B3, F4, A4, C3, C4, E4, C5, {{2, kSoprano}}},
    };
    for (const Case& c : cases) {
        Answer a;
        a.Chord(c.prev, c.pb, c.pt, c.pa, c.ps).Chord(I, c.cb, c.ct, c.ca, c.cs);
        EXPECT_EQ(a.Notes(CheckOk(a).ResolutionFindings), c.expected) << c.name;
    }
}

TEST(MotionRules, AugmentedSecondInAMinor) {
    // IV (D F A) to V (E G# B) in A minor: F (degree 8) up to G sharp (11) in the tenor.
    constexpr int Gs3 = 56;
    Answer a(0, true);
    a.Chord(1003, D3, F3, A3, D4).Chord(1004, E3, Gs3, B3, E4);
    EXPECT_EQ(a.Notes(CheckOk(a).AugmentedFindings), (Refs{{1, kTenor}, {2, kTenor}}));

    Answer stepwise(0, true);
    stepwise.Chord(1003, D3, F3, A3, D4).Chord(1004, E3, E3, B3, E4);  // F falls to E
    EXPECT_TRUE(CheckOk(stepwise).AugmentedFindings.empty());
}

TEST(MotionRules, IIToVMovesTheUpperVoicesDown) {
    Answer held;
    held.Chord(II, D3, F4, A4, D5).Chord(V, G2, B3, G4, D5);
    EXPECT_EQ(held.Notes(CheckOk(held).DescentFindings),
              (Refs{{2, kTenor}, {2, kAlto}, {2, kSoprano}}));

    Answer falling;
    falling.Chord(II, D3, F4, A4, D5).Chord(V, G2, D4, G4, B4);
    EXPECT_TRUE(CheckOk(falling).DescentFindings.empty());
}

TEST(MotionRules, InnerLeapLimitDependsOnTheVocabulary) {
    for (int vocabulary : {5, 9}) {
        Answer a;
        a.Vocabulary(vocabulary).Chord(I, C3, G3, C4, E4).Chord(V, G2, D4, G4, B4);
        const Refs expected =
            vocabulary == 5 ? Refs{{1, kTenor}, {1, kAlto}, {2, kTenor}, {2, kAlto}} : Refs{};
        EXPECT_EQ(a.Notes(CheckOk(a).InnerLeapFindings), expected) << vocabulary;
    }
}

TEST(MotionRules, BassLeapsBeyondASixthOnlyAsOctavesOnIVVAndVI) {
    struct Case {
        int code1, b1, code2, b2;
        int t, a, s;  // upper voices, the same in both chords
        bool fault;
    };
    const Case cases[] = {
        {V, G2, V, G3, B3, D4, G4, false},    // octave on the dominant
        {I, C3, I, C4, E4, G4, C5, true},     // octave on the tonic
        {I, C3, VI, A3, C4, E4, A4, false},   // a major sixth
        {IV, F2, IV, F3, C4, F4, A4, false},  // octave on the subdominant
        {VI, A2, VI, A3, C4, E4, A4, false},  // octave on the submediant
        {I, C4, I, C3, E4, G4, C5, true},     // down an octave on the tonic
    };
    for (const Case& c : cases) {
        Answer a;
        a.Chord(c.code1, c.b1, c.t, c.a, c.s).Chord(c.code2, c.b2, c.t, c.a, c.s);
        const Refs expected = c.fault ? Refs{{1, kBass}, {2, kBass}} : Refs{};
        EXPECT_EQ(a.Notes(CheckOk(a).BassLeapFindings), expected) << c.b1 << "->" << c.b2;
    }
}

// Runs the chords through the engine the way the driver does and returns the fault count of
// chord k, once counting only and once recording; both must agree.
int FaultCount(const Answer& a, int k, bool practice = false) {
    const ChordTables t = a.Extract();
    ExerciseSettings s;
    s.practice = practice;
    s.vocabularySize = 9;
    const RuleEngine engine(Rules(), s);
    OmissionState counting, recording;
    Findings f;
    int counted = 0, recorded = 0;
    for (int j = 1; j <= k; ++j) {
        counted = engine.ContextRules(t, j, counting, nullptr);
        recorded = engine.ContextRules(t, j, recording, &f);
    }
    EXPECT_EQ(counted, recorded);
    return counted;
}

TEST(FaultCount, CountsRecordedCasesAndThreeUnrecordedConditions) {
    // Common tone C kept in the soprano: nothing to count.
    Answer kept;
    kept.Chord(I, C3, E4, G4, C5).Chord(IV, F3, F4, A4, C5);
    EXPECT_EQ(FaultCount(kept, 2, true), 0);

    // Common tone C leaves the soprano for the tenor: one, and nothing recorded.
    Answer moved;
    moved.Chord(I, C3, E4, G4, C5).Chord(IV, F3, C4, F4, A4);
    EXPECT_EQ(moved.NonEmpty(CheckOk(moved)), (std::map<std::string, std::vector<Ref>>{}));
    EXPECT_EQ(FaultCount(moved, 2, true), 1);

    // C is held in the alto: once a common tone is kept, the E leaving the tenor is not
    // counted. The two counted cases are the recorded fifths and hidden fifths.
    Answer keptFirst;
    keptFirst.Practice().Chord(I, C3, E3, C4, G4).Chord(VI, A2, A3, C4, E4);
    const Findings kf = CheckOk(keptFirst);
    EXPECT_EQ(kf.FifthFindings.size() / 4 + kf.HiddenFifthFindings.size() / 4, 2U);
    EXPECT_EQ(FaultCount(keptFirst, 2, true), 2);

    // The final soprano leaps up a third to the root: one more unless practice.
    Answer finalLeap;
    finalLeap.Chord(IV, F3, C4, F4, A4).Chord(I, C3, E4, G4, C5);
    EXPECT_EQ(FaultCount(finalLeap, 2, false), 2);
    EXPECT_EQ(FaultCount(finalLeap, 2, true), 1);

    // A soprano leap of more than a major sixth.
    Answer sopranoLeap;
    sopranoLeap.Chord(I, C3, C4, E4, G4).Chord(IV, F2, C4, A4, F5);
    EXPECT_EQ(FaultCount(sopranoLeap, 2, true), 1);

    // Parallel fifths: one per recorded case.
    Answer fifths;
    fifths.Chord(I, C3, C4, E4, G4).Chord(II, D3, F3, D4, A4);
    EXPECT_EQ(FaultCount(fifths, 2, true), 1);
}

TEST(FaultCount, WithdrawalStartsTheCountAtMinusOne) {
    Answer a;
    a.Chord(I, C3, E4, G4, C5)
        .Chord(V, G3, D4, G4, B4)
        .Chord(I, C3, C4, E4, C5)
        .Chord(IV, F3, C4, F4, A4)
        .Chord(I, C3, E4, G4, C5);
    EXPECT_EQ(FaultCount(a, 3), 2);  // the omitted fifth (remembered) and G not held
    EXPECT_EQ(FaultCount(a, 4), -1);

    // The answer generator asks again for chord N - 1 with the same state: the group was
    // withdrawn once and is forgotten, so the count is that of a faultless chord.
    const ChordTables t = a.Extract();
    ExerciseSettings s;
    s.vocabularySize = 9;
    const RuleEngine engine(Rules(), s);
    OmissionState state;
    Findings f;
    for (int k = 1; k <= 3; ++k) {
        engine.ContextRules(t, k, state, &f);
    }
    ASSERT_EQ(f.OmissionFindings.size(), 4U);
    EXPECT_EQ(engine.ContextRules(t, 4, state, &f), -1);
    EXPECT_TRUE(f.OmissionFindings.empty());
    EXPECT_EQ(engine.ContextRules(t, 4, state, &f), 0);
    EXPECT_EQ(engine.ContextRules(t, 4, state, nullptr), 0);
}

}  // namespace
}  // namespace quillane::correction::testing
