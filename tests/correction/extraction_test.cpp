// SPDX-License-Identifier: GPL-3.0-or-later
// Extraction of voices and chords from the main canvas, the slot helpers, the play tables
// and the Correct command.
#include <gtest/gtest.h>

#include "answer_builder.h"
#include "core/message_ids.h"
#include "core/message_table.h"
#include "correction/correction.h"
#include "correction/play_tables.h"
#include "document/element.h"

namespace quillane::correction::testing {
namespace {

using document::Score;

// Pitches are semitone numbers with C4 = 60, so each octave adds 12: C3 = 60 - 12 = 48 and E3 = 48
// + 4 = 52.
constexpr int C3 = 48, E3 = 52, G3 = 55, A3 = 57, B3 = 59, C4 = 60, D4 = 62, E4 = 64, F4 = 65,
              G4 = 67, A4 = 69, B4 = 71, C5 = 72;

// An empty score of `measures` measures of `beats` beats with beat unit `unit`.
Score Empty(int measures, int beats, int unit = 4, int key = 0) {
    Score s;
    s.Exercise.MeasureCount = static_cast<int16_t>(measures);
    s.Exercise.BeatsPerMeasure = static_cast<int16_t>(beats);
    s.Exercise.BeatUnit = static_cast<int16_t>(unit);
    s.Exercise.KeySignature = static_cast<int16_t>(key);
    // -1 marks a bass exercise. In Generate mode the given note then goes to the bass column; the
    // Generate test sets 0 to put it in the soprano instead.
    s.Exercise.BassExercise = -1;
    // The key table must follow the signature. The G major case below changes both together.
    s.Keys.Rebuild(key);
    return s;
}

// Places a chord of four quarter notes (or the given value codes) and its box at `slot`;
// returns the element numbers of bass, tenor, alto, soprano.
std::array<int, 4> Place(Score& s, int slot, std::array<int, 4> pitches, int code = I,
                         std::array<const char*, 4> values = {"4", "4", "4", "4"}) {
    std::array<int, 4> e{};
    // Bass and tenor go on the bass staff (false), alto and soprano on the treble staff (true), so
    // element numbers run bass, tenor, alto, soprano in placement order.
    for (int v = 0; v < 4; ++v) {
        e[static_cast<size_t>(v)] = PlaceNote(s, slot, pitches[static_cast<size_t>(v)], v >= 2,
                                              values[static_cast<size_t>(v)]);
    }
    // A negative code places no box, so a test can add its boxes later in an order of its own.
    // Code 0 places a box with no symbol.
    if (code >= 0) {
        PlaceChordBox(s, slot, code);
    }
    return e;
}

// Sorting and dropping repeats lets fault-note lists be compared however often or in whatever
// order extraction lists a note.
std::vector<int16_t> Sorted(std::vector<int16_t> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

TEST(NoteSlotCount, LengthsInBeats) {
    struct Case {
        double v;
        int unit;
        int length;
    };
    // Each case is a value code, a beat unit and the expected length in beats. Shorter than one
    // beat gives 0 and a fraction of a beat gives -1. For example, dotted half 1.5 in quarter
    // beats is 3, and dotted quarter 3 in quarter beats is 1.5, so -1. Quarter 4 in eighth beats
    // is 2, and quarter 4 in half beats is shorter than the beat, so 0.
    const Case cases[] = {
        {1, 4, 4},
        {2, 4, 2},
        {4, 4, 1},
        {8, 4, 0},
        {1.5, 4, 3},
        {3, 4, -1},
        {0.75, 4, 6},
        {6, 4, 0},
        {4, 8, 2},
        {8, 8, 1},
        {3, 8, 3},
        {1.5, 8, 6},
        {4, 2, 0},
        {1.5, 2, -1},
        {2, 2, 1},
        // Value codes no note can have.
        {std::nan(""), 4, 0},
        {0, 4, 0},
        {-4, 4, 0},
        {0.4, 4, 0},
        {1e30, 4, 0},
        {4, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteSlotCount(c.v, c.unit), c.length) << c.v << " in " << c.unit;
    }
}

TEST(Extraction, SortsVoicesAndTakesTheCodeOfEachSlotsBox) {
    // One measure of two beats gives two slots.
    Score s = Empty(1, 2);
    // Chord boxes created out of time order: box 1 stands in slot 2.
    const auto second = Place(s, 2, {G3, B3, D4, G4}, -1);
    PlaceChordBox(s, 2, V);
    // Slot 1 is filled last, yet extraction still orders chords by slot, not by creation.
    const auto first = Place(s, 1, {C3, E4, G4, C5}, -1);
    PlaceChordBox(s, 1, I);
    const ExtractionResult r = ExtractChords(s, ExtractMode::Correct);
    ASSERT_FALSE(r.failed);
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.tables.N(), 2);
    // A chord row holds the chord code, then bass, tenor, alto and soprano pitch.
    EXPECT_EQ(r.tables.ChordNotes[1], (ChordRow{I, C3, E4, G4, C5}));
    EXPECT_EQ(r.tables.ChordNotes[2], (ChordRow{V, G3, B3, D4, G4}));
    // Column 0 of the element row is the box's element number. Slot 1's box was placed second, so
    // it is element 2, and slot 2's box is element 1.
    EXPECT_EQ(r.tables.ChordElements[1], (ChordRow{2, int16_t(first[0]), int16_t(first[1]),
                                                   int16_t(first[2]), int16_t(first[3])}));
    EXPECT_EQ(r.tables.ChordElements[2][0], 1);
    EXPECT_EQ(r.tables.ChordElements[2][4], second[3]);
    // Entry 0 of the slot table is unused, so two chords give {0, 1, 2}.
    EXPECT_EQ(r.tables.ChordSlots, (std::vector<int16_t>{0, 1, 2}));
}

TEST(Extraction, NoteLengthFaults) {
    struct Case {
        const char* name;
        const char* value;  // value code of the bass in slot 1 or 2
        int slot;
    };
    const Case cases[] = {
        {"dotted quarter in a quarter beat", "3", 1},
        {"eighth in a quarter beat", "8", 1},
        {"half note on the last beat", "2", 2},
        {"value code that is no number", "x", 1},
    };
    for (const Case& c : cases) {
        Score s = Empty(1, 2);
        std::array<int, 4> faulty{};
        // Both slots get a full C major chord. Only the bass of the chosen slot carries the faulty
        // value code.
        for (int slot = 1; slot <= 2; ++slot) {
            const auto e = Place(s, slot, {C3, E4, G4, C5}, I,
                                 {slot == c.slot ? c.value : "4", "4", "4", "4"});
            if (slot == c.slot)
                faulty = e;
        }
        const ExtractionResult r = ExtractChords(s, ExtractMode::Correct);
        EXPECT_EQ(r.code, kExtractBadLength) << c.name;
        // Only that one bass is painted, even for a half note that runs past the bar line.
        EXPECT_EQ(Sorted(r.FaultNotes), (std::vector<int16_t>{int16_t(faulty[0])})) << c.name;
        // Every kind of length fault maps to message 1.
        EXPECT_EQ(MessageOfExtractCode(r.code), 1);
    }
}

TEST(Extraction, CrowdedSlotIsReportedWithoutPainting) {
    Score s = Empty(1, 1);
    Place(s, 1, {C3, E4, G4, C5});
    // A fifth note in slot 1 crowds it. CrowdedSlot names slot 1, and extraction reports the code
    // without listing any note.
    PlaceNote(s, 1, C4, false);
    EXPECT_EQ(CrowdedSlot(s), 1);
    const ExtractionResult r = ExtractChords(s, ExtractMode::Correct);
    EXPECT_EQ(r.code, kExtractCrowdedSlot);
    EXPECT_TRUE(r.FaultNotes.empty());
}

TEST(Extraction, HeldNoteMakesFiveSoundingNotes) {
    Score s = Empty(1, 2);
    // The half-note bass of slot 1 still sounds in slot 2, so slot 2 holds five sounding notes.
    // The fault list names that bass and all four notes of slot 2.
    const auto first = Place(s, 1, {C3, E4, G4, C5}, I, {"2", "4", "4", "4"});
    const auto second = Place(s, 2, {C3, E4, G4, C5}, I);
    const ExtractionResult r = ExtractChords(s, ExtractMode::Correct);
    EXPECT_EQ(r.code, kExtractTooManyVoices);
    EXPECT_EQ(Sorted(r.FaultNotes),
              Sorted({int16_t(first[0]), int16_t(second[0]), int16_t(second[1]), int16_t(second[2]),
                      int16_t(second[3])}));
}

TEST(Extraction, SlotWithFewerThanFourNotes) {
    Score s = Empty(1, 1);
    const int a = PlaceNote(s, 1, C3, false);
    const int b = PlaceNote(s, 1, C5, true);
    PlaceChordBox(s, 1, I);
    const ExtractionResult r = ExtractChords(s, ExtractMode::Correct);
    EXPECT_EQ(r.code, kExtractMissingVoices);
    // Compared unsorted, so both present notes are listed in element order.
    EXPECT_EQ(r.FaultNotes, (std::vector<int16_t>{int16_t(a), int16_t(b)}));
}

TEST(Extraction, MoreChordBoxesThanChords) {
    Score s = Empty(1, 2);
    Place(s, 1, {C3, E4, G4, C5});
    Place(s, 2, {C3, E4, G4, C5});
    // A third box off the slot grid stands in no slot.
    const int stray = PlaceChordBox(s, 2, I);
    // Moving the box 7 units off the grid leaves three boxes for two chords. This is reported with
    // the same code as too many sounding notes.
    s.Chords.Find(stray)->Left += 7;
    EXPECT_EQ(ExtractChords(s, ExtractMode::Correct).code, kExtractTooManyVoices);
}

TEST(Extraction, ChordBoxWithoutSymbol) {
    Score s = Empty(1, 1);
    // Code 0 places a box with no symbol, which maps to message 4.
    Place(s, 1, {C3, E4, G4, C5}, 0);
    const ExtractionResult r = ExtractChords(s, ExtractMode::Correct);
    EXPECT_EQ(r.code, kExtractEmptyChordBox);
    EXPECT_EQ(MessageOfExtractCode(r.code), 4);
}

TEST(Extraction, AccidentalsAreRefusedInCMajorOnly) {
    Answer a;
    // Pitch 54 is F#3, which C major cannot spell without an accidental.
    a.Chord(41, 50, 54, 57, 62);  // D: D3 F#3 A3 D4, the F sharp written with "#"
    Score s = a.Build();
    const ExtractionResult r = ExtractChords(s, ExtractMode::Correct);
    EXPECT_EQ(r.code, kExtractAccidentalInC);
    // Only the one element with the sharp is reported.
    EXPECT_EQ(r.FaultNotes, (std::vector<int16_t>{2}));

    s.Exercise.KeySignature = 1;  // the same score in G major
    // With one sharp in the signature the F# belongs to the key, so the same notes extract with
    // unchanged pitches.
    s.Keys.Rebuild(1);
    const ExtractionResult g = ExtractChords(s, ExtractMode::Correct);
    EXPECT_EQ(g.code, 0);
    EXPECT_EQ(g.tables.ChordNotes[1], (ChordRow{41, 50, 54, 57, 62}));
}

TEST(Extraction, UnisonAtTheSamePlaceGivesTheLaterNoteTheHigherVoice) {
    Score s = Empty(1, 1);
    // Two C5 notes stand at the same place. The one placed first becomes the alto and the later
    // one the soprano.
    const auto e = Place(s, 1, {C3, G4, C5, C5});
    const ExtractionResult r = ExtractChords(s, ExtractMode::Correct);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.tables.ChordElements[1][3], e[2]);
    EXPECT_EQ(r.tables.ChordElements[1][4], e[3]);
}

TEST(Extraction, UnisonWrittenApartInElementOrderStillGivesTheLaterNoteTheHigherVoice) {
    Score s = Empty(1, 1);
    const int bass = PlaceNote(s, 1, C3, false);
    const int first = PlaceNote(s, 1, C4, false);
    const int soprano = PlaceNote(s, 1, G4, true);
    // The soprano sits between the two C4 notes in element order. The equal pitches still take
    // tenor then alto by element number.
    const int second = PlaceNote(s, 1, C4, false);
    PlaceChordBox(s, 1, I);
    const ExtractionResult r = ExtractChords(s, ExtractMode::Correct);
    ASSERT_EQ(r.code, 0);
    // Column 0 is 1, the element number of the only box.
    EXPECT_EQ(r.tables.ChordElements[1],
              (ChordRow{1, int16_t(bass), int16_t(first), int16_t(second), int16_t(soprano)}));
}

TEST(Extraction, VoiceDrawnAboveAHigherNote) {
    Score s = Empty(1, 1);
    // The A4 written low on the bass staff, the G3 high on the treble staff.
    const int bass = PlaceNote(s, 1, C3, false);
    const int tenor = PlaceNote(s, 1, A4, false);
    const int alto = PlaceNote(s, 1, G3, true);
    PlaceNote(s, 1, C5, true);
    PlaceChordBox(s, 1, I);
    // A larger Top means drawn lower. The tenor's A4 appears below the alto's G3, so the drawn
    // order contradicts the pitch order, and both notes are reported.
    ASSERT_GT(s.Notes.Find(tenor)->Top, s.Notes.Find(alto)->Top);
    const ExtractionResult r = ExtractChords(s, ExtractMode::Correct);
    EXPECT_EQ(r.code, kExtractVoiceOrder);
    EXPECT_EQ(Sorted(r.FaultNotes), (std::vector<int16_t>{int16_t(tenor), int16_t(alto)}));
    (void)bass;
}

TEST(Extraction, SlotWithoutNotesFailsNamingItsPlace) {
    // Two measures of two beats give four slots. Slot 3, the first beat of measure 2, is left
    // empty.
    Score s = Empty(2, 2);
    Place(s, 1, {C3, E4, G4, C5});
    Place(s, 2, {C3, E4, G4, C5});
    Place(s, 4, {C3, E4, G4, C5});
    const ExtractionResult r = ExtractChords(s, ExtractMode::Correct);
    EXPECT_TRUE(r.failed);
    // A missing slot sets failed with code 0 and a message naming the place, without painting
    // notes.
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.failure.contains(QStringLiteral("2小節目の第1拍"))) << r.failure.toStdString();
    EXPECT_TRUE(r.FaultNotes.empty());
}

