// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the play clock: a 64-slot score played at "BPM= 120" through the recording back
// end with the real precise timer, as the play mode drives it. Reports how far every attack
// falls from its ideal moment (tick 8s of slot s after Play): median, 99th percentile, max.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "core/command_state.h"
#include "core/message_table.h"
#include "core/prompter.h"
#include "correction/play_tables.h"
#include "document/score.h"
#include "playback/playback_engine.h"
#include "playback/recording_midi_output.h"

using namespace quillane;
using Clock = std::chrono::steady_clock;

namespace {

// Creates the one QCoreApplication on first call and returns it on every later call; it is never
// deleted. argc and argv are static because QCoreApplication keeps references to them for its
// whole life.
QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "playback_bench";
    static char* argv[] = {name, nullptr};
    // The event loop the program runs (see the program's main).
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        // Only set when the environment leaves it unset, so a value given when launching still
        // wins. It has to come before the application below is constructed, because the event
        // dispatcher is chosen at that point.
        qputenv("QT_NO_GLIB", "1");
    }
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

// Answers Ok to every prompt and stays silent, so no message from the engine or the MIDI output
// can stop the timed run waiting for a user.
class SilentPrompter : public core::IPrompter {
public:
    Answer Show(const QString&, Icon, Buttons, const QString&) override { return Answer::Ok; }
    void Beep() override {}
};

// The score window reduced to the play clock: a precise QTimer that ticks the engine.
class TimerHost : public playback::IPlaybackHost {
public:
    // A precise timer, so Qt does not coarsen the interval, which it may do by a few percent with
    // its default timer type.
    TimerHost() { timer.setTimerType(Qt::PreciseTimer); }
    void StartPlayTimer(int intervalMs) override {
        // Taken just before the timer starts. Every ideal attack moment is counted from here, so
        // the delay before the first timeout shows up in the deviations.
        started = Clock::now();
        timer.start(intervalMs);
    }
    void StopPlayTimer() override { timer.stop(); }
    void ClearSelection() override {}
    void ScoreChanged() override {}
    void ShowPosition(const playback::PlayPosition&, bool) override {}
    QLine PlayBarLine(int) const override { return line; }
    // Stores whatever line the engine sets, and PlayBarLine hands it back, so the engine reads its
    // own last value.
    void SetPlayBarLine(int, QLine l) override { line = l; }
    void ShowPlayBar(int, bool) override {}
    void SetOnAirCanvas(int) override {}
    void SetIndicatorColour(int, int32_t) override {}
    void FlipIndicator(int) override {}
    void HopHandle(int) override {}
    void SetPlayTooltip(const QString&) override {}
    QString TempoCaption() const override { return QStringLiteral("BPM= 120"); }
    void SetScrollValue(int) override {}
    int VisibleLeft() const override { return 0; }
    int VisibleRight() const override { return 1000; }
    int ScrollFactor() const override { return 10; }
    void StartScrollTimer(int, int) override {}
    void StopScrollTimers() override {}

    QTimer timer;
    Clock::time_point started;
    QLine line{80, 32, 80, 64};
};

// Takes the vector by value because it sorts it. The index is p·(n−1) rounded to the nearest
// integer. For 256 attacks, 0.99·255 + 0.5 = 252.95 gives index 252, and the median gives 127.5 +
// 0.5, which is index 128.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void BM_PlaybackAttackTiming(benchmark::State& state) {
    Application();
    constexpr int kSlots = 64;
    document::Score score;
    // 16 measures of 4 beats make 64 beats, the same as kSlots.
    score.Exercise.MeasureCount = 16;
    score.Exercise.BeatsPerMeasure = 4;
    score.Exercise.BeatUnit = 4;
    correction::PlayTables tables;
    core::MessageTable messages;
    SilentPrompter prompter;
    core::CommandStateTable commands;
    commands.SetImage(core::CommandStateTable::ToolButton(QStringLiteral("Play")),
                      QStringLiteral("Play"));
    playback::RecordingMidiOutput device;
    playback::MidiOutput midi(device, prompter, messages);
    midi.OpenMidiOutput();
    TimerHost host;
    playback::PlaybackEngine engine(score, tables, midi, commands, prompter, messages, host);

    std::vector<double> deviations;
    for (auto _ : state) {
        engine.EnterPlayMode();
        // A chord in every slot, each one slot long.
        for (int s = 1; s <= kSlots; ++s) {
            for (int r = 1; r <= 4; ++r) {
                // The four voices are 7 apart and s % 5 always differs between slots s and s+1, so
                // no voice in slot s+1 repeats a pitch from slot s. A release at s+1 therefore
                // never cuts a note just struck there. Example: slot 3, voice 2 gives 40 + 14 + 3
                // = 57.
                const auto note = static_cast<int16_t>(40 + 7 * r + s % 5);
                tables.SetNoteOn(0, s, r, note);
                tables.SetNoteOff(0, s + 1, r, note);
            }
        }
        tables.PlayTablesReady = true;
        device.Clear();
        QEventLoop loop;
        QObject::connect(&host.timer, &QTimer::timeout, &loop, [&] {
            engine.Tick();
            // Tick leaves the timer inactive only once the engine has stopped it through
            // StopPlayTimer at the end of the score. That is what ends exec() below.
            if (!host.timer.isActive()) {
                loop.quit();
            }
        });
        engine.PlayOrPause();
        loop.exec();
        QObject::disconnect(&host.timer, nullptr, &loop, nullptr);

        const int interval = engine.TimerInterval();
        int slot = 0;
        int lastVelocityZeroRun = 0;
        for (const auto& e : device.Events()) {
            // Zero-velocity events count as releases and never as attacks.
            if (e.Velocity() == 0) {
                lastVelocityZeroRun = 1;
                continue;
            }
            // The first attack after a run of releases begins a new slot.
            if (lastVelocityZeroRun == 1) {
                ++slot;
                lastVelocityZeroRun = 0;
            }
            // The slot starts at 0, so the first chord is due at the timer start. With a 20 ms
            // interval, slot 3 would be due 480 ms after it.
            const auto ideal = host.started + std::chrono::milliseconds(8 * slot * interval);
            deviations.push_back(
                std::abs(std::chrono::duration<double, std::milli>(e.at - ideal).count()));
        }
    }
    state.counters["attacks"] = static_cast<double>(deviations.size());
    state.counters["median_ms"] = Percentile(deviations, 0.5);
    state.counters["p99_ms"] = Percentile(deviations, 0.99);
    state.counters["max_ms"] = *std::max_element(deviations.begin(), deviations.end());
}

}  // namespace

// One iteration, timed on the wall clock, because most of the run is spent waiting in the event
// loop rather than using the CPU.
BENCHMARK(BM_PlaybackAttackTiming)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
