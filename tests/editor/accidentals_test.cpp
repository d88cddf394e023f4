// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/accidentals.h"

#include <gtest/gtest.h>

#include "chord_test_fakes.h"
#include "document/coordinates.h"
#include "document/note_pitch.h"

namespace quillane::editor {
namespace {

using document::Element;

// Two measures of 4/4; notes are created directly at slot and raw step.
class AccidentalsTest : public ::testing::Test {
protected:
    AccidentalsTest() : editor(score, state, dirty, prompter, commands), acc(editor, &catalogue) {
        score.Exercise.MeasureCount = 2;
        score.Exercise.BeatsPerMeasure = 4;
        score.Exercise.BeatUnit = 4;
        SetKey(0);
    }
    void SetKey(int k, bool minor = false) {
        score.Exercise.KeySignature = static_cast<int16_t>(k);
        score.Exercise.Minor = minor ? -1 : 0;
        score.Keys.Rebuild(k);
    }
    int Note(int slot, int raw, const QString& tag = QStringLiteral("U4")) {
        const int i = score.Notes.Add();
        Element* n = score.Notes.Find(i);
        n->Caption = QStringLiteral("q");
        n->Tag = tag;
        n->Left = document::NoteLeftOfSlot(slot);
        const float y = raw > 16 ? document::TrebleStaffY(raw - 9) : document::BassStaffY(raw);
        n->Top = y - n->Height / 2;
        return i;
    }
    // The note's own sign ("" for none).
    QString Sign(int note) {
        for (int i : score.Symbols.Indices()) {
            const Element* s = score.Symbols.Find(i);
            if (s->Tag == QString::number(note) && s->Caption != QStringLiteral(".")) {
                return s->Caption;
            }
        }
        return {};
    }
    void GiveSign(int note, const QString& glyph) {
        const int i = score.Symbols.Add();
        Element* s = score.Symbols.Find(i);
        const Element* n = score.Notes.Find(note);
        s->Caption = glyph;
        s->Tag = QString::number(note);
        s->Left = n->Left - 10;
        s->Top = n->Top;
    }