TEST(Extraction, BadScoresFailWithoutCrashing) {
    // A score of 81 measures and one with zero beats per measure must end in failure, not a crash.
    Score tooLong = Empty(81, 4);
    EXPECT_TRUE(ExtractChords(tooLong, ExtractMode::Correct).failed);

    Score noBeats = Empty(2, 0);
    EXPECT_TRUE(ExtractChords(noBeats, ExtractMode::Correct).failed);

    Score outside = Empty(1, 1);
    Place(outside, 1, {C3, E4, G4, C5});
    // Slot 3 lies past the single slot of the score, and that note is the one reported.
    const int late = PlaceNote(outside, 3, C4, false);
    const ExtractionResult r = ExtractChords(outside, ExtractMode::Correct);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.FaultNotes, (std::vector<int16_t>{int16_t(late)}));

    // A chord box code that is not a number counts as no chord symbol.
    Score garbage = Empty(1, 1);
    Place(garbage, 1, {C3, E4, G4, C5}, -1);
    const int box = PlaceChordBox(garbage, 1, I);
    // A tag whose code part is no number is treated like an empty box.
    garbage.Chords.Find(box)->Tag = QStringLiteral("Uabc");
    EXPECT_EQ(ExtractChords(garbage, ExtractMode::Correct).code, kExtractEmptyChordBox);
}

