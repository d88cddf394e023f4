// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/page_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillane::print {
namespace {

using document::Element;

// One parameter row: the metre and measure count given to LayOutPage at an 809-pixel viewport,
// with the slot limit, measures per system and picture height it must produce.
struct LayoutCase {
    const char* name;
    int measures, beats, unit;
    int slotLimit;
    // Measures in each system, first system first; the rows give the remainder to the earliest
    // systems, e.g. ten 4/4 measures at four per system give 4, 3 and 3, and eight 3/4 measures
    // give 4 and 4 rather than 5 and 3.
    std::vector<int> measuresOf;
    // Grows by 220 per system from a base of 30: one system 250, two 470, three 690, none 30.
    int pictureHeight;
};

class PageLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PageLayoutCases, BreaksMeasuresIntoFrontLoadedSystems) {
    const LayoutCase& c = GetParam();
    const PageLayout layout = LayOutPage(c.measures, c.beats, c.unit, 809, PageVariant::Normal);
    EXPECT_EQ(layout.slotLimit, c.slotLimit);
    EXPECT_EQ(layout.measuresOf, c.measuresOf);
    EXPECT_EQ(layout.pictureHeight, c.pictureHeight);
    EXPECT_EQ(layout.pictureWidth, 809);
    // Each system's slots times its own slot width, plus the 80-pixel lead-in, equals the shared
    // content width, so a system with fewer slots gets wider ones.
    for (int n = 0; n < layout.Systems(); ++n) {
        EXPECT_LE(layout.SlotsOf(n), layout.slotLimit);
        // Every system is stretched to the same staff length.
        EXPECT_DOUBLE_EQ(layout.SlotsOf(n) * layout.slotWidth[n] + 80, layout.contentWidth);
    }
}

// In these rows a measure takes one slot per beat (4/4 gives 4, 6/8 gives 6), and each case name
// becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Metres, PageLayoutCases,
    ::testing::Values(LayoutCase{"ten_of_4_4", 10, 4, 4, 16, {4, 3, 3}, 690},
                      LayoutCase{"eight_of_3_4", 8, 3, 4, 15, {4, 4}, 470},
                      LayoutCase{"eighths_6_8", 5, 6, 8, 18, {3, 2}, 470},
                      LayoutCase{"halves_3_2", 4, 3, 2, 12, {4}, 250},
                      // A measure longer than the slot limit still fills a system alone.
                      LayoutCase{"five_wholes", 3, 5, 1, 5, {1, 1, 1}, 690},
                      LayoutCase{"eight_quarter_beats", 2, 8, 4, 16, {2}, 250}),
    [](const auto& info) { return std::string(info.param.name); });

// Three 2/4 measures make six slots, yet the width is shared as if there were eight, 654 / 8 =
// 81.75; the content is 6 * 81.75 + 80 = 570.5 wide and the 30 and 45 margins make 645.5.
TEST(PageLayout, ShortScoreTakesTheSlotWidthOfEightSlots) {
    const PageLayout layout = LayOutPage(3, 2, 4, 809, PageVariant::Normal);
    ASSERT_EQ(layout.Systems(), 1);
    EXPECT_DOUBLE_EQ(layout.slotWidth[0], (809.0 - 30 - 45 - 80) / 8);
    EXPECT_DOUBLE_EQ(layout.contentWidth, 6 * layout.slotWidth[0] + 80);
    EXPECT_EQ(layout.pictureWidth, 646);  // 645.5, halves to even
}

// The trimmed page drops the title and uses a left margin of 9 instead of 30, so slot 1 of system
// 0 sits at 9 + 80 = 89 and the picture is 41 pixels narrower than the viewport.
TEST(PageLayout, TrimmedPageHasNarrowMarginsAndTheSameSlotFormula) {
    const PageLayout layout = LayOutPage(10, 4, 4, 809, PageVariant::Trimmed);
    EXPECT_FALSE(layout.margins.title);
    EXPECT_DOUBLE_EQ(layout.slotWidth[0], (809.0 - 9 - 45 - 80) / 16);
    EXPECT_EQ(layout.pictureWidth, 809 - 41);
    EXPECT_DOUBLE_EQ(layout.SlotX(0, 1), 89);
}

