// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/chord_members.h"

#include <gtest/gtest.h>

#include "chord_test_fakes.h"

namespace quillane::editor {
namespace {

constexpr int32_t M = kGivenMemberColour;
constexpr int32_t H = kHighlightedThirdColour;
constexpr int32_t K = kMemberColour;

// (pitch, bass staff, colour) of every planned note, for compact comparisons.
struct Placed {
    int pitch;
    bool bass;
    int32_t colour;
    bool operator==(const Placed&) const = default;
};
void PrintTo(const Placed& p, std::ostream* os) {
    *os << "{" << p.pitch << (p.bass ? " bass " : " treble ") << std::hex << p.colour << "}";
}

std::vector<Placed> Notes(const ChordMemberPlan& plan) {
    std::vector<Placed> out;
    for (const ChordMemberNote& n : plan.notes) {
        out.push_back({n.pitch, n.bassStaff, n.colour});
    }
    return out;
}

class ChordMembersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_catalogue = &testing::ShippedCatalogue();
        ASSERT_EQ(s_catalogue->Count(), 178);
    }
    static ChordMemberPlan Plan(int code, int ref, MemberChoice c, bool bassExercise,
                                int validChords = 5, int k = 0, bool minor = false) {
        return PlanChordMembers(*s_catalogue, code, ref, c, {k, minor, bassExercise, validChords});
    }
    static const core::ChordCatalogue* s_catalogue;
};
const core::ChordCatalogue* ChordMembersTest::s_catalogue = nullptr;

// C major, chord I over the given bass C3: the bass in magenta, the upper members above it;
// with fewer than 13 chords the third of the tonic (E) is left out.
TEST_F(ChordMembersTest, BassExerciseWhereTheGivenBassFits) {
    const auto plan = Plan(1, 48, MemberChoice::Whole, true);
    EXPECT_TRUE(plan.fits);
    EXPECT_EQ(Notes(plan), (std::vector<Placed>{{48, true, M},
                                                {55, true, K},
                                                {60, false, K},
                                                {67, false, K},
                                                {72, false, K},
                                                {79, false, K}}));
    EXPECT_EQ(plan.degreeName, QStringLiteral("I"));
    EXPECT_EQ(plan.letterName, QStringLiteral("C"));

    // From 13 chords on the third is drawn, highlighted.
    EXPECT_EQ(Notes(Plan(1, 48, MemberChoice::Whole, true, 13)),
              (std::vector<Placed>{{48, true, M},
                                   {52, true, H},
                                   {55, true, K},
                                   {60, false, K},
                                   {64, false, H},
                                   {67, false, K},
                                   {72, false, K},
                                   {76, false, H},
                                   {79, false, K}}));
    // Soprano range: members from 60 to 81 only; B: the given bass alone.
    EXPECT_EQ(
        Notes(Plan(1, 48, MemberChoice::Soprano, true)),
        (std::vector<Placed>{{60, false, K}, {67, false, K}, {72, false, K}, {79, false, K}}));
    EXPECT_EQ(Notes(Plan(1, 48, MemberChoice::Bass, true)), (std::vector<Placed>{{48, true, M}}));
}

TEST_F(ChordMembersTest, BassExerciseWhereTheGivenBassDoesNotFit) {
    // V over C3: the bass falls back to the first bass candidate G2.
    const auto whole = Plan(4, 48, MemberChoice::Whole, true);
    EXPECT_FALSE(whole.fits);
    EXPECT_EQ(Notes(whole), (std::vector<Placed>{{43, true, K},
                                                 {55, true, K},
                                                 {59, true, K},
                                                 {50, true, K},
                                                 {67, false, K},
                                                 {71, false, K},
                                                 {62, false, K},
                                                 {79, false, K},
                                                 {74, false, K}}));
    EXPECT_EQ(Notes(Plan(4, 48, MemberChoice::Bass, true)),
              (std::vector<Placed>{{43, true, K}, {55, true, K}}));
    // Tenor range 48..69 from the fallback bass on.
    EXPECT_EQ(Notes(Plan(4, 48, MemberChoice::Tenor, true)),
              (std::vector<Placed>{
                  {55, true, K}, {59, true, K}, {50, true, K}, {67, true, K}, {62, true, K}}));
}

TEST_F(ChordMembersTest, SopranoExercise) {
    // I under the given E5: nothing at or above the soprano; the bass is the first candidate.
    const auto fits = Plan(1, 76, MemberChoice::Whole, false, 22);
    EXPECT_TRUE(fits.fits);
    EXPECT_EQ(Notes(fits), (std::vector<Placed>{{76, false, M},
                                                {48, true, K},
                                                {52, true, H},
                                                {55, true, K},
                                                {60, false, K},
                                                {64, false, H},
                                                {67, false, K},
                                                {72, false, K}}));
    // A fitting soprano shows itself alone in S.
    EXPECT_EQ(Notes(Plan(1, 76, MemberChoice::Soprano, false)),
              (std::vector<Placed>{{76, false, M}}));
    // Alto range 55..74 below the soprano.
    EXPECT_EQ(
        Notes(Plan(1, 76, MemberChoice::Alto, false)),
        (std::vector<Placed>{{55, false, K}, {60, false, K}, {67, false, K}, {72, false, K}}));

    // F5 is no tone of I: the bound becomes 81 and S offers the whole soprano range.
    const auto misfit = Plan(1, 77, MemberChoice::Whole, false);
    EXPECT_FALSE(misfit.fits);
    EXPECT_EQ(Notes(misfit), (std::vector<Placed>{{48, true, K},
                                                  {55, true, K},
                                                  {60, false, K},
                                                  {67, false, K},
                                                  {72, false, K},
                                                  {79, false, K}}));
    EXPECT_EQ(
        Notes(Plan(1, 77, MemberChoice::Soprano, false)),
        (std::vector<Placed>{{60, false, K}, {67, false, K}, {72, false, K}, {79, false, K}}));
    EXPECT_EQ(Notes(Plan(1, 77, MemberChoice::Bass, false)),
              (std::vector<Placed>{{48, true, K}, {60, true, K}}));
}

