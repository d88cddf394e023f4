// SPDX-License-Identifier: GPL-3.0-or-later
// A press on a note that does not move it to another step changes nothing: not its pitch,
// not its signs, not the signs it governs later in its measure, not the changed flag.

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "chord_test_fakes.h"
#include "document/coordinates.h"
#include "document/note_pitch.h"
#include "editor/accidentals.h"
#include "editor/note_editor.h"

namespace quillane::editor {
namespace {

using document::Element;

// Two measures of 4/4 without an exercise.
class MoveBackTest : public ::testing::Test {
public:
    MoveBackTest() : editor(score, state, dirty, prompter, commands), acc(editor) {
        score.Exercise.MeasureCount = 2;
        score.Exercise.BeatsPerMeasure = 4;
        score.Exercise.BeatUnit = 4;
        SetKey(0);
    }
    void SetKey(int k) {
        score.Exercise.KeySignature = static_cast<int16_t>(k);
        score.Keys.Rebuild(k);
    }
    // A quarter note dropped at slot and raw step as the mouse drops it.
    int Note(int slot, int raw) {
        const int i = score.Notes.Add();
        Element* n = score.Notes.Find(i);
        n->Caption = QStringLiteral("q");
        n->Tag = QStringLiteral("U4");
        editor.DropNote(i, slot, raw, true);
        return i;
    }
    int Raise(int note) {
        acc.ApplyAccidental(0, note, 0);
        return note;
    }
    int Lower(int note) {
        acc.ApplyAccidental(1, note, 0);
        return note;
    }
    // The pointer over a note's head, dy pixels below its centre.
    MouseInput OnHead(int note, float dy = 0) {
        const Element& n = *score.Notes.Find(note);
        MouseInput in;
        in.x = n.CentreX();
        in.y = n.CentreY() + dy;
        return in;
    }
    // Every pitch and every sign of the score, with its place and owner.
    std::vector<QString> Picture() {
        std::vector<QString> out;
        for (int i : score.Notes.Indices()) {
            const Element& n = *score.Notes.Find(i);
            out.push_back(QStringLiteral("note %1 at %2,%3 pitch %4")
                              .arg(i)
                              .arg(n.Left)
                              .arg(n.Top)
                              .arg(document::PitchOfNote(score, i)));
        }
        for (int i : score.Symbols.Indices()) {
            const Element& s = *score.Symbols.Find(i);
            if (!s.IsFix()) {
                out.push_back(QStringLiteral("sign %1 of %2 at %3,%4")
                                  .arg(s.Caption, s.Tag)
                                  .arg(s.Left)
                                  .arg(s.Top));
            }
        }
        return out;
    }

