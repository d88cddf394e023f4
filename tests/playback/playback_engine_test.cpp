// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "playback/play_tick.h"
#include "playback/playback_engine.h"
#include "playback/recording_midi_output.h"
#include "playback_fakes.h"

namespace quillane::playback {
namespace {

using testing::FakePlaybackHost;
using testing::RecordingPrompter;

// One note event as note and velocity; the defaulted == and the << operator let gtest compare and
// print whole vectors of them.
struct Sent {
    int note;
    int velocity;
    bool operator==(const Sent&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Sent& s) {
    return os << s.note << '/' << s.velocity;
}

// Two measures of 4/4 (eight slots): a four-note chord in slot 1, three notes (ranks 2..4)
// in slot 2, each one slot long, and a single high note in slot 8 held past the end.
class PlaybackEngineTest : public ::testing::Test {
protected:
    // Entry i of the table reads "m" followed by i, so a shown message tells which entries were
    // joined, as the fifth-note test relies on.
    PlaybackEngineTest() {
        QString text = QStringLiteral("60\n");
        for (int i = 1; i <= 60; ++i) {
            text += QStringLiteral("%1m%2\n").arg(i, 4, 10, QLatin1Char('0')).arg(i);
        }
        messages.LoadFromText(text);
        score.Exercise.MeasureCount = 2;
        score.Exercise.BeatsPerMeasure = 4;
        score.Exercise.BeatUnit = 4;
        // The labels painted by the tables; on the answer pane, so that the checks before
        // playing (which read the main pane) leave them alone.
        for (int i = 1; i <= 8; ++i) {
            // Eight notes on the answer pane whose labels the tables below use, so Colour can read
            // how playback painted each one.
            score.Notes.Find(score.Notes.Add())->LinkItem = "1";
        }
        // The output is opened here so that every send of the engine reaches the recording device.
        midi.OpenMidiOutput();
        // The Play button starts with the Play image, so the switch to Pause while playing can be
        // seen.
        commands.SetImage(core::CommandStateTable::ToolButton("Play"), "Play");
    }

    // The play mode as the user enters it, with the tables of the fixture ready.
    void EnterPlayMode() {
        engine.EnterPlayMode();
        tables.Resize(8);
        const int16_t chord1[4] = {48, 55, 64, 72};
        for (int r = 1; r <= 4; ++r) {
            tables.SetNoteOn(0, 1, r, chord1[r - 1]);
            tables.SetNoteLabel(0, 1, r, static_cast<int16_t>(r));
            tables.SetNoteOff(0, 2, r, chord1[r - 1]);
        }
        const int16_t chord2[3] = {57, 64, 72};
        for (int r = 2; r <= 4; ++r) {
            tables.SetNoteOn(0, 2, r, chord2[r - 2]);
            tables.SetNoteLabel(0, 2, r, static_cast<int16_t>(3 + r));
            tables.SetNoteOff(0, 3, r, chord2[r - 2]);
        }
        // Its release is placed in slot 9, past the eight slots, so only the end of the score
        // silences this note.
        tables.SetNoteOn(0, 8, 4, 79);
        tables.SetNoteLabel(0, 8, 4, 8);
        tables.SetNoteOff(0, 9, 4, 79);
        tables.PlayTablesReady = true;
    }

    // Each recorded event must carry status 0x91; a velocity of 0 serves as the release.
    std::vector<Sent> SentSince(size_t from) const {
        std::vector<Sent> out;
        const auto& events = device.Events();
        for (size_t i = from; i < events.size(); ++i) {
            EXPECT_EQ(events[i].Status(), 0x91);
            out.push_back({events[i].Note(), events[i].Velocity()});
        }
        return out;
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Tick();
        }
    }
    // While a note sounds it is green (0x00FF00), and it turns black again once released.
    int32_t Colour(int label) const { return score.Notes.Find(label)->ForeColor; }