// The ninth of V9 (A) appears only more than an octave above the bass.
TEST_F(ChordMembersTest, NinthOnlyAboveAnOctave) {
    auto hasPitch = [](const ChordMemberPlan& plan, int p) {
        return std::any_of(plan.notes.begin(), plan.notes.end(),
                           [&](const ChordMemberNote& n) { return n.pitch == p; });
    };
    const auto overG2 = Plan(19, 43, MemberChoice::Whole, true);
    ASSERT_TRUE(overG2.fits);
    EXPECT_TRUE(hasPitch(overG2, 57));  // 14 semitones above G2
    const auto overG3 = Plan(19, 55, MemberChoice::Whole, true);
    ASSERT_TRUE(overG3.fits);
    EXPECT_FALSE(hasPitch(overG3, 57));  // 2 semitones above G3
    EXPECT_TRUE(hasPitch(overG3, 69));
    EXPECT_TRUE(hasPitch(overG3, 81));
}

// In flat keys the tonic offset is negative and the candidates start an octave lower.
TEST_F(ChordMembersTest, FlatKeyCandidates) {
    // F major (k = -1): tonic offset -7, the I chord's bass candidates are F2 (41) and F3.
    const auto plan = Plan(1, 41, MemberChoice::Bass, true, 5, -1);
    EXPECT_TRUE(plan.fits);
    EXPECT_EQ(Notes(plan), (std::vector<Placed>{{41, true, M}}));
    EXPECT_FALSE(Plan(1, 29, MemberChoice::Whole, true, 5, -1).fits);
}

// The lowered members of a borrowed chord are spelled with the chord's letters (A-flat, not
// G-sharp); its other members and every member of other chords keep the placement by code.
TEST_F(ChordMembersTest, BorrowedChordMembersAreSpelledWithTheirLetters) {
    const auto plan = Plan(32, 44, MemberChoice::Whole, true);  // $VI over Ab2
    ASSERT_TRUE(plan.fits);
    int lowered = 0;
    for (const ChordMemberNote& n : plan.notes) {
        const int pc = n.pitch % 12;
        if (pc == 8) {
            EXPECT_EQ(n.spelledStep, StaffStepOfSpelling(n.pitch, 5)) << n.pitch;  // A
            ++lowered;
        } else if (pc == 3) {
            EXPECT_EQ(n.spelledStep, StaffStepOfSpelling(n.pitch, 2)) << n.pitch;  // E
            ++lowered;
        } else {
            EXPECT_EQ(n.spelledStep, -1) << n.pitch;
        }
    }
    EXPECT_GE(lowered, 3);
    for (const ChordMemberNote& n : Plan(4, 43, MemberChoice::Whole, true).notes) {
        EXPECT_EQ(n.spelledStep, -1);
    }
    EXPECT_EQ(StaffStepOfSpelling(41, 3), 0);   // F2
    EXPECT_EQ(StaffStepOfSpelling(68, 5), 16);  // A-flat 4 on the A4 step
    EXPECT_EQ(StaffStepOfSpelling(68, 4), 15);  // G-sharp 4 on the G4 step
    EXPECT_EQ(StaffStepOfSpelling(60, 6), 10);  // B-sharp 3 on the B3 step
    EXPECT_EQ(StaffStepOfSpelling(59, 0), 11);  // C-flat 4 on the C4 step
}

struct NameCase {
    int code;
    int k;
    bool minor;
    const char* name;
};

TEST_F(ChordMembersTest, LetterNamesFollowTheChordsLetters) {
    const NameCase cases[] = {
        {1009, 0, true, "E/G#"},        // first inversion of V in A minor
        {42, 0, false, "D/F#"},         // first inversion of D in C major
        {1009, 3, true, "C#/E#"},       // F# minor: the leading tone is E#, not F
        {14, -3, false, "Bb7/D"},       // V7f in Eb major
        {32, 0, false, "Ab"},           // $VI in C major
        {1005, 0, true, "F"},           // VI in A minor
        {89, 0, false, "D7-5(b9)/Ab"},  // German sixth in C major
        {1, 7, false, "C#"},           {1, -6, false, "Gb"},
        {1002, -7, true, "Bbm"},  // II of Ab minor: B-flat (the catalogue's quality)
    };
    for (const NameCase& c : cases) {
        const QString name = ChordLetterName(*s_catalogue, c.code, c.k, c.minor);
        if (c.code == 1002) {
            EXPECT_TRUE(name.startsWith(QStringLiteral("Bb"))) << name.toStdString();
            continue;
        }
        EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.code << " in " << c.k;
    }
    EXPECT_EQ(ChordLetterName(*s_catalogue, 999, 0, false), QString());
}

TEST_F(ChordMembersTest, AbsentCodeIsAnError) {
    EXPECT_THROW(Plan(999, 48, MemberChoice::Whole, true), core::ChordLookupError);
}

}  // namespace
}  // namespace quillane::editor
