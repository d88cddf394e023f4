// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/chord_box_host.h"

#include <gtest/gtest.h>

#include "chord_test_fakes.h"
#include "document/coordinates.h"
#include "document/note_pitch.h"

namespace quillane::editor {
namespace {

// The chord-member window end to end over the note editor: the planned pitches become notes
// on the chord-member canvas that read back as those pitches, spelled as the chord spells
// them, and a new selection replaces them.
class ChordBoxHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_catalogue = &testing::ShippedCatalogue();
        ASSERT_EQ(s_catalogue->Count(), 178);
    }

    void Prepare(int k, bool minor, int givenBass, const QString& chordTag) {
        score.Exercise.KeySignature = static_cast<int16_t>(k);
        score.Exercise.Minor = minor ? -1 : 0;
        score.Exercise.MeasureCount = 1;
        score.Exercise.BeatsPerMeasure = 4;
        score.Exercise.BassExercise = -1;
        score.Exercise.ValidChordCount = 40;
        score.Keys.Rebuild(k);
        accidentals.PlaceNoteByPitch(givenBass, 1, true, QStringLiteral("q"), QStringLiteral("L4"),
                                     0, 0, 0.0F, QString());
        const int box = score.Chords.Add();
        score.Chords.Find(box)->Left = document::ChordBoxLeftOfSlot(1);
        score.Chords.Find(box)->Tag = chordTag;
    }

    std::vector<int> MemberNotes() const {
        std::vector<int> out;
        for (const int i : score.Notes.Indices()) {
            if (score.Notes.Find(i)->Tag == QStringLiteral("C1")) {
                out.push_back(i);
            }
        }
        return out;
    }

    QString OwnSign(int note) const {
        const int s = document::OwnAccidental(score, note);
        return s == 0 ? QString() : score.Symbols.Find(s)->Caption;
    }

    static const core::ChordCatalogue* s_catalogue;
    document::Score score;
    EditorState state;
    bool dirty = false;
    testing::FakePrompter prompter;
    core::CommandStateTable commands;
    NoteEditor editor{score, state, dirty, prompter, commands};
    Accidentals accidentals{editor, s_catalogue};
    ChordBoxEditorHost host{editor, accidentals};
    ChordBoxes boxes{score, *s_catalogue, commands, prompter, host};
};
const core::ChordCatalogue* ChordBoxHostTest::s_catalogue = nullptr;

TEST_F(ChordBoxHostTest, BorrowedSixthIsSpelledWithFlats) {
    Prepare(0, false, 44, QStringLiteral("U0032"));  // $VI over A-flat 2 in C major
    state.Mode = EditMode::Input;
    boxes.SelectChordBox(1);
    ASSERT_FALSE(boxes.Window().errorShown);
    const ChordMemberPlan plan =
        PlanChordMembers(*s_catalogue, 32, 44, MemberChoice::Whole, {0, false, true, 40});
    const std::vector<int> notes = MemberNotes();
    ASSERT_EQ(notes.size(), plan.notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        const document::Element& n = *score.Notes.Find(notes[i]);
        EXPECT_EQ(n.LinkItem, QStringLiteral("2"));
        EXPECT_EQ(document::PitchOfNote(score, notes[i]), plan.notes[i].pitch);
        if (plan.notes[i].pitch % 12 == 8) {  // A-flat: the A step with a flat, never G-sharp
            EXPECT_EQ(document::StaffStepOfY(n.CentreY()),
                      StaffStepOfSpelling(plan.notes[i].pitch, 5));
            EXPECT_EQ(OwnSign(notes[i]), QStringLiteral("b"));
        }
    }
    // Choosing another voice rebuilds the window instead of adding to it.
    boxes.ClickMemberButton(static_cast<int>(MemberChoice::Bass));
    EXPECT_EQ(MemberNotes().size(), 1U);
}

TEST_F(ChordBoxHostTest, LeadingToneOfMinorDominantReadsBack) {
    Prepare(0, true, 52, QStringLiteral("U1004"));  // V over E3 in A minor
    state.Mode = EditMode::Input;
    boxes.SelectChordBox(1);
    EXPECT_FALSE(boxes.Window().errorShown);
    EXPECT_EQ(boxes.Window().letterName, QStringLiteral("E"));
    bool sawLeadingTone = false;
    for (const int note : MemberNotes()) {
        const int pitch = document::PitchOfNote(score, note);
        EXPECT_NE(pitch % 12, 7) << pitch;  // G natural is no member
        sawLeadingTone = sawLeadingTone || pitch % 12 == 8;
    }
    EXPECT_TRUE(sawLeadingTone);
}

}  // namespace
}  // namespace quillane::editor