TEST(Extraction, GenerateModeTakesTheGivenNoteOfEachChordSlot) {
    Score s = Empty(1, 3);
    for (int slot = 1; slot <= 3; ++slot) {
        // Notes tagged 'L' are the given notes of Generate mode. The 'U' notes in each slot are
        // ignored there.
        PlaceNote(s, slot, slot == 2 ? G3 : C3, false, "4", u'L');
        PlaceNote(s, slot, E4, false, "4", u'U');
    }
    // Slot 3 now has two given notes, C3 and C5, so the mode picks one of them.
    PlaceNote(s, 3, C5, true, "4", u'L');
    PlaceChordBox(s, 3, I);  // slot 2 has no box: it is no chord
    PlaceChordBox(s, 1, I);
    ExtractionResult r = ExtractChords(s, ExtractMode::Generate);
    ASSERT_FALSE(r.failed);
    ASSERT_EQ(r.tables.N(), 2);
    // In a bass exercise the lowest given note fills the bass column and the other voices stay 0.
    EXPECT_EQ(r.tables.ChordNotes[1], (ChordRow{I, C3, 0, 0, 0}));
    EXPECT_EQ(r.tables.ChordNotes[2], (ChordRow{I, C3, 0, 0, 0}));
    // Slot 2 has no box, so the two chords come from slots 1 and 3.
    EXPECT_EQ(r.tables.ChordSlots, (std::vector<int16_t>{0, 1, 3}));

    s.Exercise.BassExercise = 0;  // the soprano is given: the highest given note
    r = ExtractChords(s, ExtractMode::Generate);
    ASSERT_FALSE(r.failed);
    EXPECT_EQ(r.tables.ChordNotes[1], (ChordRow{I, 0, 0, 0, C3}));
    // With the soprano given, slot 3 takes its highest given note, C5.
    EXPECT_EQ(r.tables.ChordNotes[2], (ChordRow{I, 0, 0, 0, C5}));

    PlaceChordBox(s, 2, V);
    // Element 3 is the first note placed in slot 2. Slot 2 then has a box but no given note, and
    // extraction fails.
    s.Notes.Remove(3);  // the given G3 of slot 2
    EXPECT_TRUE(ExtractChords(s, ExtractMode::Generate).failed);
}