// 50 - 155 would give a negative slot width; the layout must still return a positive one.
TEST(PageLayout, NarrowViewportKeepsSlotsVisible) {
    const PageLayout layout = LayOutPage(10, 4, 4, 50, PageVariant::Normal);
    EXPECT_GT(layout.slotWidth[0], 0);
}

// With no measures only the 30-pixel base of the height is left, and no staff lines are drawn.
TEST(PageLayout, ScoreWithoutMeasuresHasNoSystems) {
    const PageLayout layout = LayOutPage(0, 4, 4, 809, PageVariant::Normal);
    EXPECT_EQ(layout.Systems(), 0);
    EXPECT_EQ(layout.pictureHeight, 30);
    EXPECT_TRUE(StaffLines(layout).empty());
}

// Times count from 1; 41 lies past the 40 slots of the score and maps to system 0, slot 0.
TEST(PageLayout, TimeSlotsFindTheirSystemAndSlot) {
    const PageLayout layout = LayOutPage(10, 4, 4, 809, PageVariant::Normal);  // 16, 12, 12
    const struct {
        int absTime, system, slot;
    } cases[] = {{1, 0, 1},  {16, 0, 16}, {17, 1, 1}, {28, 1, 12},
                 {29, 2, 1}, {40, 2, 12}, {41, 0, 0}};
    for (const auto& c : cases) {
        const SlotPlace place = PlaceOfTime(layout, c.absTime);
        EXPECT_EQ(place.system, c.system) << c.absTime;
        EXPECT_EQ(place.slot, c.slot) << c.absTime;
    }
    // System 1 shares the same 654 pixels among its 12 slots, and its slot 3 lies two slot widths
    // past the 30 + 80 start.
    const double w1 = (809.0 - 155) / 12;
    EXPECT_DOUBLE_EQ(layout.SlotX(1, 3), 2 * w1 + 110);
}

// Three systems of two five-line staves give 30 lines; each system is 224 pixels below the one
// before, so the last line of system 2 is at 448 + 158.
TEST(PageLayout, StaffAndBarLinesOfEverySystemWithTheClosingDoubleBar) {
    const PageLayout layout = LayOutPage(10, 4, 4, 809, PageVariant::Normal);
    const std::vector<PageLine> staff = StaffLines(layout);
    ASSERT_EQ(staff.size(), 30U);
    EXPECT_EQ(staff.front(), (PageLine{30, 102, 30 + layout.contentWidth, 102}));
    EXPECT_EQ(staff.back(), (PageLine{30, 448 + 158, 30 + layout.contentWidth, 448 + 158}));

    const std::vector<PageLine> bars = BarLines(layout);
    // Left line and one per measure in each system, plus the double bar's second line.
    ASSERT_EQ(bars.size(), 5U + 4U + 4U + 1U);
    // The left line runs from the lowest staff line at 190 up to the highest at 70.
    EXPECT_EQ(bars[0], (PageLine{30, 190, 30, 70}));
    const double w0 = (809.0 - 155) / 16;
    EXPECT_DOUBLE_EQ(bars[1].x1, 110 + 4 * w0);
    // The closing bar of system 2 stands after its 12 slots; its second line is 3 pixels to the
    // left.
    const double last = 110 + 3 * 4 * ((809.0 - 155) / 12);
    EXPECT_DOUBLE_EQ(bars[12].x1, last);
    EXPECT_EQ(bars[13], (PageLine{last - 3, 448 + 190, last - 3, 448 + 70}));
}

struct LedgerCase {
    int step;
    std::vector<double> ys;
};
class LedgerLineCases : public ::testing::TestWithParam<LedgerCase> {};

TEST_P(LedgerLineCases, FollowTheStaffStep) {
    EXPECT_EQ(LedgerLineYs(224, GetParam().step), GetParam().ys);
}

