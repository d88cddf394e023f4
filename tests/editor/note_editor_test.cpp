// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/note_editor.h"

#include <gtest/gtest.h>

#include "chord_test_fakes.h"
#include "document/coordinates.h"
#include "editor/staff_layout.h"

namespace quillane::editor {
namespace {

using document::Element;

// Tests NoteEditor, which places, moves and deletes notes on a two-staff score and reports each
// drop as a result code such as kSettled, kCrowded or kCrossesGiven. A fixture builds two 4/4
// measures in C major in input mode, and the editor holds references to the fixture's score,
// state, dirty flag, prompter, command table and status bar. Place mimics a mouse drop, records
// the code, and reports a deleted new note as 0. Effects are read back from the score, EditorState
// fields, the prompter's beep count and the status panels, which RecordingStatusBar keeps as the
// last text per panel name.
class RecordingStatusBar : public IStatusBar {
public:
    void SetPanel(const QString& panel, const QString& text) override { panels[panel] = text; }
    QHash<QString, QString> panels;
};

// Two measures of 4/4 in C major, input mode, no exercise.
class NoteEditorTest : public ::testing::Test {
protected:
    // editor is declared after every field it is given, so those fields are already constructed
    // when its constructor runs.
    NoteEditorTest() : editor(score, state, dirty, prompter, commands, &status) {
        score.Exercise.MeasureCount = 2;
        score.Exercise.BeatsPerMeasure = 4;
        score.Exercise.BeatUnit = 4;
        // Key tables for key 0 are built directly, since these tests never call DrawStaves.
        score.Keys.Rebuild(0);
        state.Mode = EditMode::Input;
    }

    // A note created and dropped at slot and raw step as the mouse would.
    int Place(int slot, int raw, const QString& glyph = QStringLiteral("q"),
              const QString& tag = QStringLiteral("U4")) {
        const int i = score.Notes.Add();
        Element* n = score.Notes.Find(i);
        n->Caption = glyph;
        n->Tag = tag;
        // true marks the drop as a new note, so a refusal deletes it; Place then returns 0 and
        // callers can test acceptance.
        lastCode = editor.DropNote(i, slot, raw, true);
        return score.Notes.Exists(i) ? i : 0;
    }
    const Element& N(int i) { return *score.Notes.Find(i); }
    // Collects the symbols whose Tag is this note's index as text, such as its dot.
    std::vector<const Element*> SymbolsOf(int note) {
        std::vector<const Element*> out;
        for (int i : score.Symbols.Indices()) {
            if (score.Symbols.Find(i)->Tag == QString::number(note)) {
                out.push_back(score.Symbols.Find(i));
            }
        }
        return out;
    }
    void MakeBassExercise(int slot, int raw) {
        // A non-empty exercise name with BassExercise −1 makes given the exercise's note for its
        // slot, and later drops in that slot are checked against it.
        score.Exercise.ExerciseName = QStringLiteral("ex");
        score.Exercise.BassExercise = -1;
        given = Place(slot, raw, QStringLiteral("h"), QStringLiteral("L2"));
        ASSERT_NE(given, 0);
    }
    MouseInput At(int slot, int raw) {
        MouseInput in;
        // x is 12.5 px right of the note's Left, inside the slot's column. Raw steps above 16 map
        // to the treble staff at raw − 9 and the rest to the bass staff, so raw 20 is treble step
        // 11.
        in.x = document::NoteLeftOfSlot(slot) + 12.5F;
        in.y = raw > 16 ? document::TrebleStaffY(raw - 9) : document::BassStaffY(raw);
        return in;
    }