    document::Score score;
    EditorState state;
    bool dirty = false;
    testing::FakePrompter prompter;
    core::CommandStateTable commands;
    core::ChordCatalogue catalogue;
    NoteEditor editor;
    Accidentals acc;
};

struct SignCase {
    int key;
    int raw;              // the note's raw step
    const char* earlier;  // sign of an earlier note at the same height in the measure
    const char* own;      // the note's sign before the command
    int p;                // 0 raise, 1 lower
    const char* after;    // the note's sign afterwards
};

void PrintTo(const SignCase& c, std::ostream* os) {
    *os << "k=" << c.key << " raw=" << c.raw << " earlier='" << c.earlier << "' own='" << c.own
        << "' " << (c.p == 0 ? "raise" : "lower") << " -> '" << c.after << "'";
}

class SignMachine : public AccidentalsTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(SignMachine, GivesTheSign) {
    const SignCase& c = GetParam();
    SetKey(c.key);
    if (*c.earlier) {
        GiveSign(Note(1, c.raw), QString::fromLatin1(c.earlier));
    }
    const int note = Note(3, c.raw);
    if (*c.own) {
        GiveSign(note, QString::fromLatin1(c.own));
    }
    acc.ApplyAccidental(c.p, note, 0);
    EXPECT_EQ(Sign(note), QString::fromLatin1(c.after));
}

// F4 is raw step 23 (natural in C, sharpened in G); B4 is raw step 26 (flattened in F).
INSTANTIATE_TEST_SUITE_P(Summary, SignMachine,
                         ::testing::Values(
                             // A step the key leaves natural.
                             SignCase{0, 23, "", "", 0, "#"}, SignCase{0, 23, "", "", 1, "b"},
                             SignCase{0, 23, "", "#", 0, "#"}, SignCase{0, 23, "", "#", 1, ""},
                             SignCase{0, 23, "", "b", 1, "b"}, SignCase{0, 23, "", "b", 0, ""},
                             // A step the key sharpens.
                             SignCase{1, 23, "", "", 0, "N"}, SignCase{1, 23, "", "", 1, "n"},
                             SignCase{1, 23, "", "N", 0, "N"}, SignCase{1, 23, "", "N", 1, ""},
                             SignCase{1, 23, "", "n", 1, "n"}, SignCase{1, 23, "", "n", 0, ""},
                             // A step the key flattens.
                             SignCase{-1, 26, "", "", 0, "n"}, SignCase{-1, 26, "", "", 1, "/"},
                             SignCase{-1, 26, "", "/", 1, "/"}, SignCase{-1, 26, "", "/", 0, ""},
                             SignCase{-1, 26, "", "n", 0, "n"}, SignCase{-1, 26, "", "n", 1, ""},
                             // Signs earlier in the measure.
                             SignCase{0, 23, "#", "", 1, "n"}, SignCase{0, 23, "#", "", 0, ""},
                             SignCase{0, 23, "b", "", 0, "n"}, SignCase{0, 23, "N", "", 1, "k"},
                             SignCase{0, 23, "/", "", 0, "l"}, SignCase{0, 23, "n", "", 0, "#"},
                             SignCase{0, 23, "n", "", 1, "b"}, SignCase{0, 23, "#", "n", 0, ""}));

TEST_F(AccidentalsTest, RaisedPitchesReadBack) {
    const int f = Note(1, 23);
    acc.ApplyAccidental(0, f, 0);
    EXPECT_EQ(document::PitchOfNote(score, f), 66);
    const int later = Note(2, 23);
    EXPECT_EQ(document::PitchOfNote(score, later), 66);
    acc.ApplyAccidental(1, later, 0);
    EXPECT_EQ(document::PitchOfNote(score, later), 65);
    EXPECT_TRUE(dirty);
}

TEST_F(AccidentalsTest, ChangeClearsLaterUserSignsButNotGivenOnes) {
    const int first = Note(1, 23);
    const int user = Note(3, 23);
    const int givenNote = Note(4, 23, QStringLiteral("L4"));
    const int nextMeasure = Note(5, 23);
    GiveSign(user, QStringLiteral("b"));
    GiveSign(givenNote, QStringLiteral("b"));
    GiveSign(nextMeasure, QStringLiteral("b"));
    acc.ApplyAccidental(0, first, 0);
    EXPECT_EQ(Sign(first), QStringLiteral("#"));
    EXPECT_EQ(Sign(user), QString());
    EXPECT_EQ(Sign(givenNote), QStringLiteral("b"));
    EXPECT_EQ(Sign(nextMeasure), QStringLiteral("b"));
}

TEST_F(AccidentalsTest, SignsOfTheSameSlotAvoidEachOther) {
    // A unison partner's sign already stands there: no second sign is made.
    const int a = Note(2, 23);
    const int b = Note(2, 23);
    acc.ApplyAccidental(0, a, 0);
    acc.ApplyAccidental(0, b, 0);
    EXPECT_EQ(score.Symbols.Size(), 1);
    EXPECT_EQ(document::PitchOfNote(score, b), 66);
    // A sign one step away moves 7 px left.
    const int c = Note(2, 24);
    acc.ApplyAccidental(1, c, 0);
    const Element* cs = nullptr;
    for (int i : score.Symbols.Indices()) {
        if (score.Symbols.Find(i)->Tag == QString::number(c)) {
            cs = score.Symbols.Find(i);
        }
    }
    ASSERT_NE(cs, nullptr);
    EXPECT_FLOAT_EQ(cs->Left, document::ChordBoxLeftOfSlot(2) - 7);
}

TEST_F(AccidentalsTest, PlaceNoteByPitchSpellings) {
    // 54 in C major: F3 with a sharp, on the bass staff.
    const int fs = acc.PlaceNoteByPitch(54, 2, true, QStringLiteral("q"), QStringLiteral("U4"), 0,
                                        0, 0, QString());
    EXPECT_EQ(document::StaffStepOfY(score.Notes.Find(fs)->CentreY()), 7);
    EXPECT_EQ(Sign(fs), QStringLiteral("#"));
    EXPECT_EQ(document::PitchOfNote(score, fs), 54);
    EXPECT_FLOAT_EQ(score.Notes.Find(fs)->Left, document::NoteLeftOfSlot(2));

    // A stored Top one step above the computed one: shown there with a lowering sign.
    // 66 would be F#4; stored at G4 it is spelled Gb.
    const float g4Top = document::TrebleStaffY(15) - 34;
    const int gb = acc.PlaceNoteByPitch(66, 5, false, QStringLiteral("q"), QStringLiteral("U4"), 0,
                                        0, g4Top, QString());
    EXPECT_FLOAT_EQ(score.Notes.Find(gb)->Top, g4Top);
    EXPECT_EQ(Sign(gb), QStringLiteral("b"));
    EXPECT_EQ(document::PitchOfNote(score, gb), 66);
}

TEST_F(AccidentalsTest, PlaceNoteByPitchWithAChordUsesItsMembers) {
    ASSERT_TRUE(catalogue.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Chord2.crd")));
    SetKey(0, true);  // A minor
    // The leading tone of V: G#4, not Ab4.
    const int n = acc.PlaceNoteByPitch(68, 1, false, QStringLiteral("q"), QStringLiteral("U4"), 0,
                                       0, 0, QStringLiteral("1004"));
    EXPECT_EQ(document::StaffStepOfY(score.Notes.Find(n)->CentreY()), 15);
    EXPECT_EQ(Sign(n), QStringLiteral("#"));
    EXPECT_EQ(document::PitchOfNote(score, n), 68);
}

TEST_F(AccidentalsTest, StoredNotesReadBackTheirStoredPitch) {
    // F#4 then F4 in the same measure at the same height: the second one needs a natural,
    // which placing by pitch alone would not write.
    SetKey(0);
    const float f4Top = document::TrebleStaffY(14) - 34;
    Element sharp = document::NoteTemplate();
    sharp.Caption = QStringLiteral("q");
    sharp.iCaption = core::CodeOfGlyph(QStringLiteral("q"));
    sharp.Tag = QStringLiteral("U4");
    sharp.AbsTime = 1;
    sharp.AbsNoteNum = 23;
    sharp.StdNoteNum = 66;
    sharp.Top = f4Top;
    Element plain = sharp;
    plain.AbsTime = 2;
    plain.StdNoteNum = 65;
    Element chord = document::ChordBoxTemplate();
    chord.Caption = QStringLiteral("I");
    chord.Tag = QStringLiteral("U0001");
    chord.AbsTime = 2;
    chord.Top = 225;
    chord.Height = 17;
    score.ElementCollection = {sharp, plain, chord};

    EXPECT_EQ(acc.PlaceStoredElements(), 0);
    ASSERT_EQ(score.Notes.Size(), 2);
    const std::vector<int> notes = score.Notes.Indices();
    EXPECT_EQ(document::PitchOfNote(score, notes[0]), 66);
    EXPECT_EQ(document::PitchOfNote(score, notes[1]), 65);
    EXPECT_EQ(Sign(notes[1]), QStringLiteral("n"));
    ASSERT_EQ(score.Chords.Size(), 1);
    const Element& box = *score.Chords.Find(score.Chords.Indices()[0]);
    EXPECT_FLOAT_EQ(box.Left, document::ChordBoxLeftOfSlot(2));
    EXPECT_EQ(box.Tag, QStringLiteral("U0001"));
}

}  // namespace
}  // namespace quillane::editor