// From the system top at 224, steps 11 to 16 add lines above the lower staff at 374, 366 and 358,
// steps 17 to 20 below the upper staff at 334 and 342, and 32 and 33 one above the upper staff at
// 286; 10, 21 and 31 need none, and the count changes every two steps.
INSTANTIATE_TEST_SUITE_P(Steps, LedgerLineCases,
                         ::testing::Values(LedgerCase{10, {}}, LedgerCase{11, {374}},
                                           LedgerCase{12, {374}}, LedgerCase{14, {374, 366}},
                                           LedgerCase{16, {374, 366, 358}},
                                           LedgerCase{17, {334, 342}}, LedgerCase{18, {334, 342}},
                                           LedgerCase{20, {334}}, LedgerCase{21, {}},
                                           LedgerCase{31, {}}, LedgerCase{32, {286}},
                                           LedgerCase{33, {286}}));

// A note cell at x 100 in the system at 0 with step 12 gets one line at y 150, from 2 to 22 pixels
// right of the cell.
TEST(PageLayout, LedgerLinesCentreOnTheNoteCell) {
    const std::vector<PageLine> lines = LedgerLines(100, 0, 12);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0], (PageLine{102, 150, 122, 150}));
}

// Places the note at the canvas position of its slot plus offset, so the test can check that
// PlaceElements keeps the offset.
Element Note(int index, int slot, float offset) {
    Element e = document::NoteTemplate();
    e.Index = static_cast<int16_t>(index);
    e.AbsTime = static_cast<int16_t>(slot);
    e.Left = document::NoteLeftOfSlot(slot) + offset;
    e.Top = 100;
    return e;
}

TEST(PageLayout, ElementsKeepTheirOffsetsAndEmptyChordBoxesAreLeftOut) {
    const PageLayout layout = LayOutPage(10, 4, 4, 809, PageVariant::Normal);
    std::vector<Element> collection;
    collection.push_back(Note(3, 18, 4));  // system 1, slot 2, 4 px right of its place
    Element sharp = document::SymbolTemplate();
    sharp.LabelType = document::kScoreSymbol;
    sharp.Caption = QStringLiteral("#");
    // The Tag ties the sharp to the note with Index 3; the orphan copy points at 9, which no note
    // has.
    sharp.Tag = QStringLiteral("3");
    sharp.AbsTime = 18;
    sharp.Left = collection[0].Left - 10;
    collection.push_back(sharp);
    Element orphan = sharp;
    orphan.Tag = QStringLiteral("9");
    collection.push_back(orphan);
    Element named = document::ChordBoxTemplate();
    named.Caption = QStringLiteral("V7");
    named.AbsTime = 2;
    named.Left = document::ChordBoxLeftOfSlot(2);
    collection.push_back(named);
    Element empty = named;
    // This chord box keeps the caption "Click", which is the empty box the test expects to be left
    // out.
    empty.Caption = QStringLiteral("Click");
    collection.push_back(empty);

    const PageElements page = PlaceElements(layout, collection);
    ASSERT_EQ(page.notes.size(), 1U);
    const PlacedElement& note = page.notes[0];
    EXPECT_EQ(note.system, 1);
    // Slot 18 is slot 2 of system 1 because system 0 holds 16; the note lands 10 pixels right of
    // that slot's x plus its own 4, and one system (224) lower.
    EXPECT_DOUBLE_EQ(collection[0].Left + note.dx, layout.SlotX(1, 2) + 10 + 4);
    EXPECT_DOUBLE_EQ(note.dy, 224);
    ASSERT_EQ(page.symbols.size(), 1U);  // the orphan accidental has no note
    EXPECT_EQ(page.symbols[0].element, &collection[1]);
    EXPECT_DOUBLE_EQ(page.symbols[0].dx, note.dx);
    ASSERT_EQ(page.chordNames.size(), 1U);
    EXPECT_EQ(page.chordNames[0].element->Caption, QStringLiteral("V7"));
    // A chord box is placed 15 pixels right of its slot's x.
    EXPECT_DOUBLE_EQ(named.Left + page.chordNames[0].dx, layout.SlotX(0, 2) + 15);
}

