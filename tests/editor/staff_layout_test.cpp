// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/staff_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QHash>
#include <tuple>

#include "chord_test_fakes.h"

namespace quillane::editor {
namespace {

using document::Element;
using document::Score;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Tests staff layout. DrawStaves rebuilds a score's fix symbols, canvas frames, scroll bar, key
// tables and key panel from the exercise's measures, metre and key, and refuses canvases that
// would not fit in 16 bits. The other helpers map pixels to the note area, note heads, scroll
// values, play-bar positions, counters, pointer shapes and ledger lines. SymbolsOnCanvas and
// MakeScore let tests compare symbol captions and truncated positions per canvas. The follower
// tests call Follow on one PlayBarFollower with changing ScrollView values, and FakeStatusBar
// keeps the last text per panel name.
class FakeStatusBar : public IStatusBar {
public:
    void SetPanel(const QString& panel, const QString& text) override { panels[panel] = text; }
    QHash<QString, QString> panels;
};

// One fix symbol as (caption, Left, Top).
using Placed = std::tuple<QString, int, int>;

// Left and Top are truncated to int, and the order follows Symbols.Indices().
std::vector<Placed> SymbolsOnCanvas(const Score& score, int canvas) {
    std::vector<Placed> out;
    for (int i : score.Symbols.Indices()) {
        const Element& e = *score.Symbols.Find(i);
        if (e.Canvas() == canvas) {
            out.emplace_back(e.Caption, static_cast<int>(e.Left), static_cast<int>(e.Top));
        }
    }
    return out;
}

// Minor is stored as −1 for minor and 0 for major.
Score MakeScore(int measures, int beats, int unit, int key, bool minor = false) {
    Score score;
    score.Exercise.MeasureCount = static_cast<int16_t>(measures);
    score.Exercise.BeatsPerMeasure = static_cast<int16_t>(beats);
    score.Exercise.BeatUnit = static_cast<int16_t>(unit);
    score.Exercise.KeySignature = static_cast<int16_t>(key);
    score.Exercise.Minor = minor ? -1 : 0;
    return score;
}

TEST(DrawStaves, TwoMeasuresOfFourFourInCMajor) {
    Score score = MakeScore(2, 4, 4, 0);
    // Leftovers of the previous score are unloaded.
    score.Notes.Add();
    score.Chords.Add();
    score.Keys.Rebuild(3);
    FakeStatusBar status;
    testing::FakePrompter prompter;
    // Note names and places of the previous score.
    for (const char* panel : {"2", "3", "4", "5"}) {
        status.panels[QString::fromLatin1(panel)] = QStringLiteral("F");
    }

    // Two measures of 4 give 8 slots, so each staff canvas is 50 × 8 + 155 = 555 px wide, with
    // staff lines ending 45 px earlier at 510.
    const auto layout = DrawStaves(score, {400, 300, 2}, &status, &prompter);
    ASSERT_TRUE(layout.has_value());
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(score.Notes.Size(), 0);
    EXPECT_EQ(score.Chords.Size(), 0);

    for (int canvas : {0, 1}) {
        const CanvasFrame& frame = layout->canvases[static_cast<size_t>(canvas)];
        EXPECT_EQ(frame.width, 555);
        EXPECT_EQ(frame.staffRight, 510);
        EXPECT_TRUE(frame.braceVisible);
        // Vertical lines: 30 at the staff start, 310 at the bar line four slots in (110 + 4 × 50),
        // then the pair 510 and 507 at the end.
        EXPECT_THAT(frame.verticalLines, ElementsAre(30, 310, 510, 507));
        ASSERT_EQ(frame.measureNumbers.size(), 1U);
        EXPECT_EQ(frame.measureNumbers[0].text, QStringLiteral("2"));
        EXPECT_EQ(frame.measureNumbers[0].left, 304);
        EXPECT_EQ(frame.measureNumbers[0].top, 58);
        // With no key signature the time signature sits at Left 52. The upper digit's tops are 45
        // and 133 on the two staves, and the lower digit's are 60 and 148.
        EXPECT_THAT(SymbolsOnCanvas(score, canvas),
                    ElementsAre(Placed{"$", 30, 59}, Placed{"?", 30, 139}, Placed{"4", 52, 45},
                                Placed{"4", 52, 133}, Placed{"4", 52, 60}, Placed{"4", 52, 148}));
    }
    // Canvas 2 is narrower, 173 px with the staff ending at 160. It gets only the start line and
    // the first two symbols: no time signature and no measure numbers.
    const CanvasFrame& members = layout->canvases[2];
    EXPECT_EQ(members.width, 173);
    EXPECT_EQ(members.staffRight, 160);
    EXPECT_THAT(members.verticalLines, ElementsAre(30));
    EXPECT_THAT(members.measureNumbers, IsEmpty());
    EXPECT_THAT(SymbolsOnCanvas(score, 2), ElementsAre(Placed{"$", 30, 59}, Placed{"?", 30, 139}));

    for (int i : score.Symbols.Indices()) {
        EXPECT_TRUE(score.Symbols.Find(i)->IsFix());
        EXPECT_TRUE(score.Symbols.Find(i)->IsVisible());
    }
    EXPECT_TRUE(layout->chordOpenLinkVisible);
    EXPECT_TRUE(layout->scrollBar.visible);
    EXPECT_EQ(layout->scrollBar.value, 0);
    // Panel "Key" gets the key name in language 2, and panels 2–5 from the previous score are
    // emptied.
    EXPECT_EQ(status.panels.value(QStringLiteral("Key")), QStringLiteral("ハ長調 :"));
    for (const char* panel : {"2", "3", "4", "5"}) {
        EXPECT_EQ(status.panels.value(QString::fromLatin1(panel)), QString()) << panel;
    }
    EXPECT_EQ(score.Keys.k, 0);
    EXPECT_THAT(score.Keys.KeyAlteredPitches, IsEmpty());
    // The first eight scale entries rise by 2, 2, 2, 1, 2, 2, 1.
    EXPECT_THAT(std::vector<int16_t>(score.Keys.KeyScale.begin(), score.Keys.KeyScale.begin() + 8),
                ElementsAre(41, 43, 45, 47, 48, 50, 52, 53));
}

// Per-key expectation: the key-signature symbols on canvas 0, the time signature's Left and the
// leading entries of KeyAlteredPitches.
struct KeyCase {
    const char* name;
    int key;
    std::vector<Placed> keySignature;  // on canvas 0, in creation order
    int timeLeft;
    std::vector<int16_t> alteredStart;
};

class DrawStavesKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DrawStavesKeys, PlacesKeySignatureAndTimeSignatureAndRebuildsKeyTables) {
    const KeyCase& c = GetParam();
    Score score = MakeScore(2, 3, 4, c.key);
    const auto layout = DrawStaves(score, {400, 1000, 1}, nullptr, nullptr);
    ASSERT_TRUE(layout.has_value());

