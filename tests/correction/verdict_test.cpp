// SPDX-License-Identifier: GPL-3.0-or-later
// The verdict: which class of fault is reported, with which messages, and what is painted.
#include <gtest/gtest.h>

#include "core/message_table.h"
#include "correction/verdict.h"

namespace quillane::correction {
namespace {

using Elements = std::vector<int16_t>;

// One row of the table below: `name` becomes the test name. The expected message numbers and
// painted elements follow.
struct VerdictCase {
    const char* name;
    Findings findings;
    bool bassExercise;
    std::vector<int> headline, explanation, list;
    Elements redNotes, redBoxes;
};

// Sets one list of a copy of `f` through a pointer to member. Nesting fills several lists:
// `With(&A, x, With(&B, y))` sets B first, then A, on the same Findings.
Findings With(std::vector<int16_t> Findings::*list, Elements entries, Findings f = {}) {
    f.*list = std::move(entries);
    return f;
}

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, ChoosesTheMostImportantClass) {
    const VerdictCase& c = GetParam();
    const Verdict v = ChooseVerdict(c.findings, c.bassExercise);
    EXPECT_EQ(v.headline, c.headline);
    EXPECT_EQ(v.explanation, c.explanation);
    EXPECT_EQ(v.list, c.list);
    EXPECT_EQ(v.redNotes, c.redNotes);
    EXPECT_EQ(v.redBoxes, c.redBoxes);
    // Only the no-fault headline, 39 (the "Nothing" case), turns on the congratulation.
    EXPECT_EQ(v.congratulation, c.headline == std::vector<int>{39});
}

// A member fault outranks spacing: only note 5 is painted.
const Findings kMemberAndSpacing =
    With(&Findings::MemberFindings, {5}, With(&Findings::SpacingFindings, {1, 2}));
// Both lists are warnings: the verdict shows each one's list line (35, 37). It paints the union of
// notes {1,4,5,8,9,12}, with 5 and 8 once.
const Findings kFifthsAndHiddenOctaves = With(&Findings::FifthFindings, {1, 4, 5, 8},
                                              With(&Findings::HiddenOctaveFindings, {5, 8, 9, 12}));
// Bass pairs (note 1, box 1) and (note 9, box 3). With the bass given, only boxes {1,3} are
// painted. With the soprano given, notes {1,9} are painted too.
const Findings kBassAndMember =
    With(&Findings::BassFindings, {1, 1, 9, 3}, With(&Findings::MemberFindings, {1}));
// Progression outranks the member fault. The boxes 1,2,0,4,4,5 give red boxes {1,2,4,5}, with 0
// and the repeat dropped. Kind 3 brings message 66 and kind 13 message 76 (63 plus the kind). Kind
// 16 brings 79 and 80.
Findings Progression() {
    Findings f = With(&Findings::MemberFindings, {2});
    f.ProgressionFindings = {{2, 1, 2, 3}, {4, 0, 4, 16}, {5, 4, 5, 13}};
    return f;
}

// Each "X beats Y" case gives both findings and expects only X's headline, explanation and
// painting. Repeated elements are painted once, as in Spacing, where {1,2,1,2} paints {1,2}. The
// lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Order, VerdictTest,
    ::testing::Values(
        VerdictCase{"BassGiven", kBassAndMember, true, {7}, {8}, {}, {}, {1, 3}},
        VerdictCase{"SopranoGiven", kBassAndMember, false, {6}, {8}, {}, {1, 9}, {1, 3}},
        VerdictCase{"ProgressionBeatsMembers",
                    Progression(),
                    true,
                    {9, 10},
                    {66, 79, 80, 76},
                    {},
                    {},
                    {1, 2, 4, 5}},
        VerdictCase{"NonChordToneBeatsSpacing", kMemberAndSpacing, true, {11}, {12}, {}, {5}, {}},
        VerdictCase{"Range", With(&Findings::RangeFindings, {3}), true, {13}, {14}, {}, {3}, {}},
        VerdictCase{
            "ResolutionBeatsLeadingTone",
            With(&Findings::ResolutionFindings, {7}, With(&Findings::LeadingToneFindings, {2, 4})),
            true,
            {15},
            {16},
            {},
            {7},
            {}},
        VerdictCase{"LeadingTone",
                    With(&Findings::LeadingToneFindings, {2, 4}),
                    true,
                    {17},
                    {18},
                    {},
                    {2, 4},
                    {}},
        VerdictCase{"Spacing",
                    With(&Findings::SpacingFindings, {1, 2, 1, 2}),
                    true,
                    {19},
                    {20},
                    {},
                    {1, 2},
                    {}},
        VerdictCase{"OmissionBeatsWarnings",
                    With(&Findings::OmissionFindings, {1, 2, 3, 4},
                         With(&Findings::UnisonFindings, {1, 2, 5, 6})),
                    true,
                    {21},
                    {22},
                    {},
                    {1, 2, 3, 4},
                    {}},
        VerdictCase{"WarningLines",
                    kFifthsAndHiddenOctaves,
                    true,
                    {25},
                    {26, 27},
                    {35, 37},
                    {1, 4, 5, 8, 9, 12},
                    {}},
        VerdictCase{"WarningsBeatAugmented",
                    With(&Findings::SimilarUnisonFindings, {1, 2, 5, 6},
                         With(&Findings::AugmentedFindings, {3, 7})),
                    true,
                    {25},
                    {26, 27},
                    {36},
                    {1, 2, 5, 6},
                    {}},
        VerdictCase{"Augmented",
                    With(&Findings::AugmentedFindings, {3, 7}),
                    true,
                    {28},
                    {29, 30},
                    {},
                    {3, 7},
                    {}},
        VerdictCase{"DeceptiveBeatsDescent",
                    With(&Findings::DeceptiveDoublingFindings, {8},
                         With(&Findings::DescentFindings, {6, 7, 8})),
                    true,
                    {23},
                    {24},
                    {},
                    {8},
                    {}},
        VerdictCase{"Descent",
                    With(&Findings::DescentFindings, {6, 7, 8}),
                    true,
                    {110},
                    {111},
                    {},
                    {6, 7, 8},
                    {}},
        VerdictCase{"BassLeapBeatsInnerLeap",
                    With(&Findings::BassLeapFindings, {1, 5},
                         With(&Findings::InnerLeapFindings, {2, 3, 6, 7})),
                    true,
                    {107},
                    {32},
                    {},
                    {1, 5},
                    {}},
        VerdictCase{"InnerLeap",
                    With(&Findings::InnerLeapFindings, {2, 3, 6, 7}),
                    true,
                    {31},
                    {32},
                    {},
                    {2, 3, 6, 7},
                    {}},
        VerdictCase{"Nothing", Findings{}, true, {39}, {112}, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VerdictText, JoinsMessagesAsTheWindowShowsThem) {
    core::MessageTable m;
    // The first line gives the table's count. Each quoted entry then loses its four leading
    // digits, so "0009i" becomes `Text(9)` = "i".
    m.LoadFromText(
        QStringLiteral("116\r\n\"0001a\"\r\n\"0002b\"\r\n\"0003c\"\r\n\"0004d\"\r\n\"0005e\"\r\n\"0"
                       "006f\"\r\n\"0007g\""
                       "\r\n\"0008h\"\r\n\"0009i\"\r\n\"0010j\""));
    Findings f;
    // Kinds 1 and 16: the headline messages 9 and 10 are joined by "\r".
    f.ProgressionFindings = {{1, 0, 1, 1}, {3, 0, 3, 16}};
    const Verdict v = ChooseVerdict(f, true);
    EXPECT_EQ(v.HeadlineText(m), QStringLiteral("i\rj"));
    EXPECT_EQ(v.ExplanationText(m), QStringLiteral("\r") + m.Text(64) + QStringLiteral("\r") +
                                        m.Text(79) + QStringLiteral("\r\n") + m.Text(80));
    const Verdict warn = ChooseVerdict(kFifthsAndHiddenOctaves, true);
    // Warning explanations join with "\r", and the list gives one text per message.
    EXPECT_EQ(warn.ExplanationText(m), m.Text(26) + QStringLiteral("\r") + m.Text(27));
    EXPECT_EQ(warn.ListTexts(m), (QStringList{m.Text(35), m.Text(37)}));
}

}  // namespace
}  // namespace quillane::correction
