// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/key_handler.h"

#include <gtest/gtest.h>

#include "chord_test_fakes.h"
#include "document/coordinates.h"
#include "document/note_pitch.h"

namespace quillane::editor {
namespace {

using document::Element;

// Records what the key handler asks of the score window; chord boxes are found on the
// score as the chord-box logic finds them (Left exactly 60 + 50 slot on canvas 0).
class FakeKeyHost : public IKeyHost {
public:
    // Holds references to the fixture's score and state, so it sees every change the handler
    // makes.
    explicit FakeKeyHost(document::Score& s, EditorState& st) : score(s), state(st) {}
    void CancelChordHint() override { ++hintCancels; }
    // A linear scan over every chord box. It returns 0 when no box sits at that slot, and 0 is
    // also what FirstChordBox returns for an empty score, so 0 means "no box"; after box 3 is
    // removed, FindChordBox(3) gives 0.
    int FindChordBox(int slot) const override {
        for (int i : score.Chords.Indices()) {
            const Element& b = *score.Chords.Find(i);
            if (b.Canvas() == 0 && b.Left == document::ChordBoxLeftOfSlot(slot)) {
                return i;
            }
        }
        return 0;
    }
    int FirstChordBox() const override {
        const auto all = score.Chords.Indices();
        return all.empty() ? 0 : all.front();
    }
    // box must be an existing chord index. The slot is recomputed from the box's centre x, so
    // tests can check state.SelectedSlot as a slot number rather than a box index.
    void SelectChordBox(int box) override {
        selected = box;
        state.SelectedSlot = document::TimeSlotOfX(score.Chords.Find(box)->CentreX());
    }
    bool ChordMemberErrorShown() const override { return errorLabel; }
    void OpenChordDialog(const QString& digit) override { dialogs.push_back(digit); }
    void RunCommand(const QString& name) override { commands.push_back(name); }
    void ChooseNoteValueByKey(int value) override { noteValues.push_back(value); }
    int Tempo() const override { return tempo; }
    // Values outside 40..208 are refused and the old tempo is kept. From 120 the table expects
    // keypad + to give 121, Shift with − to give 115, and Ctrl with + to give 130.
    bool SetTempo(int value) override {
        if (value < 40 || value > 208) {
            return false;
        }
        tempo = value;
        return true;
    }
    ScrollPosition Scroll() const override { return scroll; }
    // Only the value is changed, so a test reads the handler's scrolling back through scroll.value
    // alone.
    void SetScrollValue(int value) override { scroll.value = value; }
    void ShowError(const QString& description) override { errors.push_back(description); }

    document::Score& score;
    EditorState& state;
    int hintCancels = 0;
    int selected = 0;
    bool errorLabel = false;
    QStringList dialogs, commands, errors;
    std::vector<int> noteValues;
    int tempo = 120;
    ScrollPosition scroll{0, 0, 2000, false};
};

// Two measures of 4/4 in C major with a chord box in every slot.
class KeyHandlerTest : public ::testing::Test {
protected:
    // Two measures of four quarter beats give slots 1 to 8, each with one chord box at
    // ChordBoxLeftOfSlot(slot), so FindChordBox(slot) finds it. Input mode is the default that a
    // test switches away from when needed.
    KeyHandlerTest()
        : editor(score, state, dirty, prompter, commands),
          accidentals(editor),
          host(score, state),
          keys(editor, accidentals, commands, host) {
        score.Exercise.MeasureCount = 2;
        score.Exercise.BeatsPerMeasure = 4;
        score.Exercise.BeatUnit = 4;
        score.Keys.Rebuild(0);
        for (int slot = 1; slot <= 8; ++slot) {
            const int b = score.Chords.Add();
            score.Chords.Find(b)->Left = document::ChordBoxLeftOfSlot(slot);
        }
        state.Mode = EditMode::Input;
    }

