// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "chord_test_fakes.h"
#include "document/coordinates.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "editor/accidentals.h"
#include "editor/chord_box_host.h"
#include "editor/chord_boxes.h"
#include "editor/chord_tree.h"
#include "editor/exercise_properties.h"
#include "editor/file_commands.h"
#include "editor/key_handler.h"

namespace quillane::editor {
namespace {

using document::Element;

// The keyboard's host: nothing of the window is needed to move notes.
class QuietKeyHost : public IKeyHost {
public:
    // Every host call is a no-op or returns a fixed value: no chord box found, tempo 120, tempo
    // changes accepted.
    void CancelChordHint() override {}
    int FindChordBox(int) const override { return 0; }
    int FirstChordBox() const override { return 0; }
    void SelectChordBox(int) override {}
    bool ChordMemberErrorShown() const override { return false; }
    void OpenChordDialog(const QString&) override {}
    void RunCommand(const QString&) override {}
    void ChooseNoteValueByKey(int) override {}
    int Tempo() const override { return 120; }
    bool SetTempo(int) override { return true; }
    ScrollPosition Scroll() const override { return {}; }
    void SetScrollValue(int) override {}
    void ShowError(const QString&) override {}
};

// A start exercise loaded as the program loads it, with a few notes of the student already
// written (an upper voice in every slot, one of them raised), and its history.
class EditHistoryTest : public ::testing::Test {
public:
    // Members are built in declaration order, and each takes references to members declared above
    // it. Moving a declaration would hand a constructor an object not yet built.
    EditHistoryTest()
        : editor(score, state, dirty, prompter, commands),
          acc(editor, &testing::ShippedCatalogue()),
          boxHost(editor, acc),
          boxes(score, testing::ShippedCatalogue(), commands, prompter, boxHost),
          keys(editor, acc, commands, keyHost),
          history(score, state) {
        // The editor is constructed before the chord boxes exist, so its chord-box selection is
        // wired up here afterwards.
        editor.SelectChordBox = [this](int box) { boxes.SelectChordBox(box); };
    }

    void Load(const char* name) {
        // The file is read from the installed data directory; a failed read stops the test with
        // the reader's error text.
        const auto read = document::ReadHarmonyFile(QStringLiteral(QUILLANE_APP_DATA_DIR "/") +
                                                    QString::fromLatin1(name));
        ASSERT_TRUE(read.has_value()) << read.error().text.toStdString();
        score.Header = read->Header;
        score.Exercise = read->Exercise;
        IScoreWindowHost host;
        // Staves are drawn before the stored elements are put back, so the elements are placed
        // onto a drawn score.
        ASSERT_TRUE(host.DrawStaves(score, nullptr, prompter));
        score.ElementCollection = read->Elements;
        acc.PlaceStoredElements();
        state.Mode = EditMode::Input;
        const bool bass = score.Exercise.IsBassExercise();
        for (int slot = 1; slot <= score.Exercise.SlotCount(); ++slot) {
            const int given = editor.FindGivenNote(slot);
            if (given == 0) {
                continue;  // the given note of an earlier slot still sounds
            }
            const Element& g = *score.Notes.Find(given);
            // Well away from the given voice, on its other staff.
            const int note =
                acc.PlaceNoteByPitch(bass ? 72 : 48, slot, !bass, QStringLiteral("q"),
                                     QStringLiteral("U") + g.Tag.mid(1), 0, 0, 0, QString());
            editor.SettleNote(note, 0);
            userNotes.push_back(note);
        }
        // The second user note is raised so that sharp-removing and lowering cases have an
        // accidental to work on. This needs at least two slots with a given note.
        Select(userNotes[1]);
        acc.RaiseCommand();
        editor.ClearSelection(true);
        // The history starts from the prepared score, so none of this setup counts as an undoable
        // step.
        history.Reset();
    }

    // The harmony file the score saves now.
    QByteArray Bytes() {
        // Works on a copy, resetting note colours and chord-box backgrounds there. A selection or
        // highlight then leaves the saved bytes unchanged, while the live score keeps its colours.
        document::Score copy = score;
        for (int i : copy.Notes.Indices()) {
            copy.Notes.Find(i)->ForeColor = document::kColourBlack;
        }
        for (int i : copy.Chords.Indices()) {
            copy.Chords.Find(i)->BackColor = copy.Chords.Template().BackColor;
        }
        document::AddcolnClass(copy);
        document::HarmonyFile file;
        file.Header = copy.Header;
        file.Exercise = copy.Exercise;
        file.Elements = copy.ElementCollection;
        const auto encodedOut = document::EncodeHarmonyFile(file);
        EXPECT_TRUE(encodedOut.has_value());
        // If encoding fails, the expectation fails and an empty array is returned instead.
        QByteArray out = encodedOut.value_or(QByteArray());
        return out;
    }

