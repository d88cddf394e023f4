// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/chord_boxes.h"

#include <gtest/gtest.h>

#include "chord_test_fakes.h"
#include "document/coordinates.h"
#include "editor/chord_tree.h"

namespace quillane::editor {
namespace {

using document::Element;
using testing::FakeHost;
using testing::PlacedMember;

// Records what the boxes ask the hint panel to show. Close clears the kind and counts its calls,
// so a test can see that a hint of another kind was closed before the chord hint was shown.
class FakeHintPanel : public IHintPanel {
public:
    QString ShownKind() const override { return kind; }
    void Close() override {
        kind.clear();
        ++closes;
    }
    void Show(const QString& t, const QString& k) override {
        text = t;
        kind = k;
    }
    QString kind;
    QString text;
    int closes = 0;
};

// The fixture holds one measure of four beats with BassExercise -1. One test sets it to 0, which
// makes a misfit press S instead of B.
class ChordBoxesTest : public ::testing::Test {
protected:
    // The catalogue is shared by the whole suite. The count check stops every test if the shipped
    // catalogue does not hold the expected 178 chords.
    static void SetUpTestSuite() {
        s_catalogue = &testing::ShippedCatalogue();
        ASSERT_EQ(s_catalogue->Count(), 178);
    }

    void SetUp() override {
        m_score.Exercise.MeasureCount = 1;
        m_score.Exercise.BeatsPerMeasure = 4;
        m_score.Exercise.BassExercise = -1;
        m_score.Exercise.ValidChordCount = 5;
        m_score.Keys.Rebuild(0);
        // Adds four empty boxes at slots 1 to 4. The tests rely on box index equalling slot
        // number, for example FindChordBox(3) returning 3.
        for (int slot = 1; slot <= 4; ++slot) {
            const int i = m_score.Chords.Add();
            Element& box = *m_score.Chords.Find(i);
            box.Left = document::ChordBoxLeftOfSlot(slot);
            box.Caption = QStringLiteral("Click");
        }
        m_host.score = &m_score;
        // Records each open or close request and sets Window().open itself, so later selections
        // see the window in the state that was asked for.
        m_boxes.RequestWindow = [this](bool open) {
            m_windowRequests.push_back(open);
            m_boxes.Window().open = open;
        };
        // Records each start (true) or stop (false) of the hint timer, so a test can check when a
        // hint was scheduled.
        m_boxes.HintTimer = [this](bool run) { m_timer.push_back(run); };
    }

    // A given bass note at a staff step of the bass staff in a slot.
    int AddBass(int slot, int step, const QString& tag = QStringLiteral("L4")) {
        const int i = m_score.Notes.Add();
        Element& n = *m_score.Notes.Find(i);
        n.Left = document::NoteLeftOfSlot(slot);
        // Centres the note on the step: the staff y of the step minus half the note's height.
        n.Top = document::BassStaffY(step) - n.Height / 2;
        n.Tag = tag;
        return i;
    }
    void SetBox(int slot, const QString& tag) {
        Element& box = *m_score.Chords.Find(m_boxes.FindChordBox(slot));
        box.Tag = tag;
        // The caption comes from the catalogue for the tag without its first character. An empty
        // tag restores the "Click" placeholder.
        box.Caption = tag.isEmpty() ? QStringLiteral("Click") : s_catalogue->Caption(tag.mid(1));
    }