    document::Score score;
    EditorState state;
    bool dirty = false;
    testing::FakePrompter prompter;
    core::CommandStateTable commands;
    RecordingStatusBar status;
    NoteEditor editor;
    int lastCode = -1;
    int given = 0;
};

TEST_F(NoteEditorTest, SettleNoteCodes) {
    // Slot 1 puts the note at Left 120; slots are 50 px apart, so slot 2 is at 170 and slot 3 at
    // 220.
    const int a = Place(1, 20);
    EXPECT_EQ(lastCode, kSettled);
    EXPECT_EQ(N(a).Left, 120.0F);
    EXPECT_FLOAT_EQ(N(a).CentreY(), document::TrebleStaffY(11));

    Element* n = score.Notes.Find(a);
    // SettleNote re-checks a note where it stands; Left 20 is left of the note area.
    n->Left = 20;  // left of the note area
    EXPECT_EQ(editor.SettleNote(a, 0), kOutsideArea);
    n->Left = 120;
    n->Top = 56 - n->Height / 2;  // inside the area, but raw step 34
    EXPECT_EQ(editor.SettleNote(a, 0), kStepOutOfRange);
    // With the tag cleared, the same out-of-range position settles.
    n->Tag.clear();
    EXPECT_EQ(editor.SettleNote(a, 0), kSettled);
}

TEST_F(NoteEditorTest, ExerciseRefusals) {
    MakeBassExercise(1, 4);
    // Below the given bass: refused and, dropped as a new note, deleted with a beep.
    EXPECT_EQ(Place(1, 2), 0);
    EXPECT_EQ(lastCode, kCrossesGiven);
    EXPECT_EQ(prompter.beeps, 1);
    // A slot without a given note.
    EXPECT_EQ(Place(2, 20), 0);
    EXPECT_EQ(lastCode, kNoGivenNote);
    // Above it is fine.
    EXPECT_NE(Place(1, 20), 0);
    EXPECT_EQ(lastCode, kSettled);
    // The mouse makes no note in a slot without a given note.
    state.PointerX = 232.5F;
    state.PointerY = 100;
    EXPECT_EQ(editor.BeginNewNote(3, 0), 0);
    EXPECT_EQ(score.Notes.Size(), 2);
}

TEST_F(NoteEditorTest, NewNoteTakesTheGivenRhythm) {
    score.Exercise.ExerciseName = QStringLiteral("ex");
    score.Exercise.BassExercise = -1;
    given = Place(1, 4, QStringLiteral("H"), QStringLiteral("L1.5"));
    state.PointerX = 132.5F;
    state.PointerY = 100;
    state.CurrentGlyph = QStringLiteral("e");
    // Without free choice, the new note copies the given note's value and ignores CurrentGlyph
    // "e": "H"/"L1.5" becomes "h"/"U1.5". The note starts selected and marks the score dirty.
    const int plain = editor.BeginNewNote(1, 0);
    ASSERT_NE(plain, 0);
    EXPECT_EQ(N(plain).Caption, QStringLiteral("h"));
    EXPECT_EQ(N(plain).Tag, QStringLiteral("U1.5"));
    EXPECT_EQ(N(plain).ForeColor, document::kColourSelected);
    EXPECT_TRUE(dirty);
    // Removed so the second BeginNewNote meets the same slot contents.
    score.Notes.Remove(plain);

    // With free choice the current glyph "e" is used, and with Dot set the tag becomes U6.
    state.FreeNoteChoice = true;
    state.Dot = true;
    const int free = editor.BeginNewNote(1, 0);
    ASSERT_NE(free, 0);
    EXPECT_EQ(N(free).Caption, QStringLiteral("e"));
    EXPECT_EQ(N(free).Tag, QStringLiteral("U6"));
}

TEST_F(NoteEditorTest, SecondStandsSideBySideAndTheLowerReturns) {
    // Raw steps 21 and 20 are a second apart in slot 2. The lower note, dropped second, is pushed
    // right by a sixth of a slot (50/6 px) and its glyph turns from "h" to "H", while the upper
    // note stays at 170.
    const int upper = Place(2, 21);
    const int lower = Place(2, 20, QStringLiteral("h"), QStringLiteral("U2"));
    ASSERT_NE(lower, 0);
    EXPECT_EQ(N(upper).Caption, QStringLiteral("q"));
    EXPECT_EQ(N(lower).Caption, QStringLiteral("H"));
    EXPECT_FLOAT_EQ(N(lower).Left, 170 + 50.0F / 6);
    EXPECT_FLOAT_EQ(N(upper).Left, 170);

    // Moving the upper note away brings the lower one back to the slot position.
    editor.LiftNote(upper, 0);
    EXPECT_EQ(state.DisplacedPartner, lower);
    EXPECT_EQ(editor.DropNote(upper, 3, 21, false), kSettled);
    EXPECT_FLOAT_EQ(N(lower).Left, 170);
    EXPECT_EQ(state.DisplacedPartner, 0);
}

TEST_F(NoteEditorTest, UnisonShiftsByStemDirection) {
    struct Case {
        const char* first;
        const char* second;
        bool secondShifted;  // the note dropped second is the first argument of the pair
    };
    // In these cases the second note is the one shifted by 50/6 px exactly when its glyph is
    // lower-case; otherwise the first note moves. So q–q and Q–q shift the second note, while Q–Q,
    // q–Q and w–Q shift the first.
    const Case cases[] = {{"q", "q", true},
                          {"Q", "Q", false},
                          {"Q", "q", true},
                          {"q", "Q", false},
                          {"w", "Q", false}};
    for (const Case& c : cases) {
        // Notes, symbols and the displaced partner are reset so each case starts from an empty
        // slot 1.
        score.Notes.Clear();
        score.Symbols.Clear();
        state.DisplacedPartner = 0;
        const int a = Place(1, 22, QString::fromLatin1(c.first));
        const int b = Place(1, 22, QString::fromLatin1(c.second));
        ASSERT_NE(b, 0) << c.first << c.second;
        const float shifted = 120 + 50.0F / 6;
        EXPECT_FLOAT_EQ(N(b).Left, c.secondShifted ? shifted : 120.0F) << c.first << c.second;
        EXPECT_FLOAT_EQ(N(a).Left, c.secondShifted ? 120.0F : shifted) << c.first << c.second;
    }
}

TEST_F(NoteEditorTest, ThirdNoteNextToAUnisonIsCrowded) {
    // A unison at raw 22 fills slot 1. A note one step above (23) or below (21) is refused as
    // crowded, beeps and is deleted, leaving two notes.
    Place(1, 22);
    Place(1, 22, QStringLiteral("Q"));
    EXPECT_EQ(Place(1, 23), 0);
    EXPECT_EQ(lastCode, kCrowded);
    EXPECT_EQ(Place(1, 21), 0);
    EXPECT_EQ(lastCode, kCrowded);
    EXPECT_EQ(prompter.beeps, 2);
    EXPECT_EQ(score.Notes.Size(), 2);
    // Two steps away is a third, not a neighbour.
    EXPECT_NE(Place(1, 24), 0);
}

TEST_F(NoteEditorTest, DotOnALineAndInASpace) {
    // Tag U1.5 makes a dotted note, so SymbolsOf finds exactly one "." for each of these notes.
    const int onLine =
        Place(1, 20, QStringLiteral("h"), QStringLiteral("U1.5"));  // step 11, C4 on a ledger line
    const int inSpace = Place(2, 21, QStringLiteral("h"), QStringLiteral("U1.5"));  // step 12, D4
    ASSERT_EQ(SymbolsOf(onLine).size(), 1U);
    ASSERT_EQ(SymbolsOf(inSpace).size(), 1U);
    const Element& lineDot = *SymbolsOf(onLine)[0];
    EXPECT_EQ(lineDot.Caption, QStringLiteral("."));
    // A dot beside a note on a line sits at Left + 9 and 4 px above the note's Top; a dot beside a
    // note in a space keeps the note's Top.
    EXPECT_FLOAT_EQ(lineDot.Left, N(onLine).Left + 9);
    EXPECT_FLOAT_EQ(lineDot.Top, N(onLine).Top - 4);
    EXPECT_FLOAT_EQ(SymbolsOf(inSpace)[0]->Top, N(inSpace).Top);
    // Plain value codes get no dot.
    EXPECT_TRUE(SymbolsOf(Place(3, 20)).empty());
}

TEST(LedgerLines, AtTheStaffJoin) {
    // Ledger lines are 8 px apart. Raw 16 gets three, listed from 150 upwards; raw 17 gets two,
    // listed from 110 downwards.
    EXPECT_EQ(LedgerLineYs(16), (std::vector<int>{150, 142, 134}));
    EXPECT_EQ(LedgerLineYs(17), (std::vector<int>{110, 118}));
}

TEST_F(NoteEditorTest, MousePlacesDragsAndDeletes) {
    // Input mode: press on the empty canvas creates a note, the release drops it.
    MouseInput press = At(1, 20);
    // In input mode a press on empty canvas starts a drag with a new note held in MovingNote.
    editor.PressOnCanvas(press);
    ASSERT_TRUE(state.DragInProgress);
    const int note = state.MovingNote;
    editor.MoveOnCanvas(At(1, 21));
    editor.ReleaseOnCanvas(At(1, 21));
    EXPECT_FALSE(state.DragInProgress);
    ASSERT_TRUE(score.Notes.Exists(note));
    EXPECT_EQ(document::RawStepOfY(N(note).CentreY()), 21);
    // After the drop, panel "2" names the note, D, and panel "3" gives its place, measure 1, beat
    // 1.
    EXPECT_EQ(status.panels.value(QStringLiteral("2")), QStringLiteral("D"));
    EXPECT_EQ(status.panels.value(QStringLiteral("3")), QStringLiteral("1/1"));

    // Edit mode: a press on the head lifts it, the release moves it; a drop outside the
    // note area returns it.
    state.Mode = EditMode::Edit;
    editor.PressOnNote(note, At(1, 21));
    ASSERT_TRUE(state.DragInProgress);
    // Releasing at slot 3, raw 18 moves the note there and selects slot 3.
    editor.ReleaseOnNote(note, At(3, 18));
    EXPECT_FLOAT_EQ(N(note).Left, document::NoteLeftOfSlot(3));
    EXPECT_EQ(state.SelectedSlot, 3);
    editor.PressOnNote(note, At(3, 18));
    MouseInput outside = At(3, 18);
    outside.x = 600;  // right of the last measure
    // x 600 is right of the last measure, so MoveOnNote reports NoDrop. The release returns the
    // note to where it was lifted, without a beep.
    EXPECT_EQ(editor.MoveOnNote(note, outside), NotePointer::NoDrop);
    editor.ReleaseOnNote(note, outside);
    EXPECT_FLOAT_EQ(N(note).Left, document::NoteLeftOfSlot(3));
    EXPECT_EQ(document::RawStepOfY(N(note).CentreY()), 18);
    EXPECT_EQ(prompter.beeps, 0);

    // Delete removes the selected note.
    EXPECT_EQ(N(note).ForeColor, document::kColourSelected);
    // dirty is cleared so the check below shows that DeleteCommand itself sets it.
    dirty = false;
    editor.DeleteCommand();
    EXPECT_FALSE(score.Notes.Exists(note));
    EXPECT_TRUE(dirty);
}

TEST_F(NoteEditorTest, KeyboardNoteBlocksTheMouseAndCommitsUnlessCrowded) {
    // The same unison as in the crowded test; k starts alone in slot 2.
    Place(1, 22);
    Place(1, 22, QStringLiteral("Q"));
    const int k = Place(2, 20);
    // Moved next to the unison, the keyboard note is accepted while being entered.
    state.KeyboardNote = k;
    score.Notes.Find(k)->ForeColor = document::kColourKeyboardNote;
    EXPECT_EQ(editor.DropNote(k, 1, 21, false), kCrowded);
    EXPECT_TRUE(score.Notes.Exists(k));
    // While a keyboard note is pending, a canvas press only beeps and creates nothing, so the
    // score keeps three notes.
    editor.PressOnCanvas(At(3, 20));
    EXPECT_EQ(prompter.beeps, 1);
    EXPECT_EQ(score.Notes.Size(), 3);

    editor.CommitKeyboardNote();  // crowded: stays pending, beeps
    EXPECT_EQ(state.KeyboardNote, k);
    EXPECT_EQ(N(k).ForeColor, document::kColourKeyboardNote);
    EXPECT_EQ(prompter.beeps, 2);
    // Back in its own slot, k is no longer crowded, so the commit clears KeyboardNote and
    // recolours k as selected.
    editor.DropNote(k, 2, 20, false);
    editor.CommitKeyboardNote();
    EXPECT_EQ(state.KeyboardNote, 0);
    EXPECT_EQ(N(k).ForeColor, document::kColourSelected);
}

TEST_F(NoteEditorTest, ReverseAndDeleteSpareGivenNotes) {
    MakeBassExercise(1, 4);
    const int user = Place(1, 20, QStringLiteral("h"), QStringLiteral("U2"));
    // Both the user note and the given bass are selected. ReverseCommand toggles the user glyph
    // between "h" and "H" on each call, and DeleteCommand removes only the user note.
    score.Notes.Find(user)->ForeColor = document::kColourSelected;
    score.Notes.Find(given)->ForeColor = document::kColourSelected;
    editor.ReverseCommand();
    EXPECT_EQ(N(user).Caption, QStringLiteral("H"));
    editor.ReverseCommand();
    EXPECT_EQ(N(user).Caption, QStringLiteral("h"));
    editor.DeleteCommand();
    EXPECT_FALSE(score.Notes.Exists(user));
    EXPECT_TRUE(score.Notes.Exists(given));
}

}  // namespace
}  // namespace quillane::editor