    void Select(int note) {
        // Selection is carried by note colour: other selections are cleared, then this note is
        // painted in the selected colour.
        editor.ClearSelection(false);
        score.Notes.Find(note)->ForeColor = document::kColourSelected;
    }
    std::vector<int> UserNotes() const {
        // Rebuilt on every call, because deletes and inserts change which indices exist.
        std::vector<int> out;
        for (int i : score.Notes.Indices()) {
            const Element& n = *score.Notes.Find(i);
            if (n.Canvas() == document::kMainCanvas && n.Tag.startsWith(u'U')) {
                out.push_back(i);
            }
        }
        return out;
    }
    MouseInput At(float x, float y) {
        MouseInput in;
        in.x = x;
        in.y = y;
        return in;
    }
    // Input mode: a click in a slot at a treble (or bass) staff step, released in place.
    void ClickNote(int slot, int step, bool treble) {
        state.Mode = EditMode::Input;
        // Six units to the right of the slot's left edge lands the click inside that slot.
        const float x = document::NoteLeftOfSlot(slot) + 6;
        const float y = treble ? document::TrebleStaffY(step) : document::BassStaffY(step);
        editor.PressOnCanvas(At(x, y));
        editor.ReleaseOnCanvas(At(x, y));
    }
    // Edit mode: the note is taken by its head and dropped `steps` staff steps higher.
    void Drag(int note, int steps) {
        state.Mode = EditMode::Edit;
        // Takes a copy, so the press position stays fixed even if the note moves during the drag.
        const Element n = *score.Notes.Find(note);
        const float x = n.CentreX();
        const float y = n.CentreY();
        editor.PressOnNote(note, At(x, y));
        // Screen y grows downwards, so each step up subtracts 4. Steps = 0 drops the note where it
        // was taken.
        editor.MoveOnCanvas(At(x, y - 4.0F * steps));
        editor.ReleaseOnNote(note, At(x, y - 4.0F * steps));
    }
    int FirstChordBox() const { return boxes.FirstChordBox(); }