    core::MessageTable messages;
    document::Score score;
    correction::PlayTables tables;
    RecordingMidiOutput device;
    RecordingPrompter prompter;
    MidiOutput midi{device, prompter, messages};
    core::CommandStateTable commands;
    FakePlaybackHost host;
    PlaybackEngine engine{score, tables, midi, commands, prompter, messages, host};
};

// Each slot takes eight ticks and playing starts at slot 0, so the eighth tick enters slot 1. The
// interval of 71 follows from the host's caption of 120 BPM and the beat unit 4. Before the chord,
// all four ranks get a release with note 0, and then the velocity depends on the rank: 92 for rank
// 1, 87 for ranks 2 and 3, 107 for rank 4.
TEST_F(PlaybackEngineTest, FromRewindSevenSilentTicksThenTheFirstChordByRank) {
    EnterPlayMode();
    engine.PlayOrPause();
    EXPECT_TRUE(host.timerRunning);
    EXPECT_EQ(host.interval, 71);
    EXPECT_EQ(commands.Get("mnuPlayPlay").caption, QStringLiteral("一時停止(&P)"));
    EXPECT_EQ(commands.Get(core::CommandStateTable::ToolButton("Play")).image, "Pause");
    const size_t start = device.Events().size();
    Ticks(7);
    EXPECT_TRUE(SentSince(start).empty());
    EXPECT_EQ(engine.Position(), (PlayPosition{0, 7}));

    engine.Tick();
    EXPECT_EQ(SentSince(start), (std::vector<Sent>{{0, 0},
                                                   {0, 0},
                                                   {0, 0},
                                                   {0, 0},  // releases
                                                   {48, 92},
                                                   {55, 87},
                                                   {64, 87},
                                                   {72, 107}}));
    EXPECT_EQ(Colour(1), 0x00FF00);
    EXPECT_EQ(Colour(4), 0x00FF00);

    // Slot 2: the chord of slot 1 is released, three notes start at ranks 2..4.
    const size_t slot2 = device.Events().size();
    // Eight more ticks reach slot 2: the slot 1 chord is released with its own pitches, and then
    // the three new notes start.
    Ticks(8);
    EXPECT_EQ(
        SentSince(slot2),
        (std::vector<Sent>{{48, 0}, {55, 0}, {64, 0}, {72, 0}, {57, 87}, {64, 87}, {72, 107}}));
    EXPECT_EQ(Colour(1), 0x000000);
    EXPECT_EQ(Colour(5), 0x00FF00);
    EXPECT_EQ(host.shown, (PlayPosition{2, 0}));
}

// Four ticks give phase 4 of slot 0, where the line leans by (-20, 22) before an attack. Four more
// reach slot 1, where it is upright at a height of 32. After twelve more, at slot 2 phase 4, it
// stays upright because slot 3 only releases notes.
TEST_F(PlaybackEngineTest, TheLineLeansBeforeASlotWithAnAttackOnly) {
    EnterPlayMode();
    engine.PlayOrPause();
    Ticks(4);  // phase 4 before slot 1, which has notes
    EXPECT_EQ(host.line[0].p2() - host.line[0].p1(), QPoint(-20, 22));
    Ticks(4);  // the attack: upright
    EXPECT_EQ(host.line[0].p2() - host.line[0].p1(), QPoint(0, 32));
    Ticks(8 + 4);  // phase 4 of slot 2, before slot 3 which has no attack: left upright
    EXPECT_EQ(host.line[0].p2() - host.line[0].p1(), QPoint(0, 32));
}

// The two toggles the user sets, then whether playing goes on and where the position ends up.
struct EndCase {
    bool repeat;
    bool autoRewind;
    bool playing;
    PlayPosition position;
};

class PlaybackEndTest : public PlaybackEngineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PlaybackEndTest, EndOfScoreRepeatsRewindsOrStops) {
    const EndCase c = GetParam();
    commands.SetChecked(core::CommandStateTable::ToolButton("Repeat"), c.repeat);
    commands.SetChecked(core::CommandStateTable::ToolButton("RtnHead"), c.autoRewind);
    EnterPlayMode();
    engine.PlayOrPause();
    // 8 × 8 + 7 = 71 ticks reach phase 7 of slot 8, so the next tick runs past the last slot.
    Ticks(8 * 8 + 7);  // the last slot, phase 7
    const size_t before = device.Events().size();
    engine.Tick();  // finds the end
    EXPECT_EQ(host.timerRunning, c.playing);
    EXPECT_EQ(engine.Playing(), c.playing);
    EXPECT_EQ(engine.Position(), c.position);
    // The held note of slot 8 is released first; nothing is struck at the end.
    const std::vector<Sent> sent = SentSince(before);
    // The first four events are releases by rank, and rank 4 holds the note 79 of slot 8.
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[3], (Sent{79, 0}));
    for (const Sent& s : sent) {
        EXPECT_EQ(s.velocity, 0);
    }
}

