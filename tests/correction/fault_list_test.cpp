// SPDX-License-Identifier: GPL-3.0-or-later
// Every fault of a correction run as one line each: grouping, places and order.
#include <gtest/gtest.h>

#include <set>

#include "answer_builder.h"
#include "correction/fault_list.h"
#include "correction/verdict.h"

namespace quillane::correction {
namespace {

using namespace testing;

// Note numbers in the usual MIDI numbering, where C4 is 60 and each step is a semitone.
constexpr int G2 = 43, C3 = 48, D3 = 50, F3 = 53, B3 = 59, C4 = 60, D4 = 62, E4 = 64, G4 = 67,
              A4 = 69;

// Four chords, two beats to the measure; bass and soprano move in fifths from chord 1 to 2.
class FaultListTest : public ::testing::Test {
protected:
    // Chords go in score order at two beats per measure, so chord 1 is measure 1 beat 1, chord 2
    // measure 1 beat 2, chord 3 measure 2 beat 1 and chord 4 measure 2 beat 2. Without
    // `sopranoGiven` the bass is the given voice. Call this before `Element`, since it fills
    // `score` and `tables`.
    void Build(bool sopranoGiven = false) {
        answer.Beats(2)
            .Chord(I, C3, C4, E4, G4)
            .Chord(II, D3, F3, D4, A4)
            .Chord(V, G2, B3, D4, G4)
            .Chord(I, C3, C4, E4, G4);
        if (sopranoGiven) {
            answer.SopranoGiven();
        }
        score = answer.Build();
        tables = answer.Extract();
    }
    // Chords count from 1 here, and voice 0 is the chord box; voices 1 to 4 are bass, tenor, alto
    // and soprano, as the notes are passed to `Chord`. Indices are not checked.
    int16_t Element(int chord, int voice) const {
        return tables.ChordElements[static_cast<size_t>(chord)][static_cast<size_t>(voice)];
    }
    // One `Line()` per fault, in list order, so comparing the lists also checks the order.
    static QStringList Lines(const std::vector<Fault>& faults) {
        QStringList lines;
        for (const Fault& f : faults) {
            lines << f.Line();
        }
        return lines;
    }
    Answer answer;
    document::Score score;
    ChordTables tables;
};

TEST_F(FaultListTest, OneLinePerFaultInScoreOrderMostImportantFamilyFirstAtOnePlace) {
    Build();
    Findings f;
    // Bass findings come as pairs: the note first, then its chord's box.
    f.BassFindings = {Element(1, 1), Element(1, 0)};
    // Fifth findings come in groups of four: two notes of the first chord, then the same two
    // voices in the next chord.
    f.FifthFindings = {Element(1, 1), Element(1, 4), Element(2, 1), Element(2, 4),
                       // the same record found twice is one fault
                       Element(1, 1), Element(1, 4), Element(2, 1), Element(2, 4)};
    // This range fault is at the same place as the fifth (measure 1, beat 2) and is listed before
    // it.
    f.RangeFindings = {Element(2, 4)};
    // Two notes of one chord singled out one at a time make one fault.
    f.MemberFindings = {Element(3, 2), Element(3, 3)};
    // A progression finding holds a slot, two chord boxes and a kind. Here kind 6 is shown as m69.
    f.ProgressionFindings = {{4, Element(3, 0), Element(4, 0), 6}};
    // All four notes of chord 4 make one omission fault, listed after the progression fault at the
    // same place.
    f.OmissionFindings = {Element(4, 1), Element(4, 2), Element(4, 3), Element(4, 4)};

    const std::vector<Fault> faults = ListFaults(f, score, tables, NumberedMessages());
    EXPECT_EQ(Lines(faults), (QStringList{
                                 "第1小節 第1拍 — 和音記号とバスの不一致",
                                 "第1小節 第2拍：ソプラノ — 声部の音域外",
                                 "第1小節 第2拍：ソプラノとバス — 連続5度",
                                 "第2小節 第1拍：アルトとテノール — 構成音の誤り",
                                 "第2小節 第2拍 — m69",
                                 "第2小節 第2拍 — 構成音の省略・重複",
                             }));
    // Assert the count before indexing the faults below.
    ASSERT_EQ(faults.size(), 6u);
    // The bass was given: only the chord box is at fault.
    EXPECT_TRUE(faults[0].notes.empty());
    EXPECT_EQ(faults[0].boxes, (std::vector<int16_t>{Element(1, 0)}));
    EXPECT_EQ(faults[2].family, FaultFamily::Fifth);
    EXPECT_EQ(std::set<int16_t>(faults[2].notes.begin(), faults[2].notes.end()),
              (std::set<int16_t>{Element(1, 1), Element(1, 4), Element(2, 1), Element(2, 4)}));
    // Voices are listed highest first: soprano (4), then bass (1).
    EXPECT_EQ(faults[2].voices, (std::vector<int>{4, 1}));
    // A fifth is placed at its second chord, so chord 2 gives measure 1, beat 2.
    EXPECT_EQ(faults[2].chord, 2);
    EXPECT_EQ(faults[2].slot, 2);
    EXPECT_EQ(faults[2].measure, 1);
    EXPECT_EQ(faults[2].beat, 2);
    // The progression fault carries the boxes of both chords it joins.
    EXPECT_EQ(faults[4].boxes, (std::vector<int16_t>{Element(3, 0), Element(4, 0)}));
    EXPECT_EQ(faults[5].voices, (std::vector<int>{4, 3, 2, 1}));
}

TEST_F(FaultListTest, TheBassNoteIsAtFaultWhereTheStudentWroteIt) {
    Build(/*sopranoGiven=*/true);
    Findings f;
    // Since the soprano is given, the student wrote the bass, so the note of the pair is at fault
    // and the line names the bass.
    f.BassFindings = {Element(3, 1), Element(3, 0)};
    const std::vector<Fault> faults = ListFaults(f, score, tables, NumberedMessages());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].Line(), "第2小節 第1拍：バス — 和音記号とバスの不一致");
    EXPECT_EQ(faults[0].notes, (std::vector<int16_t>{Element(3, 1)}));
}