    // expected follows creation order: the two opening symbols, the key signature, then the time
    // signature. Canvas 2 must match it without the time signature.
    std::vector<Placed> expected{{"$", 30, 59}, {"?", 30, 139}};
    expected.insert(expected.end(), c.keySignature.begin(), c.keySignature.end());
    std::vector<Placed> members = expected;
    for (int top : {45, 133}) {
        expected.emplace_back("3", c.timeLeft, top);
    }
    for (int top : {60, 148}) {
        expected.emplace_back("4", c.timeLeft, top);
    }
    EXPECT_THAT(SymbolsOnCanvas(score, 0), ElementsAreArray(expected));
    EXPECT_THAT(SymbolsOnCanvas(score, 2), ElementsAreArray(members));

    EXPECT_EQ(score.Keys.k, c.key);
    // KeyScale must equal core::KeyScale for the key; only a prefix of KeyAlteredPitches is
    // compared.
    EXPECT_EQ(score.Keys.KeyScale, core::KeyScale(c.key));
    ASSERT_GE(score.Keys.KeyAlteredPitches.size(), c.alteredStart.size());
    EXPECT_TRUE(std::equal(c.alteredStart.begin(), c.alteredStart.end(),
                           score.Keys.KeyAlteredPitches.begin()));
}

// Each accidental moves the time signature 6 px right of 52, so two sharps give 64 and three flats
// give 70. The bass copy of each accidental sits 96 px below the treble one.
INSTANTIATE_TEST_SUITE_P(
    Keys, DrawStavesKeys,
    ::testing::Values(
        // D major: F# on the top line (centre 69 / 165), C# in the third space.
        KeyCase{"DMajor",
                2,
                {{"#", 47, 35}, {"#", 47, 131}, {"#", 53, 47}, {"#", 53, 143}},
                64,
                {42, 49, 54}},
        // E flat major: B, E, A.
        KeyCase{"EFlatMajor",
                -3,
                {{"b", 45, 52},
                 {"b", 45, 148},
                 {"b", 51, 40},
                 {"b", 51, 136},
                 {"b", 57, 56},
                 {"b", 57, 152}},
                70,
                {44, 46, 51}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(DrawStaves, WithoutMeasuresDrawsOnlyStaffLines) {
    Score score = MakeScore(0, 4, 4, 2);
    FakeStatusBar status;
    const auto layout = DrawStaves(score, {700, 700, 2}, &status, nullptr);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(score.Symbols.Size(), 0);
    // With zero measures every canvas, the members canvas included, loses its furniture, brace,
    // vertical lines and measure numbers.
    for (const CanvasFrame& frame : layout->canvases) {
        EXPECT_FALSE(frame.furniture);
        EXPECT_FALSE(frame.braceVisible);
        EXPECT_THAT(frame.verticalLines, IsEmpty());
        EXPECT_THAT(frame.measureNumbers, IsEmpty());
    }
    // The main canvas keeps its width; the staff lines fill it up to 45 px from the end.
    EXPECT_EQ(layout->canvases[0].width, 700);
    EXPECT_EQ(layout->canvases[0].staffRight, 655);
    EXPECT_FALSE(layout->scrollBar.visible);
    EXPECT_FALSE(layout->chordOpenLinkVisible);
    EXPECT_FALSE(status.panels.contains(QStringLiteral("Key")));
    EXPECT_EQ(score.Keys.k, 2);  // key tables follow the key even without measures
}

TEST(DrawStaves, KeyPanelNamesTheKeyInTheChosenLanguage) {
    // The third DrawStaves setting picks the language of the key name; A minor comes out as "a :"
    // for 0, "Am :" for 1 and in Japanese for 2.
    for (const auto& [language, expected] :
         std::vector<std::pair<int, QString>>{{0, "a :"}, {1, "Am :"}, {2, "イ短調 :"}}) {
        Score score = MakeScore(1, 4, 4, 0, true);
        FakeStatusBar status;
        ASSERT_TRUE(DrawStaves(score, {400, 400, language}, &status, nullptr).has_value());
        EXPECT_EQ(status.panels.value(QStringLiteral("Key")), expected) << language;
    }
}

TEST(DrawStaves, ScoreTooLongForThePixelRangeIsRefusedUntouched) {
    // 100 × 7 = 700 slots would need a canvas of 50 × 700 + 155 = 35155 px. DrawStaves shows one
    // message and changes nothing: the note stays, no symbol is made, and the key tables keep −2.
    Score score = MakeScore(100, 7, 4, 1);  // staff 35080 px
    const int note = score.Notes.Add();
    score.Keys.Rebuild(-2);
    testing::FakePrompter prompter;
    EXPECT_FALSE(DrawStaves(score, {400, 400, 2}, nullptr, &prompter).has_value());
    ASSERT_EQ(prompter.boxes.size(), 1U);
    EXPECT_FALSE(prompter.boxes[0].text.isEmpty());
    EXPECT_TRUE(score.Notes.Exists(note));
    EXPECT_EQ(score.Symbols.Size(), 0);
    EXPECT_EQ(score.Keys.k, -2);

    // The canvas width 50 * slots + 155 must stay within 16 bits: 652 slots fit, 653 do not.
    Score tooWide = MakeScore(653, 1, 4, 0);
    EXPECT_FALSE(DrawStaves(tooWide, {400, 400, 2}, nullptr, &prompter).has_value());
    Score widest = MakeScore(652, 1, 4, 0);
    const auto layout = DrawStaves(widest, {400, 400, 2}, nullptr, &prompter);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->canvases[0].width, 32755);
    EXPECT_EQ(prompter.boxes.size(), 2U);
}

TEST(NoteArea, BoundsAreExclusive) {
    struct Case {
        double x, y;
        bool inside;
    };
    // With 2 measures of 4 beats, the area lies strictly between x 110 and 510 (110 + 8 × 50) and
    // between y 54 and 198; the edges themselves are outside. With zero measures no point is
    // inside.
    for (const Case& c : std::vector<Case>{{111, 100, true},
                                           {110, 100, false},
                                           {509.9, 100, true},
                                           {510, 100, false},
                                           {200, 54, false},
                                           {200, 54.1, true},
                                           {200, 198, false},
                                           {200, 197.9, true}}) {
        EXPECT_EQ(InNoteArea(c.x, c.y, 2, 4), c.inside) << c.x << "," << c.y;
    }
    EXPECT_FALSE(InNoteArea(150, 100, 0, 4));
}

TEST(NoteHead, HotSpotIsTenByElevenAroundTheHead) {
    Element note = document::NoteTemplate();
    note.Left = 120;
    note.Top = 100;
    struct Case {
        double x, y;
        bool hit;
    };
    // With the note at Left 120 and Top 100, the head spans x 124.5–134.5 and y 127–138, both ends
    // excluded: 10 px wide and 11 px tall.
    for (const Case& c : std::vector<Case>{{129.5, 134, true},
                                           {124.5, 134, false},
                                           {124.6, 134, true},
                                           {134.4, 134, true},
                                           {134.5, 134, false},
                                           {129.5, 127, false},
                                           {129.5, 127.1, true},
                                           {129.5, 137.9, true},
                                           {129.5, 138, false}}) {
        EXPECT_EQ(HitNoteHead(note, c.x, c.y), c.hit) << c.x << "," << c.y;
    }
}

TEST(Scrolling, ScrollBarParametersAndCanvasLeft) {
    // The range is 0–100, and the large change 54 is 300 / 555 × 100 = 54.05 truncated. A 5-px
    // viewport gives 0.9, which comes out as 0 from DrawStaves and 1 from a resize.
    const ScrollBarState shown = ScrollBarForStaves(300, 555);
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.minimum, 0);
    EXPECT_EQ(shown.maximum, 100);
    EXPECT_EQ(shown.largeChange, 54);
    EXPECT_EQ(shown.smallChange, 11);
    EXPECT_EQ(shown.value, 0);
    EXPECT_FALSE(ScrollBarForStaves(555, 555).visible);
    EXPECT_FALSE(ScrollBarForResize(555, 555).visible);
    // A very narrow viewport: DrawStaves gives a large change of 0, a resize at least 1.
    EXPECT_EQ(ScrollBarForStaves(5, 555).largeChange, 0);
    EXPECT_EQ(ScrollBarForResize(5, 555).largeChange, 1);

    // The canvas Left is −(value / 100) × (canvas − viewport), rounded. Value 50 with 400 px of
    // overflow gives −200, and 33 × 151 / 100 = 49.83 rounds to −50.
    EXPECT_EQ(CanvasLeftOfScroll(50, 400, 800), -200);
    EXPECT_EQ(CanvasLeftOfScroll(0, 400, 800), 0);
    EXPECT_EQ(CanvasLeftOfScroll(100, 400, 800), -400);
    EXPECT_EQ(CanvasLeftOfScroll(33, 100, 251), -50);  // -49.83
}

TEST(Scrolling, FormResizeLeavesRoomForTheOpenChordMemberWindow) {
    // The panel height 266 is 249 + 17, and the large change is 800 / 1055 × 100 = 75.8, giving
    // 75. With the member window open, the viewport loses 173 px, the members canvas width above:
    // 700 − 173 = 527, which is narrower than 555, so the bar shows.
    const ResizeLayout closed = FormResize({800, false, 249, 17, 1055});
    EXPECT_EQ(closed.panelWidth, 800);
    EXPECT_EQ(closed.panelHeight, 266);
    EXPECT_EQ(closed.viewportWidth, 800);
    EXPECT_EQ(closed.indicatorWidth, 800);
    EXPECT_TRUE(closed.scrollBar.visible);
    EXPECT_EQ(closed.scrollBar.largeChange, 75);

    const ResizeLayout open = FormResize({700, true, 249, 17, 555});
    EXPECT_EQ(open.viewportWidth, 527);
    EXPECT_TRUE(open.scrollBar.visible);
    EXPECT_FALSE(FormResize({800, false, 249, 17, 555}).scrollBar.visible);
}

TEST(Scrolling, ContinuousScrollingStopsAtTheEnd) {
    // Direction 0 steps down by one and stops at 0. Direction 1 steps up and stops at 100, so 99
    // still moves to 100.
    EXPECT_TRUE(ContinuousScrollTick(0, 0).stop);
    EXPECT_EQ(ContinuousScrollTick(0, 5).value, 4);
    EXPECT_TRUE(ContinuousScrollTick(1, 100).stop);
    const ScrollTick last = ContinuousScrollTick(1, 99);
    EXPECT_FALSE(last.stop);
    EXPECT_EQ(last.value, 100);
}

TEST(PlayBar, XRoundsHalvesToEven) {
    // The bar sits at 80 + 50 × slot + 6.25 × phase, with exact halves rounded to even: 142.5
    // becomes 142 and 167.5 becomes 168.
    EXPECT_EQ(PlayBarX(0, 0), 80);
    EXPECT_EQ(PlayBarX(1, 1), 136);  // 136.25
    EXPECT_EQ(PlayBarX(1, 2), 142);  // 142.5
    EXPECT_EQ(PlayBarX(1, 3), 149);  // 148.75
    EXPECT_EQ(PlayBarX(1, 6), 168);  // 167.5
    EXPECT_EQ(PlayBarX(8, 7), 524);  // 523.75
}

TEST(PlayBar, CountersTruncateTowardZero) {
    struct Case {
        int slot, phase, beats;
        IndicatorCounters expected;
    };
    // The results fit measure = (slot − 1) / beats + 1 and beat = (slot − 1) % beats + 1 with
    // truncation toward zero. Slot 0 gives −1 / 4 = 0 and −1 % 4 = −1, hence measure 1, beat 0;
    // slot 5 in 4/4 gives measure 2, beat 1. The phase passes through.
    for (const Case& c : std::vector<Case>{{0, 0, 4, {1, 0, 0}},
                                           {1, 0, 4, {1, 1, 0}},
                                           {4, 7, 4, {1, 4, 7}},
                                           {5, 3, 4, {2, 1, 3}},
                                           {7, 2, 3, {3, 1, 2}}}) {
        const IndicatorCounters got = CalcIndicatorCounters(c.slot, c.phase, c.beats);
        EXPECT_EQ(got.measure, c.expected.measure) << c.slot;
        EXPECT_EQ(got.beat, c.expected.beat) << c.slot;
        EXPECT_EQ(got.phase, c.expected.phase) << c.slot;
    }
}

TEST(PlayBar, CalcIndicatorPlacesTheBarUnlessADragIsUnderWay) {
    PlayBarFollower follower;
    // The view's scroll bar is hidden, so a placed bar gets no scroll value.
    const ScrollView view{false, 0, 0, 555, 800};
    // With the fourth flag false, only the counters are computed (beat 3) and the bar is not
    // moved. With it true, the bar is placed at 80 + 150 + 6.25 × 4 = 255.
    const PlayBarUpdate dragging = CalcIndicator(3, 4, 4, false, view, follower);
    EXPECT_FALSE(dragging.placed);
    EXPECT_EQ(dragging.counters.beat, 3);
    const PlayBarUpdate placed = CalcIndicator(3, 4, 4, true, view, follower);
    EXPECT_TRUE(placed.placed);
    EXPECT_EQ(placed.x, 255);
    EXPECT_FALSE(placed.scrollValue.has_value());
}

TEST(PlayBar, FollowerPagesRightAtTheRightEdgeAndLeftAtTheLeftEdge) {
    PlayBarFollower follower;
    // Canvas 1055 px in a 500 px viewport, at the start.
    ScrollView view{true, 0, 0, 1055, 500};
    // Between beats and away from the edges nothing happens.
    EXPECT_FALSE(follower.Follow(PlayBarX(6, 4), 6, 4, view).has_value());
    EXPECT_FALSE(follower.Follow(PlayBarX(6, 0), 6, 0, view).has_value());
    // Slot 7 is the right edge (round(0 + 500 - 110) div 50): 100 / (1055/500 - 1) - 5 = 85.09.
    EXPECT_EQ(follower.Follow(PlayBarX(7, 0), 7, 0, view), 85);
    // LastX keeps the x of the latest Follow call, 80 + 7 × 50 = 430.
    EXPECT_EQ(follower.LastX(), 430);

    // Near the end the value is capped at 100.
    view = {true, 72, -400, 1055, 500};
    EXPECT_EQ(follower.Follow(PlayBarX(15, 0), 15, 0, view), 100);
    // At value 100 the bar may reach the edge without paging.
    view.value = 100;
    EXPECT_FALSE(follower.Follow(PlayBarX(16, 0), 16, 0, view).has_value());

    // Rewound to the left edge (slot 7 = round(472 - 110) div 50): one page back, 85 - 50.
    view = {true, 85, -472, 1055, 500};
    EXPECT_EQ(follower.Follow(PlayBarX(7, 0), 7, 0, view), 35);
    // Standing still at the left edge close to the start returns to 0.
    view.value = 52;
    EXPECT_EQ(follower.Follow(PlayBarX(7, 0), 7, 0, view), 0);
    // A hidden scroll bar never pages.
    view.scrollBarVisible = false;
    EXPECT_FALSE(follower.Follow(PlayBarX(7, 0), 7, 0, view).has_value());
}

TEST(PlayBar, FollowerGoesToTheEndWhenNoScoreIsLeftToTheRight) {
    // Value 99 of a 10 px scroll range already shows the last pixel (Left rounds to -10).
    PlayBarFollower follower;
    // 99 × 10 / 100 = 9.9 rounds to 10, so slot 8 pages straight to the end value.
    const ScrollView view{true, 99, CanvasLeftOfScroll(99, 500, 510), 510, 500};
    ASSERT_EQ(view.canvasLeft, -10);
    EXPECT_EQ(follower.Follow(PlayBarX(8, 0), 8, 0, view), 100);
}

class PointerNote : public ::testing::Test {
protected:
    // D major, 2 measures of 3. DrawStaves must succeed so the key-2 tables and fix symbols exist
    // before any pointer lookup.
    void SetUp() override {
        score = MakeScore(2, 3, 4, 2);  // D major
        ASSERT_TRUE(DrawStaves(score, {400, 400, 2}, nullptr, nullptr).has_value());
    }
    Score score;
};

TEST_F(PointerNote, NamesTheStepAndPositionUnderThePointer) {
    // y 70 is the top line (F#5 in D major), y 94 the G line; x 260 is measure 2 beat 1.
    auto f = ShowPointerNote(score, 260, 70, EditMode::Input, true, false, 30);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->panel4, QStringLiteral("F#"));
    EXPECT_EQ(f->panel5, QStringLiteral("2/1"));
    EXPECT_TRUE(f->panelVisible);
    EXPECT_EQ(f->panelCaption, QStringLiteral("F#"));
    EXPECT_DOUBLE_EQ(f->panelLeft, 300);
    EXPECT_DOUBLE_EQ(f->panelTop, 70);

    f = ShowPointerNote(score, 215, 94, EditMode::Input, true, false, 30);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->panel4, QStringLiteral("G"));
    EXPECT_EQ(f->panel5, QStringLiteral("1/3"));
}