TEST(SlotHelpers, CollectSlotNotesSplitsCanvasesAndPads) {
    Score s = Empty(1, 2);
    const int a = PlaceNote(s, 1, C3, false);
    const int b = PlaceNote(s, 1, G4, true);
    const int other = PlaceNote(s, 1, E4, true);
    // LinkItem "1" moves this note to canvas 1, so it lands in the second list.
    s.Notes.Find(other)->LinkItem = QStringLiteral("1");
    // A note tagged with 'C' appears in neither list.
    const int member = PlaceNote(s, 1, C4, true, "1", u'C');
    (void)member;
    const auto lists = CollectSlotNotes(s, 1);
    // Each canvas list is padded with empty entries to four, in element order.
    EXPECT_EQ(lists[0], (std::vector<SlotNote>{{C3, int16_t(a)}, {G4, int16_t(b)}, {}, {}}));
    EXPECT_EQ(lists[1], (std::vector<SlotNote>{{E4, int16_t(other)}, {}, {}, {}}));
    EXPECT_EQ(CollectSlotNotes(s, 2)[0], (std::vector<SlotNote>(4)));
    const auto all = CollectAllSlotNotes(s, 2);
    // Index 0 is unused, then one entry per slot, so two slots give three entries.
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(all[1], lists);
    EXPECT_EQ(all[2], CollectSlotNotes(s, 2));
}