TEST(PageLayout, FurnitureOnEverySystemTimeSignatureOnTheFirst) {
    const PageLayout layout = LayOutPage(10, 4, 4, 809, PageVariant::Trimmed);
    // With -3 and a 4/4 metre every system gets 2 clefs and 6 key-signature elements, and only
    // system 0 adds the 4 time-signature elements.
    const auto first = SystemFurniture(layout, 0, -3, 4, 4);
    const auto second = SystemFurniture(layout, 1, -3, 4, 4);
    EXPECT_EQ(first.size(), 2U + 6U + 4U);
    EXPECT_EQ(second.size(), 2U + 6U);
    // The treble clef stands in its canvas cell, moved to the margin and the system.
    EXPECT_EQ(second[0].Caption, QStringLiteral("$"));
    EXPECT_FLOAT_EQ(second[0].Left, 9);
    EXPECT_FLOAT_EQ(second[0].Top, 224 + 59);
    // Third flat (A) on the treble staff.
    EXPECT_FLOAT_EQ(first[6].Top, 40 + 4 * ((4 * 3 - 1) % 7));
    for (const Element& e : first) {
        EXPECT_TRUE(e.IsFix());
    }
}

// One system of four 4/4 measures; the expected x is 30 + 42 less an amount set by the name and
// its language, with 12 more when the second argument is 2.
TEST(PageLayout, KeyNameStandsLeftOfItsLengthByLanguage) {
    const PageLayout layout = LayOutPage(4, 4, 4, 809, PageVariant::Normal);
    EXPECT_DOUBLE_EQ(KeyNameX(layout, 2, QStringLiteral("D :"), 0, false), 12 + 30 + 42 - 12);
    EXPECT_DOUBLE_EQ(KeyNameX(layout, 0, QStringLiteral("a :"), 1, true), 30 + 42 - 20);
    EXPECT_DOUBLE_EQ(KeyNameX(layout, 0, QStringLiteral("ハ長調 :"), 2, false), 30 + 42 - 40);
}

TEST(PageLayout, PreviewScrollBarsShowOnlyForALargerDrawing) {
    // The arguments are the drawing's width and height, the viewport's width and height and the
    // bar thickness; an 800 × 250 drawing fits 809 × 521, so neither bar shows.
    const PreviewScrollBars none = UpdatePreviewScrollBars(800, 250, 809, 521, 16);
    EXPECT_FALSE(none.horizontal.visible);
    EXPECT_FALSE(none.vertical.visible);

    const PreviewScrollBars both = UpdatePreviewScrollBars(1000, 690, 500, 400, 16);
    ASSERT_TRUE(both.vertical.visible);
    EXPECT_EQ(both.vertical.x, 500 - 16 - 4);
    EXPECT_EQ(both.vertical.length, 396);
    // The maximum is the overhang: 690 - 400 = 290 down and 1000 - 500 = 500 across.
    EXPECT_EQ(both.vertical.maximum, 290);
    // Integer division, then one more: 40000 / 690 gives 57, so 58, and 8000 / 690 gives 11, so
    // 12.
    EXPECT_EQ(both.vertical.largeChange, 400 * 100 / 690 + 1);
    EXPECT_EQ(both.vertical.smallChange, 400 * 20 / 690 + 1);
    ASSERT_TRUE(both.horizontal.visible);
    EXPECT_EQ(both.horizontal.y, 400 - 16 - 4);
    EXPECT_EQ(both.horizontal.length, 500 - 4 - 16);
    EXPECT_EQ(both.horizontal.maximum, 500);
    EXPECT_EQ(both.horizontal.largeChange, 50);
    EXPECT_EQ(both.horizontal.smallChange, 11);
}

TEST(PageLayout, PagedOutputBreaksBetweenSystems) {
    // Even a 100-pixel page holds one system; band 0 starts at 0 and ends no lower than band 1
    // starts.
    EXPECT_EQ(SystemsPerPage(1175), 5);
    EXPECT_EQ(SystemsPerPage(100), 1);
    EXPECT_LT(SystemBandBottom(0), SystemBandTop(1) + 1);
    EXPECT_EQ(SystemBandTop(0), 0);
}

}  // namespace
}  // namespace quillane::print
