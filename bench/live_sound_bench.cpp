// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in synthesizer on a private PulseAudio server with a null sink (started here;
// the bench skips with a message when it cannot be):
// - IdleCpu: the synthesizer opened and left idle for 10 s. CPU time of this process (all its
//   threads, getrusage) and of the server (/proc/PID/stat, user + system ticks of 10 ms) over
//   the window, as a percentage of one core; independent of the other load on the machine.
//   IdleCpuOutputOpen: the same with the audio output kept open all the time (what an idle
//   program costs until the output closes).
// - LivePlayback: a score played to its end by the play clock (the real precise timer, as the
//   play mode drives it) while the sink's monitor is recorded: silent gaps (runs of at least
//   32 zero frames between the first and the last sound), their longest and total length,
//   the largest jump between neighbouring samples, and the same jump in the WAV render; and
//   how far each attack sounds from where the render has it, less how far the play clock
//   sent it off its ideal moment, against the median of all (median, max, count over 10 ms).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <map>

#include "core/chord_catalogue.h"
#include "core/command_state.h"
#include "core/message_table.h"
#include "correction/play_tables.h"
#include "document/score.h"
#include "live_audio.h"
#include "playback/devices/fluid_synth_output.h"
#include "playback/devices/score_render.h"
#include "playback/playback_engine.h"
#include "data_files.h"

using namespace quillane;