    static const core::ChordCatalogue* s_catalogue;
    document::Score m_score;
    core::CommandStateTable m_commands;
    testing::FakePrompter m_prompter;
    FakeHost m_host;
    FakeHintPanel m_hint;
    ChordBoxes m_boxes{m_score, *s_catalogue, m_commands, m_prompter, m_host, &m_hint};
    std::vector<bool> m_windowRequests;
    std::vector<bool> m_timer;
};
const core::ChordCatalogue* ChordBoxesTest::s_catalogue = nullptr;

// Boxes are found by exact Left, so a half-pixel shift misses. A box with a LinkItem is skipped,
// so FirstChordBox moves on to box 2.
TEST_F(ChordBoxesTest, FindChordBoxByExactLeft) {
    EXPECT_EQ(m_boxes.FindChordBox(3), 3);
    EXPECT_EQ(m_boxes.FindChordBox(5), 0);
    m_score.Chords.Find(3)->Left += 0.5F;
    EXPECT_EQ(m_boxes.FindChordBox(3), 0);
    m_score.Chords.Find(1)->LinkItem = QStringLiteral("1");  // an answer canvas box
    EXPECT_EQ(m_boxes.FindChordBox(1), 0);
    EXPECT_EQ(m_boxes.FirstChordBox(), 2);
}

// A box without a chord symbol is selected but leaves the window as it was.
TEST_F(ChordBoxesTest, SelectingAnEmptyBoxLeavesTheWindowAlone) {
    // Presets a degree name as a marker, to prove that selecting an empty box leaves the window as
    // it was.
    m_boxes.Window().degreeName = QStringLiteral("V");
    m_boxes.SelectChordBox(2);
    EXPECT_EQ(m_score.Chords.Find(2)->BackColor, kSelectedChordBoxColour);
    EXPECT_EQ(m_host.selectedSlot, 2);
    EXPECT_TRUE(m_commands.IsEnabled(QStringLiteral("mnuViewChordSelect")));
    EXPECT_EQ(m_boxes.Window().degreeName, QStringLiteral("V"));
    EXPECT_EQ(m_boxes.Window().chosenButton, -1);
    EXPECT_TRUE(m_windowRequests.empty());
}

// C3 (48) fits chord I, so button 0 (Whole) is pressed. The given bass is placed first in the
// given-member colour, carrying the tag's code "0001". The window opens only once the
// mnuViewChordMember command is checked.
TEST_F(ChordBoxesTest, FittingChordPressesWholeAndOpensOnlyWhenAsked) {
    AddBass(1, 4);  // C3
    SetBox(1, QStringLiteral("U0001"));
    m_boxes.SelectChordBox(1);
    EXPECT_EQ(m_boxes.Window().chosenButton, 0);
    EXPECT_FALSE(m_boxes.Window().errorShown);
    EXPECT_EQ(m_boxes.Window().shownBox, 1);
    EXPECT_EQ(m_boxes.Window().degreeName, QStringLiteral("I"));
    EXPECT_EQ(m_boxes.Window().letterName, QStringLiteral("C"));
    ASSERT_FALSE(m_host.placed.empty());
    EXPECT_EQ(m_host.placed[0].pitch, 48);
    EXPECT_EQ(m_host.placed[0].colour, kGivenMemberColour);
    EXPECT_EQ(m_host.placed[0].chordCode, QStringLiteral("0001"));
    EXPECT_TRUE(m_windowRequests.empty());

    m_commands.SetChecked(QStringLiteral("mnuViewChordMember"), true);
    m_boxes.SelectChordBox(1);
    EXPECT_EQ(m_windowRequests, std::vector<bool>{true});
}

// A chord that does not hold the given bass shows the error label, jumps to B and opens.
TEST_F(ChordBoxesTest, MisfitShowsTheErrorAndTheGivenVoice) {
    // V's bass candidates are G2 (43) and G3 (55). C3 is not among them, so the error shows,
    // button 4 is pressed and both candidates are placed.
    AddBass(2, 4);  // C3 under V
    SetBox(2, QStringLiteral("U0004"));
    m_boxes.SelectChordBox(2);
    EXPECT_TRUE(m_boxes.Window().errorShown);
    EXPECT_EQ(m_boxes.Window().chosenButton, 4);
    EXPECT_EQ(m_windowRequests, std::vector<bool>{true});
    // B of a misfit shows every bass candidate of V (G2, G3).
    ASSERT_EQ(m_host.placed.size(), 2U);
    EXPECT_EQ(m_host.placed[0].pitch, 43);
    EXPECT_EQ(m_host.placed[1].pitch, 55);

    m_score.Exercise.BassExercise = 0;  // in a soprano exercise S is pressed instead
    // Closes the window again, so the second selection starts from the same state as the first.
    m_boxes.Window().open = false;
    m_boxes.SelectChordBox(2);
    EXPECT_EQ(m_boxes.Window().chosenButton, 1);
}

TEST_F(ChordBoxesTest, BorrowedMembersArePlacedAtTheirLettersTop) {
    AddBass(1, 2, QStringLiteral("U4"));  // a plain A2: no tone of $VI
    SetBox(1, QStringLiteral("U0032"));   // $VI in C major
    m_boxes.SelectChordBox(1);
    // Button 0 is Whole, so every member of the chord is placed.
    m_boxes.ClickMemberButton(0);
    int lowered = 0;
    for (const PlacedMember& m : m_host.placed) {
        if (m.pitch % 12 == 8) {
            // A-flat sits on the A step: Top = y of the step - 34 on its staff.
            const int e = StaffStepOfSpelling(m.pitch, 5);
            const float y = m.bassStaff ? document::BassStaffY(e) : document::TrebleStaffY(e);
            // A lowered member is placed with a stored Top 34 above its spelled step's y and
            // carries no chord code. C members keep Top 0 and carry the code instead.
            EXPECT_EQ(m.storedTop, y - 34.0F) << m.pitch;
            EXPECT_TRUE(m.chordCode.isEmpty());
            ++lowered;
        }
        if (m.pitch % 12 == 0) {
            EXPECT_EQ(m.storedTop, 0.0F);
            EXPECT_EQ(m.chordCode, QStringLiteral("0032"));
        }
    }
    EXPECT_GE(lowered, 2);  // the bass A-flat and the upper ones
}

// In Play mode nothing is selected or cleared. During keyboard note entry the click beeps once and
// the selected slot stays 0.
TEST_F(ChordBoxesTest, SelectionIsRefusedInPlayModeAndDuringKeyboardEntry) {
    m_host.mode = EditMode::Play;
    m_boxes.SelectChordBox(1);
    EXPECT_EQ(m_host.clearSelections, 0);
    m_host.mode = EditMode::Input;
    m_host.keyboardNote = true;
    m_boxes.SelectChordBox(1);
    EXPECT_EQ(m_prompter.beeps, 1);
    EXPECT_EQ(m_host.selectedSlot, 0);
}

// The dialog's packed code "c0013" is stored with a "U" prefix and a first digit of 0 while the
// key is major. After Minor becomes -1, the same choice is stored as "U1013". The argument "5"
// reaches the dialog.
TEST_F(ChordBoxesTest, ChordSelectCommandSetsTheSymbolInTheKeysMode) {
    m_host.selectedSlot = 3;
    m_host.dialogResult = PackChordResult(QStringLiteral("c0013"));
    m_boxes.ChordSelectCommand(QStringLiteral("5"));
    const Element& box = *m_score.Chords.Find(3);
    EXPECT_EQ(box.Tag, QStringLiteral("U0013"));
    EXPECT_EQ(box.Caption, s_catalogue->Caption(QStringLiteral("0013")));
    EXPECT_TRUE(m_host.modified);
    EXPECT_EQ(m_host.dialogDigits, QStringList{QStringLiteral("5")});
    EXPECT_EQ(m_host.sidePanelCloses, 1);

    m_score.Exercise.Minor = -1;
    m_boxes.ChordSelectCommand();
    EXPECT_EQ(box.Tag, QStringLiteral("U1013"));
}

// Three refusals follow: no slot selected, Play mode, and a box whose tag starts with "L". None of
// them opens the dialog.
TEST_F(ChordBoxesTest, GivenBoxesAndClosedConditionsNeverOpenTheDialog) {
    m_host.dialogResult = PackChordResult(QStringLiteral("c0004"));
    m_boxes.ChordSelectCommand();  // no slot selected
    m_host.selectedSlot = 1;
    m_host.mode = EditMode::Play;
    m_boxes.ChordSelectCommand();  // play mode
    m_host.mode = EditMode::Edit;
    SetBox(1, QStringLiteral("L0001"));
    m_boxes.ChordSelectCommand();  // a given box
    EXPECT_TRUE(m_host.dialogDigits.isEmpty());
    // Setting the symbol directly also leaves the "L" tag in place.
    m_boxes.SetChordSymbol(1, m_host.dialogResult);  // nor can it be set directly
    EXPECT_EQ(m_score.Chords.Find(1)->Tag, QStringLiteral("L0001"));
    // A cancelled dialog changes nothing.
    m_host.selectedSlot = 2;
    // An empty result stands for a cancelled dialog. The dialog opens once, but no tag is set and
    // nothing is marked modified.
    m_host.dialogResult.clear();
    m_boxes.ChordSelectCommand();
    EXPECT_EQ(m_host.dialogDigits.size(), 1);
    EXPECT_TRUE(m_score.Chords.Find(2)->Tag.isEmpty());
    EXPECT_FALSE(m_host.modified);
}

TEST_F(ChordBoxesTest, UnknownChordCodeIsReportedAndChangesNothing) {
    m_host.selectedSlot = 1;
    // The dialog result holds a code the catalogue cannot resolve.
    m_host.dialogResult = QStringLiteral("1A09991999");
    m_boxes.ChordSelectCommand();
    // One message box reports it, and the box keeps its empty tag.
    EXPECT_EQ(m_prompter.boxes.size(), 1U);
    EXPECT_TRUE(m_score.Chords.Find(1)->Tag.isEmpty());
    EXPECT_FALSE(m_host.modified);
}

// A click on an empty box only starts the timer. The hint appears when the timer fires, closing
// the other hint first, which is why closes becomes 1.
TEST_F(ChordBoxesTest, HintAfterAClickOnAnEmptyBox) {
    m_hint.kind = QStringLiteral("Other");
    m_boxes.ClickChordBox(1);
    EXPECT_EQ(m_timer, std::vector<bool>{true});
    m_boxes.HintTimerFired();
    EXPECT_EQ(m_hint.closes, 1);
    EXPECT_EQ(m_hint.kind, QStringLiteral("Chord"));
    EXPECT_EQ(m_hint.text, ChordBoxes::ChordHintText());

    // A key cancels the pending hint; a double click too, and opens the dialog.
    m_hint.kind.clear();
    m_hint.text.clear();
    m_boxes.ClickChordBox(2);
    // A cancel between the click and the firing means the firing shows nothing.
    m_boxes.CancelHint();
    m_boxes.HintTimerFired();
    EXPECT_TRUE(m_hint.text.isEmpty());
    m_boxes.ClickChordBox(2);
    // A double click also cancels the pending hint and opens the chord dialog once.
    m_boxes.DoubleClickChordBox(2);
    m_boxes.HintTimerFired();
    EXPECT_TRUE(m_hint.text.isEmpty());
    EXPECT_EQ(m_host.dialogDigits.size(), 1);

    // Switched off, or a box with a symbol: no hint.
    m_timer.clear();
    // HintSwitchedOff returning true suppresses the hint. Setting it back to null restores the
    // default, yet a box that already has a symbol still starts no timer.
    m_boxes.HintSwitchedOff = [] { return true; };
    m_boxes.ClickChordBox(3);
    m_boxes.HintSwitchedOff = nullptr;
    SetBox(4, QStringLiteral("U0001"));
    m_boxes.ClickChordBox(4);
    EXPECT_TRUE(m_timer.empty());
}

// Opening moves in steps of 10 for 16 ticks (10 to 160), then 1 pixel per tick from 161 up to
// kWindowWidth. The final position is added after the loop ends, giving 16 + 13 = 29 positions in
// all.
TEST(ChordWindowSlider, StepsOfTenThenOnePixel) {
    ChordWindowSlider slider;
    EXPECT_EQ(slider.LinkCaption(), QStringLiteral("Open"));
    slider.Start(true);
    std::vector<int> lefts;
    while (slider.Tick()) {
        lefts.push_back(slider.Left());
    }
    lefts.push_back(slider.Left());
    ASSERT_GE(lefts.size(), 3U);
    EXPECT_EQ(lefts[0], 10);
    EXPECT_EQ(lefts[15], 160);
    EXPECT_EQ(lefts[16], 161);
    EXPECT_EQ(lefts.back(), ChordWindowSlider::kWindowWidth);
    EXPECT_EQ(lefts.size(), 16U + 13U);
    EXPECT_EQ(slider.LinkCaption(), QStringLiteral("Close"));

    // Closing runs the other way: from 173 down to 13 in 16 steps of ten, then 13 single pixels
    // down to 0.
    slider.Start(false);
    int ticks = 0;
    while (slider.Tick()) {
        ++ticks;
    }
    EXPECT_EQ(slider.Left(), 0);
    EXPECT_EQ(ticks + 1, 16 + 13);  // 173 -> 13 in tens, then 13 single pixels
    EXPECT_EQ(slider.LinkCaption(), QStringLiteral("Open"));
    // Once the slide has finished, a further tick returns false and does not move the window.
    EXPECT_FALSE(slider.Tick());
}

}  // namespace
}  // namespace quillane::editor