TEST(SlotHelpers, ChordBoxAtSlotFindsAnyCanvasMainOnlyTheMainCanvas) {
    Score s = Empty(1, 2);
    const int answer = PlaceChordBox(s, 2, V, 1);
    const int main = PlaceChordBox(s, 2, I, 0);
    // ChordBoxAtSlot returns the canvas-1 box, the one placed first, and returns 0 for a slot
    // without a box.
    EXPECT_EQ(ChordBoxAtSlot(s, 2), answer);
    EXPECT_EQ(MainChordBoxAtSlot(s, 2), main);
    EXPECT_EQ(ChordBoxAtSlot(s, 1), 0);
}

TEST(SlotHelpers, MarkBarOverflowPaintsNotesPastTheBarLine) {
    Score s = Empty(1, 2);
    // Slot 1's half-note bass ends exactly on the bar line of the two-beat measure and is not
    // marked.
    Place(s, 1, {C3, E4, G4, C5}, I, {"2", "4", "4", "4"});
    const auto late = Place(s, 2, {C3, E4, G4, C5}, I, {"2", "4", "4", "1"});
    // In slot 2 the half-note bass and the whole-note soprano run past the bar line. They are the
    // two notes counted and painted, and the quarter notes stay black.
    EXPECT_EQ(MarkBarOverflow(s), 2);
    EXPECT_EQ(s.Notes.Find(late[0])->ForeColor, document::kColourMarked);
    EXPECT_EQ(s.Notes.Find(late[3])->ForeColor, document::kColourMarked);
    EXPECT_EQ(s.Notes.Find(late[1])->ForeColor, document::kColourBlack);
}

// Records what the logic shows the user.
class FakePrompter : public core::IPrompter {
public:
    // Every box is answered with Ok, and its text and icon are kept for the test to inspect.
    Answer Show(const QString& text, Icon icon, Buttons, const QString&) override {
        shown.push_back({text, icon});
        return Answer::Ok;
    }
    void Beep() override { ++beeps; }
    struct Box {
        QString text;
        Icon icon;
    };
    std::vector<Box> shown;
    int beeps = 0;
};

const core::MessageTable& Messages() {
    // The message file is loaded once on first use and shared by every test that needs message
    // text.
    static const core::MessageTable table = [] {
        core::MessageTable t;
        t.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Message1.mgt"));
        return t;
    }();
    return table;
}