// With repeat on, playing goes on from {0, 0} whatever auto-rewind says; with repeat off,
// auto-rewind decides between going back to {0, 0} and staying at {8, 7}.
INSTANTIATE_TEST_SUITE_P(Ends, PlaybackEndTest,
                         ::testing::Values(EndCase{true, false, true, {0, 0}},
                                           EndCase{false, true, false, {0, 0}},
                                           EndCase{false, false, false, {8, 7}},
                                           EndCase{true, true, true, {0, 0}}));

// Nine ticks are slot 1 phase 1. Pausing releases notes 41 to 83. After resuming, six ticks bring
// phase 7, and the seventh enters slot 2 with four releases and three starts.
TEST_F(PlaybackEngineTest, PauseKeepsThePositionAndTheSweptNotesStaySilent) {
    EnterPlayMode();
    engine.PlayOrPause();
    Ticks(9);  // slot 1 sounding, phase 1
    const size_t paused = device.Events().size();
    engine.PlayOrPause();
    EXPECT_FALSE(host.timerRunning);
    EXPECT_EQ(host.tooltip, "Play");
    EXPECT_EQ(commands.Get("mnuPlayPlay").caption, QStringLiteral("再生(&P)"));
    EXPECT_EQ(engine.Position(), (PlayPosition{1, 1}));
    std::vector<Sent> sweep;
    for (int n = 41; n <= 83; ++n) {
        sweep.push_back({n, 0});
    }
    EXPECT_EQ(SentSince(paused), sweep);

    engine.PlayOrPause();
    const size_t resumed = device.Events().size();
    Ticks(6);
    EXPECT_TRUE(SentSince(resumed).empty());
    engine.Tick();
    EXPECT_EQ(engine.Position(), (PlayPosition{2, 0}));
    EXPECT_EQ(SentSince(resumed).size(), 7u);
}

// Twenty ticks are 2 × 8 + 4, so slot 2 phase 4 is kept by the first stop. With auto-rewind on,
// stop goes back to {0, 0} and scrolls to 0.
TEST_F(PlaybackEngineTest, StopKeepsThePositionUnlessAutoRewindIsOn) {
    EnterPlayMode();
    engine.PlayOrPause();
    Ticks(20);
    engine.Stop();
    EXPECT_EQ(engine.Position(), (PlayPosition{2, 4}));
    EXPECT_EQ(host.tooltip, QStringLiteral("再生"));
    commands.SetChecked(core::CommandStateTable::ToolButton("RtnHead"), true);
    engine.PlayOrPause();
    engine.Stop();
    EXPECT_EQ(engine.Position(), (PlayPosition{0, 0}));
    EXPECT_EQ(host.scroll, 0);
}

// The tick that enters slot 1 would send eight events, but the first failure stops the timer and
// only one message is shown.
TEST_F(PlaybackEngineTest, AnOutputThatFailsWhilePlayingStopsThePlaybackWithOneMessage) {
    EnterPlayMode();
    engine.PlayOrPause();
    Ticks(7);
    device.sendResult = 14;  // the port went away
    engine.Tick();
    EXPECT_FALSE(host.timerRunning);
    EXPECT_FALSE(engine.Playing());
    EXPECT_EQ(prompter.texts, QStringList{"midiShortMsg()Error result= 14"});
}

// Five notes at one position exceed the four ranks, so playing does not start and the message
// names where that happens.
TEST_F(PlaybackEngineTest, AFifthNoteInASlotRefusesToPlayAndNamesMeasureAndBeat) {
    for (int i = 0; i < 5; ++i) {
        document::Element* note = score.Notes.Find(score.Notes.Add());
        note->LinkItem = "0";
        note->Tag = "U4";
        note->Left = 50 * 6 + 70;  // slot 6: measure 2, beat 2
        note->Top = static_cast<float>(100 - 8 * i);
    }
    EnterPlayMode();
    engine.PlayOrPause();
    EXPECT_FALSE(host.timerRunning);
    EXPECT_EQ(prompter.texts.last(), "2m512m52");
}

