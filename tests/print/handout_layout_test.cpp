// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/handout_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillane::print {
namespace {

// One system: 4 measures of 2/2 (8 slots, the limit is 12). Two systems: 8 measures of 4/4
// (4 measures a system).
const HandoutExercise kOneSystem{4, 2, 2};
const HandoutExercise kTwoSystems{8, 4, 4};

// One parameter row: the exercise repeated count times, the options, and the expected sheet total
// and first-sheet count.
struct SheetCase {
    const char* name;
    HandoutExercise exercise;
    int count;
    StaffSize size;
    bool nameLine;
    int sheets;
    int exercisesOnFirstSheet;
};

// A sheet has 297 mm - 2 x 10 mm (1095.8 units) for exercises, 36 units less with the name
// line; an exercise takes its 30-unit title line and 224 units a system times the staff
// size's scale (1, 0.75, 0.6), and 14 units from the one before it. So one-system exercises
// go 4 (large), 5 (medium), 6 (small) to a sheet; two-system ones 2, 2, 3.
class HandoutSheets : public ::testing::TestWithParam<SheetCase> {};

// Worked example at the large size: one-system exercises take 30 + 224 = 254 units, so four need 4
// * 254 + 3 * 14 = 1058 of 1095.8 and five would need 1326. Small: 30 + 134.4 = 164.4, six need
// 1056.4.
TEST_P(HandoutSheets, FitsAsManyExercisesAsTheSheetHoldsAndCutsNone) {
    const SheetCase& c = GetParam();
    HandoutOptions options;
    options.staffSize = c.size;
    options.nameLine = c.nameLine;
    const HandoutLayout layout =
        LayOutHandout(std::vector<HandoutExercise>(c.count, c.exercise), options);
    ASSERT_EQ(layout.blocks.size(), static_cast<size_t>(c.count));
    EXPECT_EQ(layout.sheets, c.sheets);
    EXPECT_EQ(layout.ExercisesOnSheet(0), c.exercisesOnFirstSheet);
    const int systemsEach = c.exercise.measures == 4 ? 1 : 2;
    EXPECT_EQ(layout.SystemsOnSheet(0), c.exercisesOnFirstSheet * systemsEach);

    // First block's top on every sheet: below the margin, and below the name line when one is
    // printed.
    const double top = kSheetMargin + (c.nameLine ? kNameLineHeight : 0);
    int systems = 0;
    for (size_t i = 0; i < layout.blocks.size(); ++i) {
        const HandoutBlock& b = layout.blocks[i];
        systems += b.layout.Systems();
        EXPECT_EQ(b.exercise, static_cast<int>(i));
        EXPECT_DOUBLE_EQ(b.scale, ScaleOfStaffSize(c.size));
        // Whole on its sheet, below the name line, in order, not overlapping the one before.
        EXPECT_GE(b.top, top - 1e-9) << i;
        // Small tolerances absorb rounding in the sums of heights and gaps.
        EXPECT_LE(b.top + b.Height(), kSheetHeight - kSheetMargin + 1e-9) << i;
        if (i > 0 && layout.blocks[i - 1].sheet == b.sheet) {
            const HandoutBlock& before = layout.blocks[i - 1];
            EXPECT_NEAR(b.top, before.top + before.Height() + kExerciseGap, 1e-9) << i;
        } else if (i > 0) {
            EXPECT_EQ(b.sheet, layout.blocks[i - 1].sheet + 1) << i;
            EXPECT_DOUBLE_EQ(b.top, top) << i;
        }
        // The staff runs from the left margin to the right one.
        EXPECT_NEAR(b.left + b.layout.StaffLeft() * b.scale, kSheetMargin, 1e-6);
        // The right edge is allowed a whole unit, while the left edge must match to 1e-6.
        EXPECT_NEAR(b.left + b.layout.StaffRight() * b.scale, kSheetWidth - kSheetMargin, 1.0);
    }
    EXPECT_EQ(systems, c.count * systemsEach);
}

// Sheet counts follow from the per-sheet fits: twelve medium one-system exercises at five a sheet
// make 5 + 5 + 2, three sheets; twelve small two-system ones at three a sheet make four; the name
// line's 36 units leave each fit unchanged (1046 and 924.4 are both under 1059.8).
INSTANTIATE_TEST_SUITE_P(
    CountsAndSizes, HandoutSheets,
    ::testing::Values(
        SheetCase{"one_large", kOneSystem, 1, StaffSize::Large, false, 1, 1},
        SheetCase{"one_medium", kOneSystem, 1, StaffSize::Medium, false, 1, 1},
        SheetCase{"one_small", kOneSystem, 1, StaffSize::Small, false, 1, 1},
        SheetCase{"four_large", kOneSystem, 4, StaffSize::Large, false, 1, 4},
        SheetCase{"four_medium", kOneSystem, 4, StaffSize::Medium, false, 1, 4},
        SheetCase{"four_small", kOneSystem, 4, StaffSize::Small, false, 1, 4},
        SheetCase{"twelve_large", kOneSystem, 12, StaffSize::Large, false, 3, 4},
        SheetCase{"twelve_medium", kOneSystem, 12, StaffSize::Medium, false, 3, 5},
        SheetCase{"twelve_small", kOneSystem, 12, StaffSize::Small, false, 2, 6},
        SheetCase{"one_long_large", kTwoSystems, 1, StaffSize::Large, false, 1, 1},
        SheetCase{"four_long_large", kTwoSystems, 4, StaffSize::Large, false, 2, 2},
        SheetCase{"four_long_medium", kTwoSystems, 4, StaffSize::Medium, false, 2, 2},
        SheetCase{"four_long_small", kTwoSystems, 4, StaffSize::Small, false, 2, 3},
        SheetCase{"twelve_long_large", kTwoSystems, 12, StaffSize::Large, false, 6, 2},
        SheetCase{"twelve_long_medium", kTwoSystems, 12, StaffSize::Medium, false, 6, 2},
        SheetCase{"twelve_long_small", kTwoSystems, 12, StaffSize::Small, false, 4, 3},
        SheetCase{"twelve_medium_name_line", kOneSystem, 12, StaffSize::Medium, true, 3, 5},
        SheetCase{"twelve_long_small_name_line", kTwoSystems, 12, StaffSize::Small, true, 4, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The tall exercise is shrunk until its bottom meets the bottom margin on its own sheet, while the
// exercises around it keep the full scale on their own sheets.
TEST(HandoutLayout, AnExerciseTallerThanASheetIsDrawnSmallerOnASheetOfItsOwn) {
    // 40 measures of 4/4: ten systems, 2240 units at the large size, more than a sheet.
    const std::vector<HandoutExercise> exercises{kOneSystem, {40, 4, 4}, kOneSystem};
    HandoutOptions options;
    options.staffSize = StaffSize::Large;
    const HandoutLayout layout = LayOutHandout(exercises, options);
    ASSERT_EQ(layout.blocks.size(), 3U);
    EXPECT_EQ(layout.sheets, 3);
    const HandoutBlock& tall = layout.blocks[1];
    EXPECT_EQ(tall.sheet, 1);
    EXPECT_EQ(tall.layout.Systems(), 10);
    EXPECT_LT(tall.scale, 0.5);
    EXPECT_NEAR(tall.top + tall.Height(), kSheetHeight - kSheetMargin, 1e-6);
    EXPECT_EQ(layout.blocks[2].sheet, 2);
    EXPECT_DOUBLE_EQ(layout.blocks[2].scale, 1.0);
}

TEST(HandoutLayout, NoExercisesNoSheets) {
    EXPECT_EQ(LayOutHandout({}, HandoutOptions{}).sheets, 0);
}

// First measures are numbered from 1 and grow by each system's measure count: 1, 1 + 4 = 5, 5 + 3
// = 8.
TEST(HandoutLayout, BarNumbersCountTheMeasuresOfTheSystemsBefore) {
    // 10 measures of 4/4 lay out front-loaded as 4, 3, 3.
    const PageLayout layout = LayOutPage(10, 4, 4, 809, PageVariant::Normal);
    ASSERT_EQ(layout.Systems(), 3);
    EXPECT_EQ(FirstMeasureOfSystem(layout, 0), 1);
    EXPECT_EQ(FirstMeasureOfSystem(layout, 1), 5);
    EXPECT_EQ(FirstMeasureOfSystem(layout, 2), 8);
}

// Positive keys count sharps and negative ones flats, and Minor is -1 for minor. Text is trimmed,
// line breaks become a space, and a full-width space separates it from the key; empty text leaves
// only the key and the metre.
TEST(HandoutLayout, TitlesNameTheKeyAndMetreInJapanese) {
    struct Case {
        int key;
        bool minor;
        int beats, unit;
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {0, false, 4, 4, "", "ハ長調 4分の4拍子"},
        {0, true, 3, 4, "バスに和音をつけなさい", "バスに和音をつけなさい　イ短調 4分の3拍子"},
        {-1, false, 2, 2, " two\r\nlines ", "two lines　ヘ長調 2分の2拍子"},
        {3, true, 6, 8, "", "嬰ヘ短調 8分の6拍子"},
    };
    for (const Case& c : cases) {
        document::ExerciseRecord ex;
        ex.KeySignature = static_cast<int16_t>(c.key);
        ex.Minor = c.minor ? -1 : 0;
        ex.BeatsPerMeasure = static_cast<int16_t>(c.beats);
        ex.BeatUnit = static_cast<int16_t>(c.unit);
        ex.ExerciseText = QString::fromUtf8(c.text);
        EXPECT_EQ(ExerciseTitle(ex), QString::fromUtf8(c.title)) << c.title;
    }
}

// Names match only in lower case; an unknown or empty name gives an empty result rather than a
// default size.
TEST(HandoutLayout, StaffSizesByName) {
    EXPECT_EQ(StaffSizeNamed(QStringLiteral("small")), StaffSize::Small);
    EXPECT_EQ(StaffSizeNamed(QStringLiteral("medium")), StaffSize::Medium);
    EXPECT_EQ(StaffSizeNamed(QStringLiteral("large")), StaffSize::Large);
    EXPECT_FALSE(StaffSizeNamed(QStringLiteral("Large")));
    EXPECT_FALSE(StaffSizeNamed(QString()));
    EXPECT_LT(ScaleOfStaffSize(StaffSize::Small), ScaleOfStaffSize(StaffSize::Medium));
    EXPECT_LT(ScaleOfStaffSize(StaffSize::Medium), ScaleOfStaffSize(StaffSize::Large));
}

}  // namespace
}  // namespace quillane::print