TEST(PlayTables, RanksSustainsReleasesAndChordCodes) {
    Score s = Empty(1, 2);
    const auto first = Place(s, 1, {C3, E4, G4, C5}, I, {"2", "4", "4", "4"});
    for (int pitch : {E4, G4, C5}) {
        PlaceNote(s, 2, pitch, true);
    }
    PlaceChordBox(s, 2, V);
    FakePrompter prompter;
    PlayTables t;
    ASSERT_TRUE(BuildPlayTables(s, 0, t, prompter, Messages()));
    EXPECT_TRUE(t.PlayTablesReady);
    // NoteOn and NoteOff are read by canvas, slot and voice rank. Rank 4 of slot 1 is the soprano
    // C5.
    EXPECT_EQ(t.NoteOn(0, 1, 4), C5);
    EXPECT_EQ(t.NoteOn(0, 1, 1), C3);
    EXPECT_EQ(t.NoteLabel(0, 1, 1), first[0]);
    // The half note is released in slot 3, after slot 2. The soprano of each slot is released in
    // the slot after it.
    EXPECT_EQ(t.NoteOff(0, 3, 1), C3);  // the half note ends after slot 2
    EXPECT_EQ(t.NoteOff(0, 2, 4), C5);
    EXPECT_EQ(t.NoteOff(0, 3, 4), C5);
    // Slot 2 rewrites the sustain entry of the half note: only notes that begin remain.
    EXPECT_EQ(t.NoteOn(0, 2, 1), 0);
    EXPECT_EQ(t.NoteOn(0, 2, 2), E4);
    EXPECT_EQ(t.NoteOn(0, 1, 5), I);
    EXPECT_EQ(t.NoteOn(0, 2, 5), V);
    // Canvas 1 holds nothing, so its entries stay 0.
    EXPECT_EQ(t.NoteOn(1, 1, 4), 0);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST(PlayTables, RefusesAnEmptyScoreAndUnplayableLengths) {
    FakePrompter prompter;
    PlayTables t;
    Score empty = Empty(1, 1);
    // An empty score is refused with one warning box.
    EXPECT_FALSE(BuildPlayTables(empty, 0, t, prompter, Messages()));
    ASSERT_EQ(prompter.shown.size(), 1U);
    EXPECT_EQ(prompter.shown[0].text, Messages().Text(core::msg::kPlayNothingToPlay));
    EXPECT_EQ(prompter.shown[0].icon, core::IPrompter::Icon::Warning);

    Score eighth = Empty(1, 1);
    Place(eighth, 1, {C3, E4, G4, C5}, I, {"4", "4", "4", "8"});
    EXPECT_FALSE(BuildPlayTables(eighth, 0, t, prompter, Messages()));
    // The message text follows a prefix of "4".
    EXPECT_EQ(prompter.shown.back().text,
              QStringLiteral("4") + Messages().Text(core::msg::kPlayShorterThanBeat));

    Score dotted = Empty(1, 2);
    Place(dotted, 1, {C3, E4, G4, C5}, I, {"4", "4", "4", "3"});
    // A dotted quarter in a two-beat measure lasts 1.5 beats, which is not a whole number of
    // beats.
    EXPECT_FALSE(BuildPlayTables(dotted, 0, t, prompter, Messages()));
    EXPECT_EQ(prompter.shown.back().text,
              QStringLiteral("4") + Messages().Text(core::msg::kPlayNotWholeBeats));
    // After a refusal the tables are not marked ready.
    EXPECT_FALSE(t.PlayTablesReady);
}

class FakeHost : public ICorrectCommandHost {
public:
    // Each call is recorded so the test can check their order.
    void CommitKeyboardNote() override { calls.push_back("commit"); }
    void ClearHighlighting() override { calls.push_back("clear"); }
    std::vector<std::string> calls;
};

TEST(CorrectCommand, ReportsTheCodeAndPaintsTheNotesAtFault) {
    Score s = Empty(1, 1);
    // A dotted quarter in a one-beat measure gives length fault code 1.
    const auto e = Place(s, 1, {C3, E4, G4, C5}, I, {"4", "4", "4", "3"});
    FakePrompter prompter;
    FakeHost host;
    const Correction correction(Catalogue());
    const CorrectCommandOutcome out = correction.CorrectCommand(s, Messages(), prompter, host);
    EXPECT_FALSE(out.openCorrectionWindow);
    // The host is first asked to commit the keyboard note, then to clear highlighting, before the
    // result is shown.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"commit", "clear"}));
    ASSERT_EQ(prompter.shown.size(), 1U);
    // The shown text is message 1 followed by the code number in English.
    EXPECT_EQ(prompter.shown[0].text, Messages().Text(1) + QStringLiteral(" Error No. 1"));
    EXPECT_EQ(prompter.shown[0].icon, core::IPrompter::Icon::Information);
    // Only the soprano with the faulty length is painted.
    EXPECT_EQ(s.Notes.Find(e[3])->ForeColor, document::kColourMarked);
    EXPECT_EQ(s.Notes.Find(e[0])->ForeColor, document::kColourBlack);
}

TEST(CorrectCommand, EmptySlotAndMissingMessagesAreToldPlainly) {
    const Correction correction(Catalogue());
    FakeHost host;
    {
        // Two measures of one beat each. Slot 2, measure 2 beat 1, is left empty.
        Score s = Empty(2, 1);
        Place(s, 1, {C3, E4, G4, C5});
        FakePrompter prompter;
        const auto out = correction.CorrectCommand(s, Messages(), prompter, host);
        EXPECT_FALSE(out.openCorrectionWindow);
        ASSERT_EQ(prompter.shown.size(), 1U);
        EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("2小節目の第1拍")));
        // A failure of this kind paints no note.
        for (int i : s.Notes.Indices()) {
            EXPECT_EQ(s.Notes.Find(i)->ForeColor, document::kColourBlack);
        }
    }
    {
        Score s = Empty(1, 1);
        FakePrompter prompter;
        const core::MessageTable none;
        // With an empty message table a fixed English warning is shown, not a message from the
        // file.
        const auto out = correction.CorrectCommand(s, none, prompter, host);
        EXPECT_FALSE(out.openCorrectionWindow);
        ASSERT_EQ(prompter.shown.size(), 1U);
        EXPECT_EQ(prompter.shown[0].text,
                  QStringLiteral("It can't be corrected because a message file isn't found"));
        EXPECT_EQ(prompter.shown[0].icon, core::IPrompter::Icon::Warning);
    }
}

