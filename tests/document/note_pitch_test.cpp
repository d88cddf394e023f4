// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/note_pitch.h"

#include <gtest/gtest.h>

#include "document/coordinates.h"

using namespace quillane::document;

namespace {

// A score of one canvas with B beats per measure in key k.
Score MakeScore(int k, int beats = 4) {
    Score s;
    s.Exercise.KeySignature = static_cast<int16_t>(k);
    s.Exercise.BeatsPerMeasure = static_cast<int16_t>(beats);
    s.Exercise.MeasureCount = 2;
    s.Keys.Rebuild(k);
    return s;
}

// A note on the treble staff at staff step e in slot t.
int AddTrebleNote(Score& s, int t, int e, const char* glyph = "q") {
    const int i = s.Notes.Add();
    Element& n = *s.Notes.Find(i);
    n.Caption = glyph;
    n.Left = NoteLeftOfSlot(t);
    n.Top = TrebleStaffY(e) - n.Height / 2;
    n.Tag = "U4";
    return i;
}

int AddSign(Score& s, int note, const char* glyph) {
    const Element& n = *s.Notes.Find(note);
    const int i = s.Symbols.Add();
    Element& a = *s.Symbols.Find(i);
    a.Caption = glyph;
    a.Left = n.Left - 10;
    a.Top = n.Top;
    a.Tag = QString::number(note);
    return i;
}

}  // namespace

TEST(PitchOfNote, SharpCarriesThroughTheMeasureOnly) {
    Score s = MakeScore(0);
    const int f5 = AddTrebleNote(s, 1, 21);  // top line F5
    EXPECT_EQ(PitchOfNote(s, f5), 77);
    AddSign(s, f5, "#");
    EXPECT_EQ(PitchOfNote(s, f5), 78);
    const int later = AddTrebleNote(s, 3, 21, "Q");
    EXPECT_EQ(CarriedAccidental(s, later), 1);
    EXPECT_EQ(PitchOfNote(s, later), 78);
    const int nextBar = AddTrebleNote(s, 5, 21);
    EXPECT_EQ(PitchOfNote(s, nextBar), 77);
    // A unison partner in the same slot takes the sign of its partner.
    const int partner = AddTrebleNote(s, 1, 21, "Q");
    EXPECT_EQ(OwnAccidental(s, partner), 1);
    EXPECT_EQ(PitchOfNote(s, partner), 78);
}

TEST(PitchOfNote, SignsOnKeyAlteredSteps) {
    struct Case {
        int k;
        int step;  // treble staff step
        const char* sign;
        int pitch;
    };
    const Case cases[] = {
        {1, 14, "", 66},   // G major: F4 reads F#
        {1, 14, "n", 65},  // natural
        {1, 14, "N", 67},  // double sharp on F# step: G
        {1, 14, "#", 66},  // a sharp on an already sharp step changes nothing
        {-1, 17, "", 70},  // F major: B4 reads Bb
        {-1, 17, "n", 71},
        {-1, 17, "/", 69},  // double flat on the Bb step: A
        {0, 17, "b", 70},
        {0, 17, "/", 69},
        {0, 15, "N", 69},  // G4 double sharp
        {0, 15, "k", 68},
        {0, 15, "n", 67},
    };
    for (const Case& c : cases) {
        Score s = MakeScore(c.k);
        const int n = AddTrebleNote(s, 1, c.step);
        if (*c.sign) {
            AddSign(s, n, c.sign);
        }
        EXPECT_EQ(PitchOfNote(s, n), c.pitch) << "k=" << c.k << " step " << c.step << c.sign;
    }
}

TEST(AddcolnClass, LeavesOutFurnitureAndChordMemberCanvas) {
    Score s = MakeScore(0);
    const int n = AddTrebleNote(s, 3, 15);
    const int dot = AddSign(s, n, ".");
    s.Symbols.Find(dot)->Left = s.Notes.Find(n)->Left + 300;  // a dot far right still gets slot 3
    const int clef = s.Symbols.Add();
    s.Symbols.Find(clef)->Tag = "fix";
    const int member = s.Notes.Add();
    s.Notes.Find(member)->LinkItem = "2";
    const int box = s.Chords.Add();
    s.Chords.Find(box)->Left = ChordBoxLeftOfSlot(3);
    s.Chords.Find(box)->Tag = "U0004";

    AddcolnClass(s);
    ASSERT_EQ(s.ElementCollection.size(), 3U);
    const Element& note = s.ElementCollection[0];
    EXPECT_EQ(note.LabelType, kNoteElement);
    EXPECT_EQ(note.AbsTime, 3);
    EXPECT_EQ(note.AbsNoteNum, 24);
    EXPECT_EQ(note.StdNoteNum, 67);
    EXPECT_EQ(note.iCaption, 4);
    EXPECT_EQ(s.ElementCollection[1].LabelType, kScoreSymbol);
    EXPECT_EQ(s.ElementCollection[1].AbsTime, 3);
    EXPECT_EQ(s.ElementCollection[2].LabelType, kChordBox);
    EXPECT_EQ(s.ElementCollection[2].AbsTime, 3);
}