    document::Score score;
    EditorState state;
    bool dirty = false;
    testing::FakePrompter prompter;
    core::CommandStateTable commands;
    NoteEditor editor;
    Accidentals acc;
};

// One written situation: the key and the notes; returns the note that is pressed.
struct Situation {
    const char* name;
    int key;
    std::function<int(MoveBackTest&)> write;
};

// G4 is raw step 24, F4 23 (sharpened in G major), B4 26 (flattened in F major).
const Situation kSituations[] = {
    {"sharp", 0, [](MoveBackTest& t) { return t.Raise(t.Note(3, 24)); }},
    {"flat", 0, [](MoveBackTest& t) { return t.Lower(t.Note(3, 24)); }},
    {"natural", -1, [](MoveBackTest& t) { return t.Raise(t.Note(3, 26)); }},
    {"double_sharp", 1, [](MoveBackTest& t) { return t.Raise(t.Note(3, 23)); }},
    {"double_flat", -1, [](MoveBackTest& t) { return t.Lower(t.Note(3, 26)); }},
    {"sign_carried_from_an_earlier_note", 0,
     [](MoveBackTest& t) {
         t.Raise(t.Note(1, 24));
         return t.Note(2, 24);
     }},
    {"sign_governing_a_later_natural", 0,
     [](MoveBackTest& t) {
         const int first = t.Raise(t.Note(1, 24));
         t.Lower(t.Note(2, 24));
         return first;
     }},
    {"altered_by_the_key_signature", 1, [](MoveBackTest& t) { return t.Note(3, 23); }},
};

enum class Mode { Edit, Input, InputWithShift };
enum class Gesture { Click, DragBack };

class NoteStaysPut : public MoveBackTest,
                     public ::testing::WithParamInterface<std::tuple<Situation, Mode, Gesture>> {};

TEST_P(NoteStaysPut, PitchSignsAndChangedFlagStay) {
    const auto& [situation, mode, gesture] = GetParam();
    SetKey(situation.key);
    const int note = situation.write(*this);
    const std::vector<QString> before = Picture();
    dirty = false;

    state.Mode = mode == Mode::Edit ? EditMode::Edit : EditMode::Input;
    // Pressed below the centre of the head: that point lies on the next step down.
    MouseInput press = OnHead(note, 3);
    press.shift = mode == Mode::InputWithShift;
    // Back at another point of the note's own step and slot.
    MouseInput back = OnHead(note, 1);
    back.x += 2;
    back.shift = press.shift;
    editor.PressOnNote(note, press);
    if (gesture == Gesture::Click) {
        editor.ReleaseOnNote(note, press);
    } else {
        MouseInput away = press;
        away.x += 100;  // two slots on
        away.y -= 20;   // five steps up
        editor.MoveOnNote(note, away);
        editor.MoveOnNote(note, back);
        editor.ReleaseOnNote(note, back);
    }

    EXPECT_EQ(Picture(), before);
    EXPECT_FALSE(dirty);
    EXPECT_FALSE(state.DragInProgress);
    EXPECT_EQ(score.Notes.Find(note)->ForeColor, document::kColourSelected);
}

std::string NameOf(const ::testing::TestParamInfo<std::tuple<Situation, Mode, Gesture>>& info) {
    const auto& [situation, mode, gesture] = info.param;
    const char* modes[] = {"edit", "input", "input_shift"};
    return std::string(situation.name) + "_" + modes[static_cast<int>(mode)] +
           (gesture == Gesture::Click ? "_click" : "_drag_back");
}

INSTANTIATE_TEST_SUITE_P(Signs, NoteStaysPut,
                         ::testing::Combine(::testing::ValuesIn(kSituations),
                                            ::testing::Values(Mode::Edit, Mode::Input,
                                                              Mode::InputWithShift),
                                            ::testing::Values(Gesture::Click, Gesture::DragBack)),
                         NameOf);

TEST_F(MoveBackTest, AMoveToAnotherStepMovesTheNoteAndARefusedOneReturnsItWithItsSign) {
    const int g = Raise(Note(3, 24));  // G#4
    const std::vector<QString> before = Picture();
    dirty = false;
    state.Mode = EditMode::Edit;

    // Dropped outside the note area: back in place, sharp and all, nothing changed.
    editor.PressOnNote(g, OnHead(g));
    MouseInput outside = OnHead(g);
    outside.x = 600;
    editor.MoveOnNote(g, outside);
    editor.ReleaseOnNote(g, outside);
    EXPECT_EQ(Picture(), before);
    EXPECT_FALSE(dirty);

    // One step up: A4, written anew without the sign, and the score is changed.
    editor.PressOnNote(g, OnHead(g));
    MouseInput up = OnHead(g, -4);
    editor.MoveOnNote(g, up);
    editor.ReleaseOnNote(g, up);
    EXPECT_EQ(document::RawStepOfY(score.Notes.Find(g)->CentreY()), 25);
    EXPECT_EQ(document::PitchOfNote(score, g), 69);
    EXPECT_TRUE(dirty);
}

}  // namespace
}  // namespace quillane::editor