TEST(CorrectCommand, SuccessOpensTheWindowAndTheChecksGiveTheVerdict) {
    Answer a;
    a.Chord(I, C3, E4, G4, C5).Chord(V, G3, D4, G4, B4).Chord(I, C3, E4, G4, C5);
    Score s = a.Build();
    FakePrompter prompter;
    FakeHost host;
    const Correction correction(Catalogue());
    const auto out = correction.CorrectCommand(s, Messages(), prompter, host);
    ASSERT_TRUE(out.openCorrectionWindow);
    EXPECT_TRUE(prompter.shown.empty());
    const CheckOutcome checked = correction.Check(s.Exercise, out.extraction.tables);
    ASSERT_TRUE(checked.ok);
    EXPECT_TRUE(checked.verdict.congratulation);
    // The faultless answer gets a congratulation with headline 39.
    EXPECT_EQ(checked.verdict.headline, (std::vector<int>{39}));

    ChordTables unknown = out.extraction.tables;
    // Code 999 is in no catalogue. The check fails and names it padded to four digits, "0999".
    unknown.ChordNotes[2][0] = 999;
    const CheckOutcome failed = correction.Check(s.Exercise, unknown);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.failure.contains(QStringLiteral("0999")));
}

}  // namespace
}  // namespace quillane::correction::testing