// Choosing the other pane while playing stops the clock and rewinds. The pane on the air gets the
// 0x0000FF indicator and the only visible bar, and the other pane gets 0x007800.
TEST_F(PlaybackEngineTest, ChoosingThePaneOnTheAirRewindsAndSwapsTheBars) {
    EnterPlayMode();
    engine.PlayOrPause();
    Ticks(12);
    engine.SelectOnAirCanvas(1);
    EXPECT_EQ(engine.OnAirCanvas(), 1);
    EXPECT_EQ(engine.Position(), (PlayPosition{0, 0}));
    EXPECT_FALSE(host.timerRunning);
    EXPECT_EQ(host.indicator[1], 0x0000FF);
    EXPECT_EQ(host.indicator[0], 0x007800);
    EXPECT_TRUE(host.barVisible[1]);
    EXPECT_FALSE(host.barVisible[0]);
}

// At x 40 the handle lies left of slot 0 and inside the visible range, so no scroll timer runs. At
// x 700 it lies past the right edge of 600, so scrolling to the right (direction 1) starts and the
// position is held at {8, 7}. The right button leaves playback idle; the left one starts playing
// and hops the handle once.
TEST_F(PlaybackEngineTest, ReleasingTheHandlePastEitherEndSettlesThere) {
    EnterPlayMode();
    engine.HandlePressed(false);
    EXPECT_TRUE(engine.Dragging());
    engine.HandleMoved(40);
    EXPECT_EQ(engine.Position(), (PlayPosition{0, 0}));
    EXPECT_EQ(host.scrollTimer, -1);
    engine.HandleReleased(true);  // right button: stays idle
    EXPECT_EQ(host.line[0].x1(), 80);
    EXPECT_FALSE(host.timerRunning);

    engine.HandlePressed(false);
    engine.HandleMoved(700);  // right of the visible part: scrolls right
    EXPECT_EQ(host.scrollTimer, 1);
    EXPECT_EQ(host.scrollInterval, 48);  // 30000 / 25²
    EXPECT_EQ(engine.Position(), (PlayPosition{8, 7}));
    engine.HandleReleased(false);  // left button: plays from there
    EXPECT_EQ(host.line[0].x1(), 50 * 8 + 110);
    EXPECT_EQ(host.scrollTimer, -1);
    EXPECT_TRUE(host.timerRunning);
    EXPECT_EQ(host.hops, 1);
}

struct DragCase {
    double x;
    PlayPosition pos;
};
// Below x 131 the result is {0, 0}; from 131 on it is slot 1, where 137 gives phase 1 and 175
// gives phase 7. 180 starts slot 2, 480 starts slot 8, and anything past 531 stays at {8, 7}.
class DragPositionTest : public ::testing::TestWithParam<DragCase> {};
TEST_P(DragPositionTest, SlotAndPhaseOfTheLine) {
    EXPECT_EQ(DragPosition(GetParam().x, 8), GetParam().pos);
}
INSTANTIATE_TEST_SUITE_P(Positions, DragPositionTest,
                         ::testing::Values(DragCase{79, {0, 0}}, DragCase{129, {0, 0}},
                                           DragCase{131, {1, 0}}, DragCase{137, {1, 1}},
                                           DragCase{175, {1, 7}}, DragCase{180, {2, 0}},
                                           DragCase{480, {8, 0}}, DragCase{531, {8, 7}},
                                           DragCase{2000, {8, 7}}));

// Halving the tempo from 120 to 60 roughly doubles the interval (71 to 143), and a tempo of 0
// still gives a finite 8571. TempoOfCaption reads the digits after "BPM= " and stops at the first
// other character, so "7x" gives 7. The default tempo depends on the meter.
TEST(PlayTimerTest, IntervalFromTempoAndBeatUnitAndDefaults) {
    EXPECT_EQ(PlayTimerInterval(120, 4), 71);
    EXPECT_EQ(PlayTimerInterval(60, 4), 143);
    EXPECT_EQ(PlayTimerInterval(75, 8), 57);
    EXPECT_EQ(PlayTimerInterval(0, 4), 8571);  // never divides by zero
    EXPECT_EQ(TempoOfCaption("BPM= 120"), 120);
    EXPECT_EQ(TempoOfCaption("BPM= 7x"), 7);
    EXPECT_EQ(DefaultTempo(4, 4), 120);
    EXPECT_EQ(DefaultTempo(3, 4), 105);
    EXPECT_EQ(DefaultTempo(6, 8), 75);
    EXPECT_EQ(DefaultTempo(2, 1), 360);
}

}  // namespace
}  // namespace quillane::playback