TEST_F(PointerNote, PanelShowsOnlyWithTheOptionInInputModeOrWhileDragging) {
    struct Case {
        EditMode mode;
        bool option, drag, visible;
    };
    for (const Case& c : std::vector<Case>{{EditMode::Input, true, false, true},
                                           {EditMode::Edit, true, false, false},
                                           {EditMode::Edit, true, true, true},
                                           {EditMode::Input, false, false, false}}) {
        // The panel shows only with the option set and either input mode or a drag, while status
        // panel 4 is filled in every case.
        const auto f = ShowPointerNote(score, 150, 120, c.mode, c.option, c.drag, 30);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->panelVisible, c.visible) << static_cast<int>(c.mode) << c.option << c.drag;
        EXPECT_EQ(f->panelCaption.isEmpty(), !c.visible);
        EXPECT_FALSE(f->panel4.isEmpty());  // the status panels are filled in every case
    }
}

TEST_F(PointerNote, OutsideTheAreaClearsAndWithoutMeasuresOrInPlayModeNothingChanges) {
    // x 110 is the area's excluded left edge, so every field comes back empty. Play mode and a
    // score without measures return no result at all.
    const auto outside = ShowPointerNote(score, 110, 120, EditMode::Input, true, false, 30);
    ASSERT_TRUE(outside.has_value());
    EXPECT_FALSE(outside->panelVisible);
    EXPECT_TRUE(outside->panelCaption.isEmpty());
    EXPECT_TRUE(outside->panel4.isEmpty());
    EXPECT_TRUE(outside->panel5.isEmpty());

    EXPECT_FALSE(ShowPointerNote(score, 150, 120, EditMode::Play, true, false, 30).has_value());
    Score empty = MakeScore(0, 4, 4, 0);
    EXPECT_FALSE(ShowPointerNote(empty, 150, 120, EditMode::Input, true, false, 30).has_value());
}