namespace quillane::correction::testing {
namespace {

// Scores of random elements (positions off the grid, odd tags, other canvases, stray
// accidentals) must give a code, a failure or a verdict, never a crash.
TEST(Extraction, RandomScoresNeverBreakTheCorrection) {
    uint32_t seed = 12345;
    // A 32-bit linear congruential step with a fixed seed builds the same scores on every run.
    // next(n) returns 0 to n-1 from the upper bits, skipping the low 8 bits, which cycle quickly.
    auto next = [&seed](int n) {
        seed = seed * 1664525U + 1013904223U;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    const QString tags[] = {"U4", "L4", "U2", "U1", "U8", "U3", "U1.5", "Ux", "U0", "C1", "", "U"};
    const QString boxTags[] = {"U0001", "U0004", "U0013", "L0005", "", "U", "U0999", "Uabc"};
    const QString signs[] = {"#", "b", "n", ".", "N", "/"};
    FakePrompter prompter;
    int extracted = 0;
    for (int round = 0; round < 300; ++round) {
        // Between 1 and 3 measures, 1 to 4 beats, a beat unit from {1, 2, 4, 8} and a signature
        // from -7 to 7.
        Score s = Empty(1 + next(3), 1 + next(4), std::array{1, 2, 4, 8}[next(4)], next(15) - 7);
        s.Exercise.Minor = next(2) ? -1 : 0;
        s.Exercise.HalfCadences = next(2) ? QStringLiteral("00020x03") : QString();
        const int slotCount = s.Exercise.SlotCount();
        // Even rounds are forced into C major with quarter-note beats so that most of them
        // extract.
        if (round % 2 == 0) {
            // Mostly well-formed: four plain notes of C major per slot, now and then one
            // missing or one too many.
            s.Exercise.KeySignature = 0;
            s.Exercise.Minor = 0;
            s.Exercise.BeatUnit = 4;
            s.Keys.Rebuild(0);
            static constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11};
            for (int slot = 1; slot <= slotCount; ++slot) {
                int step = 4 + next(5);  // C3..G3 as staff steps from F2
                // About one slot in ten gets three or five voices instead of four.
                const int voices = next(10) == 0 ? 3 + 2 * next(2) : 4;
                for (int v = 0; v < voices; ++v) {
                    // A staff step maps to a pitch. For step 4, (4 + 3) / 7 = 1 and remainder 0
                    // give 41 + 12 + 0 - 5 = 48, C3. Step 8 gives 41 + 12 + 7 - 5 = 55, G3. Each
                    // later voice climbs 1 to 5 steps, so the voices rise.
                    const int pitch = 41 + 12 * ((step + 3) / 7) + kScale[(step + 3) % 7] - 5;
                    PlaceNote(s, slot, pitch, v >= 2);
                    step += 1 + next(5);
                }
            }
        }
        // Even rounds add at most one random note; odd rounds add up to 29.
        const int notes = round % 2 == 0 ? next(2) : next(30);
        for (int n = 0; n < notes; ++n) {
            const int index = s.Notes.Add();
            document::Element& e = *s.Notes.Find(index);
            e.Left =
                document::NoteLeftOfSlot(1 + next(slotCount + 1)) + (next(4) == 0 ? next(40) : 0);
            e.Top = 40 + next(140);
            e.Tag = tags[next(12)];
            e.LinkItem = QString::number(next(5) == 0 ? 1 : 0);
            if (next(4) == 0) {
                document::Element& sym = *s.Symbols.Find(s.Symbols.Add());
                sym.Caption = signs[next(6)];
                // The accidental usually names its note's index, but one in five names 999.
                sym.Tag = QString::number(next(5) == 0 ? 999 : index);
                sym.Left = e.Left - 12;
                sym.Top = e.Top;
                sym.LinkItem = QStringLiteral("0");
            }
        }
        for (int slot = 1; slot <= slotCount; ++slot) {
            if (next(5) != 0) {
                // About one slot in five gets no box, and one box in six goes to canvas 1. Even
                // rounds draw from the first four tags only.
                const int box = PlaceChordBox(s, slot, 0, next(6) == 0 ? 1 : 0);
                s.Chords.Find(box)->Tag = boxTags[next(round % 2 == 0 ? 4 : 8)];
            }
        }
        const ExtractionResult r = ExtractChords(s, ExtractMode::Correct);
        // A failure or a positive code must leave the chord tables empty.
        if (r.failed || r.code > 0) {
            EXPECT_EQ(r.tables.N(), 0);
        }
        if (r.code == kExtractCrowdedSlot || r.code == kExtractEmptyChordBox) {
            EXPECT_TRUE(r.FaultNotes.empty());
        }
        if (!r.failed && r.code == 0) {
            ++extracted;
            for (int k = 1; k <= r.tables.N(); ++k) {
                const ChordRow& elems = r.tables.ChordElements[static_cast<size_t>(k)];
                // Each extracted chord points at the main-canvas box of its slot and at four notes
                // that exist.
                EXPECT_EQ(MainChordBoxAtSlot(s, r.tables.ChordSlots[static_cast<size_t>(k)]),
                          elems[0]);
                for (size_t v = 1; v <= 4; ++v) {
                    EXPECT_TRUE(s.Notes.Exists(elems[v]));
                }
            }
            const CheckResult c =
                RunChecks(Rules(), ExerciseSettings::FromRecord(s.Exercise), r.tables);
            if (c.ok()) {
                ChooseVerdict(c.findings, true);
            }
        }
        // The other entry points run on the same score only to show that none of them crashes.
        ExtractChords(s, ExtractMode::Generate);
        MarkBarOverflow(s);
        PlayTables tables;
        BuildPlayTables(s, 0, tables, prompter, Messages());
    }
    // The seed is fixed: enough scores pass the extraction for the checks to run on them.
    EXPECT_GT(extracted, 20);
}

// The answer generator counts without recording; the count must be the one the recording
// run gives, chord by chord, for any chords and voices.
TEST(ContextRules, CountingOnlyGivesTheRecordingCount) {
    uint32_t seed = 777;
    // A different fixed seed gives a different but repeatable set of chord sequences.
    auto next = [&seed](int n) {
        seed = seed * 1664525U + 1013904223U;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    const std::vector<core::Chord>& all = Catalogue().All();
    for (int round = 0; round < 200; ++round) {
        ExerciseSettings settings;
        settings.keySignature = next(15) - 7;
        settings.minor = next(2) == 1;
        settings.practice = next(3) == 0;
        settings.vocabularySize = 5 + next(10);
        const RuleEngine engine(Rules(), settings);
        ChordTables t;
        // Between 2 and 9 chords, each with a random catalogue code.
        const int n = 2 + next(8);
        t.Reset(n);
        for (int k = 1; k <= n; ++k) {
            auto& row = t.ChordNotes[static_cast<size_t>(k)];
            row[0] = static_cast<int16_t>(
                all[static_cast<size_t>(next(static_cast<int>(all.size())))].code);
            // The bass starts between 40 and 51 and each voice rises 0 to 13, so unisons and wide
            // gaps both occur.
            int pitch = 40 + next(12);
            for (size_t v = 1; v <= 4; ++v) {
                row[v] = static_cast<int16_t>(pitch);
                pitch += next(14);
                // 4k + v gives each voice of each chord its own element number.
                t.ChordElements[static_cast<size_t>(k)][v] =
                    static_cast<int16_t>(4 * k + static_cast<int>(v));
            }
            t.ChordSlots[static_cast<size_t>(k)] = static_cast<int16_t>(k);
        }
        // Two omission states advance side by side, one per call style, so any drift in the state
        // also shows in later counts.
        OmissionState counting, recording;
        Findings f;
        for (int k = 1; k <= n; ++k) {
            // nullptr only counts, while &f also records the findings. Both must give the same
            // count for every chord.
            EXPECT_EQ(engine.ContextRules(t, k, counting, nullptr),
                      engine.ContextRules(t, k, recording, &f))
                << "round " << round << " chord " << k;
        }
    }
}

}  // namespace
}  // namespace quillane::correction::testing