    // A note dropped at slot and raw step as the mouse would, then selected if asked.
    int Place(int slot, int raw, const QString& glyph, const QString& tag, bool select = false) {
        const int i = score.Notes.Add();
        Element* n = score.Notes.Find(i);
        n->Caption = glyph;
        n->Tag = tag;
        editor.DropNote(i, slot, raw, true);
        if (select) {
            score.Notes.Find(i)->ForeColor = document::kColourSelected;
        }
        return i;
    }
    // Maps the note's centre back to a raw step, so moves can be checked in steps instead of
    // pixels.
    int Raw(int note) { return document::RawStepOfY(score.Notes.Find(note)->CentreY()); }
    // The default canvas 0 is the one FindChordBox searches, the canvas the handler acts on.
    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, int canvas = 0) {
        keys.KeyDown({key, mods, canvas});
    }
    void MakeExercise(bool bass, const QString& givenGlyph, const QString& givenTag) {
        score.Exercise.ExerciseName = QStringLiteral("課題");
        score.Exercise.ClassificationCode = QStringLiteral("st01");
        // An exercise with a given bass is marked by -1, one with a given soprano by 0.
        score.Exercise.BassExercise = bass ? -1 : 0;
        for (int slot = 1; slot <= 8; ++slot) {
            // Given bass on C3 (raw 4) or given soprano on E5 (raw 28).
            Place(slot, bass ? 4 : 28, givenGlyph, givenTag);
        }
    }