TEST(PointerShapes, CanvasRule) {
    // Inside the note area, input mode shows the note cursor and edit mode leaves the pointer
    // alone. Outside it, the third argument chooses NoDrop over Arrow.
    EXPECT_EQ(CanvasPointerShape(true, EditMode::Input, false), PointerShape::NoteCursor);
    EXPECT_EQ(CanvasPointerShape(true, EditMode::Edit, false), PointerShape::Unchanged);
    EXPECT_EQ(CanvasPointerShape(false, EditMode::Input, true), PointerShape::NoDrop);
    EXPECT_EQ(CanvasPointerShape(false, EditMode::Input, false), PointerShape::Arrow);
}

TEST(LedgerLines, PositionsByRawStep) {
    // Lines are 8 px apart. Below the staff join they are listed from 150 upwards and above it
    // from 110 downwards; step 32 gets one at 62, and steps 10, 21 and 31 get none.
    const std::vector<std::pair<int, std::vector<int>>> cases{
        {10, {}}, {11, {150}}, {16, {150, 142, 134}}, {17, {110, 118}}, {20, {110}}, {21, {}},
        {31, {}}, {32, {62}},
    };
    for (const auto& [step, ys] : cases) {
        EXPECT_EQ(LedgerLineYs(step), ys) << step;
    }
}

}  // namespace
}  // namespace quillane::editor