    document::Score score;
    EditorState state;
    bool dirty = false;
    testing::FakePrompter prompter;
    core::CommandStateTable commands;
    NoteEditor editor;
    Accidentals acc;
    ChordBoxEditorHost boxHost;
    ChordBoxes boxes;
    QuietKeyHost keyHost;
    KeyHandler keys;
    EditHistory history;
    std::vector<int> userNotes;
};

// One edit with the name the history must report for it after a checkpoint.
struct ActionCase {
    const char* name;  // the step's name in the Edit menu
    std::function<void(EditHistoryTest&)> act;
};

class EditActionTest : public EditHistoryTest, public ::testing::WithParamInterface<ActionCase> {};

// Each edit must change the saved bytes and make exactly one step. Undo, redo and undo again must
// restore the bytes before and after each time.
TEST_P(EditActionTest, UndoGivesTheBytesBeforeAndRedoThoseAfter) {
    Load("st01.hm");
    const QByteArray before = Bytes();
    GetParam().act(*this);
    ASSERT_TRUE(history.Checkpoint());
    const QByteArray after = Bytes();
    ASSERT_NE(before, after);
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(history.UndoName(), QString::fromUtf8(GetParam().name));

    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.RedoName(), QString::fromUtf8(GetParam().name));
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(Bytes(), after);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Bytes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEdit, EditActionTest,
    ::testing::Values(
        ActionCase{"音符の入力", [](EditHistoryTest& t) { t.ClickNote(3, 2, true); }},
        ActionCase{"音符の入力",
                   [](EditHistoryTest& t) {
                       // A dotted half chosen freely: the note and its dot are one action.
                       t.state.FreeNoteChoice = true;
                       t.state.Dot = true;
                       t.state.CurrentGlyph = QStringLiteral("h");
                       t.ClickNote(2, 4, true);
                   }},
        ActionCase{"音符の移動", [](EditHistoryTest& t) { t.Drag(t.userNotes[1], 3); }},
        ActionCase{"音符の移動",
                   [](EditHistoryTest& t) {
                       t.Select(t.userNotes[0]);
                       t.keys.MoveSelectedNotes(-2);
                   }},
        ActionCase{"音符の削除",
                   [](EditHistoryTest& t) {
                       t.Select(t.userNotes[1]);  // the raised one: its sharp goes too
                       t.editor.DeleteCommand();
                   }},
        ActionCase{"臨時記号の変更",
                   [](EditHistoryTest& t) {
                       t.Select(t.userNotes[2]);
                       t.acc.RaiseCommand();
                   }},
        ActionCase{"臨時記号の変更",
                   [](EditHistoryTest& t) {
                       t.Select(t.userNotes[1]);
                       t.acc.LowerCommand();
                   }},
        ActionCase{"符尾の向きの反転",
                   [](EditHistoryTest& t) {
                       t.Select(t.userNotes[0]);
                       t.editor.ReverseCommand();
                   }},
        ActionCase{"和音記号の設定",
                   [](EditHistoryTest& t) {
                       // Setting the symbol also fills the chord-member window, which is
                       // not part of the score.
                       t.boxes.SetChordSymbol(t.FirstChordBox(),
                                              PackChordResult(QStringLiteral("c0004")));
                   }},
        ActionCase{"課題のプロパティ", [](EditHistoryTest& t) {
                       // The form is edited and confirmed with the fake prompter; confirmation
                       // must succeed for the exercise to change.
                       ExerciseForm form = ExerciseForm::FromExercise(t.score.Exercise);
                       form.exerciseName = QStringLiteral("和声の課題 改");
                       form.advice = QStringLiteral("導音は主音へ");
                       ASSERT_TRUE(ConfirmExerciseForm(form, t.score.Exercise, t.prompter));
                   }}));

TEST_F(EditHistoryTest, SelectingAndColouringAreNoSteps) {
    Load("st02.hm");
    Select(userNotes[0]);
    boxes.SelectChordBox(FirstChordBox());  // fills the chord-member window
    // Marking a note only changes its colour, which Bytes resets before encoding.
    score.Notes.Find(userNotes[2])->ForeColor = document::kColourMarked;
    // Pressing on a note and letting it go where it was is no edit either.
    Drag(userNotes[3], 0);
    // On failure, the name of the step that was wrongly recorded is printed.
    EXPECT_FALSE(history.Checkpoint()) << history.UndoName().toStdString();
    EXPECT_EQ(history.Count(), 0);
    EXPECT_TRUE(history.IsClean());
}

TEST_F(EditHistoryTest, ActionsInProgressAreNotSteps) {
    Load("st01.hm");
    state.Mode = EditMode::Input;
    const float x = document::NoteLeftOfSlot(2) + 6;
    // Pressed but not released: the note is still being placed, so no step may be cut yet.
    editor.PressOnCanvas(At(x, document::TrebleStaffY(3)));
    EXPECT_FALSE(history.Checkpoint());
    EXPECT_FALSE(history.CanUndo());
    editor.ReleaseOnCanvas(At(x, document::TrebleStaffY(3)));
    EXPECT_TRUE(history.Checkpoint());
    EXPECT_TRUE(history.CanUndo());
    // No undo is allowed while playing.
    state.Mode = EditMode::Play;  // playing
    EXPECT_FALSE(history.Undo());
}

TEST_F(EditHistoryTest, RunsOfKeyMovesMergeIntoOneStep) {
    Load("st03.hm");
    const QByteArray start = Bytes();
    const QString keyMove = QStringLiteral("key-move");
    Select(userNotes[0]);
    for (int i = 0; i < 3; ++i) {
        keys.MoveSelectedNotes(1);
        // Checkpoints with the same tag after one another merge into the step already open, so
        // three moves count as one.
        history.Checkpoint(keyMove);
    }
    EXPECT_EQ(history.Count(), 1);
    const QByteArray up3 = Bytes();
    // Another action ends the run; the next presses are a step of their own.
    ClickNote(4, 5, true);
    // An untagged checkpoint ends the run. The later key move starts a third step even though it
    // uses the same tag.
    history.Checkpoint();
    Select(userNotes[0]);
    keys.MoveSelectedNotes(-1);
    history.Checkpoint(keyMove);
    EXPECT_EQ(history.Count(), 3);
    history.Undo();
    history.Undo();
    EXPECT_EQ(Bytes(), up3);
    history.Undo();
    EXPECT_EQ(Bytes(), start);
    // A run that comes back to where it started leaves nothing to undo.
    history.Reset();
    Select(userNotes[0]);
    // Up two and back down two leaves the score as it was, so the merged run records no step at
    // all.
    for (int step : {1, 1, -1, -1}) {
        keys.MoveSelectedNotes(step);
        history.Checkpoint(keyMove);
    }
    EXPECT_EQ(history.Count(), 0);
}

TEST_F(EditHistoryTest, TheSavedStateIsCleanAgainAfterUndoing) {
    Load("st01.hm");
    EXPECT_TRUE(history.IsClean());
    ClickNote(2, 3, true);
    // After the click the score differs from the loaded one, so it is no longer clean.
    history.Checkpoint();
    EXPECT_FALSE(history.IsClean());
    history.SetClean();  // saved
    Select(userNotes[0]);
    editor.DeleteCommand();
    history.Checkpoint();
    EXPECT_FALSE(history.IsClean());
    history.Undo();
    // Undoing back to the saved point makes the history clean again; going one step further down
    // makes it unclean.
    EXPECT_TRUE(history.IsClean());
    history.Undo();
    EXPECT_FALSE(history.IsClean());
    history.Redo();
    EXPECT_TRUE(history.IsClean());
    // A new action below the saved state makes the saved state unreachable.
    history.Undo();
    // Redo past the save is discarded here, so the saved state can no longer be reached by undo or
    // redo.
    ClickNote(4, 1, true);
    history.Checkpoint();
    EXPECT_FALSE(history.IsClean());
    while (history.Undo()) {
    }
    EXPECT_FALSE(history.IsClean());
    // Opening a file forgets the history.
    history.Reset();
    EXPECT_TRUE(history.IsClean());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    // A restored recovery copy was never saved: not even undoing reaches a saved state.
    history.MarkUnsaved();
    EXPECT_FALSE(history.IsClean());
    ClickNote(4, 1, true);
    history.Checkpoint();
    history.Undo();
    EXPECT_FALSE(history.IsClean());
    history.SetClean();
    EXPECT_TRUE(history.IsClean());
}

TEST_F(EditHistoryTest, TwoHundredRandomEditsUndoToTheStartAndRedoToTheEnd) {
    Load("st04.hm");
    const QByteArray start = Bytes();
    // A fixed seed makes the 200 edits the same on every run; pick(n) returns 0..n-1 evenly.
    std::mt19937 random(15);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const int slotCount = score.Exercise.SlotCount();
    const bool bass = score.Exercise.IsBassExercise();
    for (int i = 0; i < 200; ++i) {
        const std::vector<int> notes = UserNotes();
        const int note =
            notes.empty() ? 0 : notes[static_cast<size_t>(pick(static_cast<int>(notes.size())))];
        QString key;
        // With no user notes left, only a click is possible; otherwise one of seven edits is
        // picked, with 6 falling to the chord-symbol default.
        switch (notes.empty() ? 0 : pick(7)) {
            case 0:
                ClickNote(1 + pick(slotCount), pick(9), !bass);
                break;
            case 1:
                // Steps run from -3 to 3, and 0 is no edit, so some checkpoints record nothing.
                // Count therefore stays below 200, and at least 50 steps are required.
                Drag(note, pick(7) - 3);
                break;
            case 2:
                Select(note);
                keys.MoveSelectedNotes(pick(2) == 0 ? 1 : -1);
                // Only key moves carry a tag, so consecutive key moves merge as in
                // RunsOfKeyMovesMergeIntoOneStep.
                key = QStringLiteral("key-move");
                break;
            case 3:
                Select(note);
                editor.DeleteCommand();
                break;
            case 4:
                Select(note);
                pick(2) == 0 ? acc.RaiseCommand() : acc.LowerCommand();
                break;
            case 5:
                Select(note);
                editor.ReverseCommand();
                break;
            default:
                boxes.SetChordSymbol(FirstChordBox() + pick(slotCount),
                                     PackChordResult(pick(2) == 0 ? QStringLiteral("c0001")
                                                                  : QStringLiteral("c0013")));
                break;
        }
        // Selection is cleared before the checkpoint, so selection colours are not left behind in
        // the score.
        editor.ClearSelection(true);
        history.Checkpoint(key);
    }
    const QByteArray end = Bytes();
    ASSERT_GT(history.Count(), 50);
    int undone = 0;
    while (history.Undo()) {
        ++undone;
    }
    // Count still gives every step after undoing, so it must equal the number of undos that
    // succeeded.
    EXPECT_EQ(undone, history.Count());
    EXPECT_EQ(Bytes(), start);
    // Load reset the history at the start bytes, so undoing everything returns to the clean point.
    EXPECT_TRUE(history.IsClean());
    while (history.Redo()) {
    }
    EXPECT_EQ(Bytes(), end);
}

}  // namespace
}  // namespace quillane::editor