    document::Score score;
    EditorState state;
    bool dirty = false;
    testing::FakePrompter prompter;
    core::CommandStateTable commands;
    NoteEditor editor;
    Accidentals accidentals;
    FakeKeyHost host;
    KeyHandler keys;
};

// Raw 16 is the top of the bass staff and 17 the bottom of the treble, so one Up step crosses
// staves.
TEST_F(KeyHandlerTest, UpAndDownMoveSelectedNotesAcrossTheStaves) {
    const int a4 = Place(1, 16, "q", "U4", true);  // A4 on the bass staff
    Press(Qt::Key_Up);
    EXPECT_EQ(Raw(a4), 17);  // G3 on the treble staff: raw steps 16 and 17 are neighbours
    EXPECT_TRUE(dirty);
    Press(Qt::Key_Down);
    EXPECT_EQ(Raw(a4), 16);

    const int top = Place(2, 32, "q", "U4", true);  // A5 cannot go higher
    const int f2 = Place(3, 0, "q", "U4", true);    // F2: below it is outside the note area
    Press(Qt::Key_Up);
    EXPECT_EQ(Raw(top), 32);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    ASSERT_TRUE(score.Notes.Exists(f2));
    EXPECT_EQ(Raw(f2), 0);
    // Every key press cancels the chord hint once: Up, Down, Up, Down, Down make 5.
    EXPECT_EQ(host.hintCancels, 5);
}

TEST_F(KeyHandlerTest, SelectedNotesThatStayOnTheirStepKeepTheirSigns) {
    state.Mode = EditMode::Edit;
    const int g = Place(1, 24, "q", "U4", true);  // G4, raised to G#4
    accidentals.ApplyAccidental(0, g, 0);
    const int a5 = Place(2, 32, "q", "U4", true);  // A5, raised to A#5: cannot go higher
    accidentals.ApplyAccidental(0, a5, 0);
    state.SelectedSlot = 1;
    dirty = false;

    // Settling neither moves the notes nor changes their pitches, so the changed flag stays clear.
    Press(Qt::Key_Space);  // the edit mode settles the selected notes in place
    EXPECT_EQ(document::PitchOfNote(score, g), 68);
    EXPECT_EQ(document::PitchOfNote(score, a5), 82);
    EXPECT_FALSE(dirty);

    Press(Qt::Key_Up);
    EXPECT_EQ(Raw(g), 25);
    EXPECT_EQ(document::PitchOfNote(score, g), 69);  // A4, written without a sign
    EXPECT_EQ(Raw(a5), 32);
    EXPECT_EQ(document::PitchOfNote(score, a5), 82);
    EXPECT_TRUE(dirty);
}

// The given note "q"/"L4" comes back as the keyboard note "Q"/"U4": the caption's case is swapped
// and L becomes U.
TEST_F(KeyHandlerTest, KeyboardNoteInBassExerciseTakesTheGivenRhythmReversed) {
    MakeExercise(true, "q", "L4");
    host.SelectChordBox(host.FindChordBox(1));
    Press(Qt::Key_Space);
    const int k = state.KeyboardNote;
    ASSERT_NE(k, 0);
    const Element& n = *score.Notes.Find(k);
    EXPECT_EQ(n.Caption, "Q");
    EXPECT_EQ(n.Tag, "U4");
    EXPECT_EQ(n.ForeColor, document::kColourKeyboardNote);
    EXPECT_EQ(document::PitchOfNote(score, k), score.Keys.KeyScale[20]);  // staff step 20, E5
    EXPECT_GT(Raw(k), 16);
    EXPECT_TRUE(commands.IsEnabled("mnuEditDelete"));

    const int before = Raw(k);
    // One Down moves the keyboard note exactly one raw step and its pitch follows the key scale.
    Press(Qt::Key_Down);
    EXPECT_EQ(Raw(k), before - 1) << score.Notes.Find(k)->Top;
    EXPECT_EQ(document::PitchOfNote(score, k), 74);  // D5
    const int beeps = prompter.beeps;
    Press(Qt::Key_Home);  // not a keyboard-entry key
    EXPECT_EQ(prompter.beeps, beeps + 1);
    // Return ends keyboard entry and leaves the note selected rather than deleting it.
    Press(Qt::Key_Return);
    EXPECT_EQ(state.KeyboardNote, 0);
    EXPECT_EQ(score.Notes.Find(k)->ForeColor, document::kColourSelected);
}

// The rhythm is taken from the given "h"/"L1.5" and reversed to "H"/"U1.5"; the note starts on the
// bass staff (raw 16 or lower).
TEST_F(KeyHandlerTest, KeyboardNoteInSopranoExerciseStartsOnTheBassStaffAndEscDeletesIt) {
    MakeExercise(false, "h", "L1.5");
    commands.SetChecked("mnuSelectFreeNote", true);
    commands.SetChecked("mnuSelectDot", true);
    host.SelectChordBox(host.FindChordBox(2));
    Press(Qt::Key_Space);
    const int k = state.KeyboardNote;
    ASSERT_NE(k, 0);
    EXPECT_EQ(score.Notes.Find(k)->Caption, "H");
    EXPECT_EQ(score.Notes.Find(k)->Tag, "U1.5");  // 1.5 read as 2, three quarters of it
    EXPECT_EQ(document::PitchOfNote(score, k), score.Keys.KeyScale[4]);  // the key's C3
    EXPECT_LE(Raw(k), 16);
    Press(Qt::Key_Escape);
    EXPECT_EQ(state.KeyboardNote, 0);
    EXPECT_FALSE(score.Notes.Exists(k));
}

TEST_F(KeyHandlerTest, ChordBoxNavigationStopsAtBothEnds) {
    host.SelectChordBox(host.FindChordBox(8));
    Press(Qt::Key_Right);
    EXPECT_EQ(state.SelectedSlot, 8);
    host.SelectChordBox(host.FindChordBox(1));
    Press(Qt::Key_Left);
    EXPECT_EQ(state.SelectedSlot, 1);
    Press(Qt::Key_Right);
    EXPECT_EQ(state.SelectedSlot, 2);
    // A gap is skipped.
    score.Chords.Remove(host.FindChordBox(3));
    // FindChordBox(3) now returns 0, and the handler steps from slot 2 straight to the next
    // existing box at slot 4.
    Press(Qt::Key_Right);
    EXPECT_EQ(state.SelectedSlot, 4);
    // The chord-member window's error label blocks stepping.
    host.errorLabel = true;
    Press(Qt::Key_Right);
    EXPECT_EQ(state.SelectedSlot, 4);
}

TEST_F(KeyHandlerTest, RightKeepsTheSelectedBoxInView) {
    host.scroll = {0, 0, 300, true};
    host.SelectChordBox(host.FindChordBox(4));  // box 4 spans 260..305, past 300
    Press(Qt::Key_Right);
    EXPECT_EQ(host.scroll.value, 100);  // 8 of 8 slots: one page is the whole score
}

// Keys by mode and state: what each one asks of the score window.
struct KeyCase {
    // mode is cast straight to EditMode. freeChoice sets the mnuSelectFreeNote check, and
    // slotSelected selects the box of slot 3 before the key is pressed. The last four fields are
    // the expected commands, note values, dialogs and tempo.
    const char* name;
    int mode;
    bool freeChoice;
    bool slotSelected;
    int key;
    Qt::KeyboardModifiers mods;
    QStringList commands;
    std::vector<int> noteValues;
    QStringList dialogs;
    int tempo;
};

class KeyTableTest : public KeyHandlerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTableTest, Dispatch) {
    const KeyCase& c = GetParam();
    state.Mode = static_cast<EditMode>(c.mode);
    commands.SetChecked("mnuSelectFreeNote", c.freeChoice);
    if (c.slotSelected) {
        host.SelectChordBox(host.FindChordBox(3));
    }
    Press(c.key, c.mods);
    EXPECT_EQ(host.commands, c.commands);
    EXPECT_EQ(host.noteValues, c.noteValues);
    EXPECT_EQ(host.dialogs, c.dialogs);
    EXPECT_EQ(host.tempo, c.tempo);
    // A digit that opens the dialog also moves the selection one slot on, from slot 3 to 4.
    if (!c.dialogs.isEmpty()) {
        EXPECT_EQ(state.SelectedSlot, 4);  // the next chord box after the dialog
    }
}