namespace {

QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "live_sound_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

testing::PrivatePulseServer& Server() {
    static testing::PrivatePulseServer server;
    return server;
}

// User plus system CPU ticks of a process.
double CpuTicks(qint64 pid) {
    QFile file(pid == 0 ? QStringLiteral("/proc/self/stat")
                        : QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = file.readAll();
    // The fields after the command name (which may hold blanks) start after its ")".
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toDouble() + fields[12].toDouble() : 0;
}

// CPU seconds used by this process so far, all threads.
double OwnCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void MeasureIdle(benchmark::State& state, playback::devices::FluidSynthOutput& synth) {
    if (synth.DeviceCount() < 1 || synth.Open() != 0) {
        state.SkipWithError("the synthesizer did not open");
        return;
    }
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    const double self0 = OwnCpuSeconds();
    const double server0 = CpuTicks(Server().Pid());
    QThread::sleep(10);
    const double self = (OwnCpuSeconds() - self0) / 10.0 * 100.0;
    const double server = (CpuTicks(Server().Pid()) - server0) / tick / 10.0 * 100.0;
    state.counters["program_cpu_pct"] = self;
    state.counters["server_cpu_pct"] = server;
    state.counters["together_pct"] = self + server;
    synth.Close();
}

void BM_IdleCpu(benchmark::State& state) {
    Application();
    if (!Server().Running()) {
        state.SkipWithError(("no PulseAudio server: " + Server().Why()).toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        playback::devices::FluidSynthOutput synth;
        MeasureIdle(state, synth);
    }
}

void BM_IdleCpuOutputOpen(benchmark::State& state) {
    Application();
    if (!Server().Running()) {
        state.SkipWithError(("no PulseAudio server: " + Server().Why()).toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        playback::devices::SynthTiming timing;
        timing.idleClose = std::chrono::hours(1);
        playback::devices::FluidSynthOutput synth(playback::devices::DefaultSoundFontPath(),
                                                  {QStringLiteral("pulseaudio")}, timing);
        MeasureIdle(state, synth);
    }
}

// Passes every message on and notes when the synthesizer had taken it.
class TimedOutput : public playback::IMidiOutput {
public:
    explicit TimedOutput(playback::IMidiOutput& device) : m_device(device) {}
    int DeviceCount() override { return m_device.DeviceCount(); }
    int Open() override { return m_device.Open(); }
    int ShortMessage(int32_t message) override {
        const int result = m_device.ShortMessage(message);
        if (((message >> 16) & 0x7F) != 0) {
            attacks.push_back(std::chrono::steady_clock::now());
        }
        return result;
    }
    int Close() override { return m_device.Close(); }
    std::vector<std::chrono::steady_clock::time_point> attacks;

private:
    playback::IMidiOutput& m_device;
};

class SilentPrompter : public core::IPrompter {
public:
    Answer Show(const QString&, Icon, Buttons, const QString&) override { return Answer::Ok; }
    void Beep() override {}
};

// The score window reduced to the play clock.
class TimerHost : public playback::IPlaybackHost {
public:
    TimerHost() { timer.setTimerType(Qt::PreciseTimer); }
    void StartPlayTimer(int intervalMs) override { timer.start(intervalMs); }
    void StopPlayTimer() override { timer.stop(); }
    void ClearSelection() override {}
    void ScoreChanged() override {}
    void ShowPosition(const playback::PlayPosition&, bool) override {}
    QLine PlayBarLine(int) const override { return line; }
    void SetPlayBarLine(int, QLine l) override { line = l; }
    void ShowPlayBar(int, bool) override {}
    void SetOnAirCanvas(int) override {}
    void SetIndicatorColour(int, int32_t) override {}
    void FlipIndicator(int) override {}
    void HopHandle(int) override {}
    void SetPlayTooltip(const QString&) override {}
    QString TempoCaption() const override { return QStringLiteral("BPM= %1").arg(tempo); }
    void SetScrollValue(int) override {}
    int VisibleLeft() const override { return 0; }
    int VisibleRight() const override { return 1000; }
    int ScrollFactor() const override { return 10; }
    void StartScrollTimer(int, int) override {}
    void StopScrollTimers() override {}

    QTimer timer;
    QLine line{80, 32, 80, 64};
    int tempo = 120;
};

testing::Pcm ReadWav(const QString& path) {
    testing::Pcm pcm;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return pcm;
    }
    const QByteArray bytes = file.readAll();
    const qsizetype data = bytes.indexOf("data") + 8;
    pcm.samples.resize(static_cast<size_t>(bytes.size() - data) / 4 * 2);
    std::memcpy(pcm.samples.data(), bytes.constData() + data, pcm.samples.size() * 2);
    return pcm;
}

void BM_LivePlayback(benchmark::State& state, const char* file) {
    Application();
    if (!Server().Running()) {
        state.SkipWithError(("no PulseAudio server: " + Server().Why()).toStdString().c_str());
        return;
    }
    const QString appFolder = QStringLiteral(QUILLANE_APP_DATA_DIR "/");
    cli::DataFiles data;
    if (!data.Load(appFolder)) {
        state.SkipWithError("the data files did not load");
        return;
    }
    const core::MessageTable& messages = data.messages;
    const QString path = QString::fromUtf8(file).startsWith("st")
                             ? appFolder + file
                             : QStringLiteral(QUILLANE_BENCH_TEST_DATA "/") + file;
    auto loaded = data.LoadHarmony(path);
    if (!loaded) {
        state.SkipWithError("the score did not load");
        return;
    }
    document::Score& score = *loaded;
    SilentPrompter prompter;
    core::CommandStateTable commands;
    commands.SetImage(core::CommandStateTable::ToolButton(QStringLiteral("Play")),
                      QStringLiteral("Play"));
    playback::devices::FluidSynthOutput synthesizer;
    TimedOutput synth(synthesizer);
    playback::MidiOutput midi(synth, prompter, messages);
    midi.OpenMidiOutput();
    if (!midi.MidiIsOpen()) {
        state.SkipWithError("the synthesizer did not open");
        return;
    }
    TimerHost host;
    host.tempo = playback::DefaultTempo(score.Exercise.BeatsPerMeasure, score.Exercise.BeatUnit);
    correction::PlayTables tables;
    playback::PlaybackEngine engine(score, tables, midi, commands, prompter, messages, host);
    QTemporaryDir out;
    testing::SoundStats stats;
    testing::Pcm live;
    for (auto _ : state) {
        synth.attacks.clear();
        engine.EnterPlayMode();
        Server().StartRecording();
        QThread::msleep(300);
        QEventLoop loop;
        QObject::connect(&host.timer, &QTimer::timeout, &loop, [&] {
            engine.Tick();
            if (!host.timer.isActive()) {
                loop.quit();
            }
        });
        engine.PlayOrPause();
        loop.exec();
        QObject::disconnect(&host.timer, nullptr, &loop, nullptr);
        QThread::msleep(1000);
        live = Server().StopRecording();
        stats = testing::Measure(live);
    }
    const playback::devices::RenderResult render = playback::devices::RenderScoreToWav(
        score, host.tempo, out.filePath("render.wav"), prompter, messages);
    state.counters["gaps"] = stats.gaps;
    state.counters["longest_gap_ms"] = stats.longestGapMs;
    state.counters["gap_ms_total"] = stats.gapMsTotal;
    state.counters["largest_jump"] = stats.largestJump;
    state.counters["render_largest_jump"] =
        render.has_value() ? testing::Measure(ReadWav(out.filePath("render.wav"))).largestJump : -1;
    state.counters["peak"] = stats.peak;
    const testing::Pcm wav = ReadWav(out.filePath("render.wav"));
    const auto liveSpan = testing::SoundingSpan(live);
    const auto wavSpan = testing::SoundingSpan(wav);
    if (render.has_value() && liveSpan && wavSpan && !synth.attacks.empty()) {
        const int interval = render->intervalMs;
        const double wavFirstMs =
            1000.0 * static_cast<double>(wavSpan->first) / testing::Pcm::kRate;
        const std::vector<double> wavOnsets = testing::OnsetStrength(wav);
        const std::vector<double> liveOnsets = testing::OnsetStrength(live);
        const double guessMs = testing::LagNear(
            wavOnsets, wavFirstMs, liveOnsets,
            1000.0 * static_cast<double>(liveSpan->first) / testing::Pcm::kRate - wavFirstMs, 60);
        std::map<int, double> lags;
        for (const auto& at : synth.attacks) {
            const double sentMs =
                std::chrono::duration<double, std::milli>(at - synth.attacks.front()).count();
            const int slot = static_cast<int>(std::lround(sentMs / (8.0 * interval)));
            const double off = sentMs - slot * 8.0 * interval;
            if (lags.count(slot) == 0) {
                lags[slot] = testing::LagNear(wavOnsets, wavFirstMs + slot * 8.0 * interval,
                                              liveOnsets, guessMs + off, 40) -
                             off;
            }
        }
        std::vector<double> sorted;
        for (const auto& [slot, lag] : lags) {
            sorted.push_back(lag);
        }
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        std::vector<double> deviations;
        for (double lag : sorted) {
            deviations.push_back(std::abs(lag - median));
        }
        std::sort(deviations.begin(), deviations.end());
        state.counters["attack_dev_median_ms"] = deviations[deviations.size() / 2];
        state.counters["attack_dev_max_ms"] = deviations.back();
        state.counters["attacks_over_10ms"] = static_cast<double>(
            std::count_if(deviations.begin(), deviations.end(), [](double d) { return d > 10; }));
    }
    midi.CloseMidiOutput();
}

}  // namespace

BENCHMARK(BM_IdleCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_IdleCpuOutputOpen)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LivePlayback, st01, "st01.hm")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LivePlayback, four_voice_answer, "cli/correct_six_measures.hm")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