// On a real run, every element the verdict paints belongs to a listed fault, and the
// headline's class is among the families listed.
TEST_F(FaultListTest, CoversEverythingTheVerdictPaints) {
    Build();
    // `Check` runs the real checks on the built answer. The bass-to-soprano fifths from chord 1 to
    // 2 must come out as a Fifth fault at slot 2.
    const CheckResult result = answer.Check();
    ASSERT_TRUE(result.ok());
    const std::vector<Fault> faults =
        ListFaults(result.findings, score, tables, NumberedMessages());
    ASSERT_FALSE(faults.empty());
    std::set<int16_t> notes, boxes;
    bool fifths = false;
    for (const Fault& fault : faults) {
        notes.insert(fault.notes.begin(), fault.notes.end());
        boxes.insert(fault.boxes.begin(), fault.boxes.end());
        fifths = fifths || (fault.family == FaultFamily::Fifth && fault.slot == 2 &&
                            fault.voices == std::vector<int>{4, 1});
    }
    EXPECT_TRUE(fifths) << Lines(faults).join('\n').toStdString();
    // `bassExercise` is true because `Build()` with no argument gives the bass.
    const Verdict verdict = ChooseVerdict(result.findings, /*bassExercise=*/true);
    for (int16_t e : verdict.redNotes) {
        EXPECT_TRUE(notes.count(e)) << e;
    }
    for (int16_t e : verdict.redBoxes) {
        EXPECT_TRUE(boxes.count(e)) << e;
    }
    // Empty findings give no faults at all.
    EXPECT_TRUE(ListFaults(Findings{}, score, tables, NumberedMessages()).empty());
}

TEST(FaultFamilies, KeysAreDistinctAndReadBack) {
    std::set<QString> keys, names;
    for (FaultFamily family : AllFaultFamilies()) {
        keys.insert(FamilyKey(family));
        names.insert(FamilyName(family));
        // Each key must map back to its own family.
        EXPECT_EQ(FamilyOfKey(FamilyKey(family)), family);
    }
    // The sets drop repeats, so equal sizes mean every family has its own key and name.
    EXPECT_EQ(keys.size(), static_cast<size_t>(kFaultFamilyCount));
    EXPECT_EQ(names.size(), static_cast<size_t>(kFaultFamilyCount));
    // A key that is not a family's yields no family, not a default one.
    EXPECT_EQ(FamilyOfKey(QStringLiteral("fifths")), std::nullopt);
}

}  // namespace
}  // namespace quillane::correction