const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;
// Each row checks one key against mode, free choice and slot selection. A row whose expected lists
// are all empty and whose tempo is 120 checks that the key asks nothing of the window.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTableTest,
    ::testing::Values(
        KeyCase{"F5PlaysInPlayMode", 3, false, false, Qt::Key_F5, {}, {"mnuPlayPlay"}, {}, {}, 120},
        KeyCase{
            "F7RewindsInPlayMode", 3, true, false, Qt::Key_F7, {}, {"mnuPlayHead"}, {}, {}, 120},
        KeyCase{"F5WithoutFreeChoiceDoesNothing", 2, false, false, Qt::Key_F5, {}, {}, {}, {}, 120},
        KeyCase{"F8ChoosesEighth", 2, true, false, Qt::Key_F8, {}, {}, {8}, {}, 120},
        KeyCase{
            "PeriodTogglesDot", 1, true, false, Qt::Key_Period, {}, {"mnuSelectDot"}, {}, {}, 120},
        KeyCase{"PeriodWithoutFreeChoice", 1, false, false, Qt::Key_Period, {}, {}, {}, {}, 120},
        KeyCase{"KeypadPlus", 3, false, false, Qt::Key_Plus, kPad, {}, {}, {}, 121},
        KeyCase{"KeypadMinusShift",
                3,
                false,
                false,
                Qt::Key_Minus,
                kPad | Qt::ShiftModifier,
                {},
                {},
                {},
                115},
        KeyCase{"KeypadPlusCtrl",
                3,
                false,
                false,
                Qt::Key_Plus,
                kPad | Qt::ControlModifier,
                {},
                {},
                {},
                130},
        KeyCase{"KeypadPlusCtrlShift",
                3,
                false,
                false,
                Qt::Key_Plus,
                kPad | Qt::ControlModifier | Qt::ShiftModifier,
                {},
                {},
                {},
                120},
        KeyCase{"MainPlusIsNotTempo", 3, false, false, Qt::Key_Plus, {}, {}, {}, {}, 120},
        KeyCase{"PlusOutsidePlayMode", 2, false, false, Qt::Key_Plus, kPad, {}, {}, {}, 120},
        KeyCase{"DigitOpensDialog", 2, false, true, Qt::Key_5, {}, {}, {}, {"5"}, 120},
        KeyCase{"KeypadDigit", 1, false, true, Qt::Key_2, kPad, {}, {}, {"2"}, 120},
        KeyCase{"DigitThreeIsNothing", 2, false, true, Qt::Key_3, {}, {}, {}, {}, 120},
        KeyCase{"DigitWithoutSlot", 2, false, false, Qt::Key_4, {}, {}, {}, {}, 120},
        KeyCase{"DigitInPlayMode", 3, false, true, Qt::Key_6, {}, {}, {}, {}, 120}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Only the hint cancel, counted once, happens for a key on canvas 1; the note stays on raw step
// 10.
TEST_F(KeyHandlerTest, KeysOnOtherCanvasesDoNothing) {
    const int n = Place(1, 10, "q", "U4", true);
    Press(Qt::Key_Up, Qt::NoModifier, 1);
    EXPECT_EQ(Raw(n), 10);
    EXPECT_EQ(host.hintCancels, 1);  // the hint still stops
}

// PageUp selects the highest user note of the slot (raw 26), and each PageDown moves to the next
// lower one, 20 then 6. The given "L4" note at raw 2 is lower still, yet the walk stops at 6.
TEST_F(KeyHandlerTest, PageUpAndPageDownWalkTheUserNotesOfTheSlot) {
    host.SelectChordBox(host.FindChordBox(2));
    const int low = Place(2, 6, "Q", "U4");
    const int high = Place(2, 26, "q", "U4");
    const int mid = Place(2, 20, "q", "U4");
    Place(2, 2, "Q", "L4");  // a given note is never selected
    Press(Qt::Key_PageUp);
    EXPECT_EQ(score.Notes.Find(high)->ForeColor, document::kColourSelected);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(score.Notes.Find(mid)->ForeColor, document::kColourSelected);
    EXPECT_EQ(score.Notes.Find(high)->ForeColor, document::kColourBlack);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(score.Notes.Find(low)->ForeColor, document::kColourSelected);
    Press(Qt::Key_PageDown);  // nothing below: the selection stays
    EXPECT_EQ(score.Notes.Find(low)->ForeColor, document::kColourSelected);
}

}  // namespace
}  // namespace quillane::editor
