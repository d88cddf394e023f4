// SPDX-License-Identifier: GPL-3.0-or-later
// The running program, offscreen, sounding through the built-in synthesizer into a private
// PulseAudio server whose null sink is recorded: what a listener would hear. Each playback is
// compared with the WAV render of the same score (the same synthesizer without a sound card):
// no dropouts, the attacks where the render has them, silence soon after Pause or Stop, no
// clipping. Then the audio server dies or hangs under the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <chrono>
#include <iostream>
#include <map>

#include "app/shell.h"
#include "app/startup.h"
#include "app/view/shell_windows.h"
#include "fakes.h"
#include "live_audio.h"
#include "playback/devices/fluid_synth_output.h"
#include "playback/devices/score_render.h"
#include "playback/play_tick.h"
#include "render/score_glyphs.h"
#include "running_program.h"

namespace quillane::app::view {
namespace {

using Clock = std::chrono::steady_clock;
using quillane::testing::Pcm;
using quillane::testing::PrivatePulseServer;

bool RunUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
}

void RunFor(int ms) {
    RunUntil([] { return false; }, ms);
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Passes every message on to the synthesizer and notes when it was sent: when the synthesizer
// had taken it (a busy machine may hold the program between the play clock's tick and the
// send, and that lateness is the clock's, not the sound output's).
class TimedOutput : public playback::IMidiOutput {
public:
    explicit TimedOutput(playback::IMidiOutput& device) : m_device(device) {}
    int DeviceCount() override { return m_device.DeviceCount(); }
    int Open() override { return m_device.Open(); }
    int ShortMessage(int32_t message) override {
        const int result = m_device.ShortMessage(message);
        sent.push_back({Clock::now(), message});
        return result;
    }
    int Close() override { return m_device.Close(); }

    struct Sent {
        Clock::time_point at;
        int32_t message;
        bool Attack() const { return ((message >> 16) & 0x7F) != 0; }
    };
    std::vector<Sent> sent;

private:
    playback::IMidiOutput& m_device;
};

Pcm ReadWav(const QString& path) {
    Pcm pcm;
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

// The private sound server and the synthesiser sounding into it, timed; a base, so that they
// exist before the rig and the server outlives the program.
struct LiveDevices {
    std::unique_ptr<PrivatePulseServer> server;
    playback::devices::FluidSynthOutput synth{playback::devices::DefaultSoundFontPath(),
                                              {QStringLiteral("pulseaudio")}};
    TimedOutput device{synth};
};

class LiveSound : public ::testing::Test, protected LiveDevices, protected testing::ProgramRig {
protected:
    LiveSound() : ProgramRig(device) {}
    void SetUp() override {
        server = std::make_unique<PrivatePulseServer>();
        if (!server->Running()) {
            GTEST_SKIP() << "no private PulseAudio server could be started: "
                         << server->Why().toStdString();
        }
        ASSERT_TRUE(Start());
        ASSERT_TRUE(midi.MidiIsOpen());
        ASSERT_EQ(synth.Driver(), "pulseaudio");
        prompter.boxes.clear();
    }

    void Open(const QString& path) {
        state.session.LoadHarmonyFile(path);
        ASSERT_EQ(state.document.CurrentFilePath, path);
        windows->Frame()->Action("mnuSelectPiano")->trigger();
        ASSERT_EQ(state.editor.Mode, editor::EditMode::Play);
    }
    bool Playing() { return windows->Playback()->PlayTimer().isActive(); }
    playback::PlayPosition Position() { return windows->Playback()->Engine()->Position(); }
    void Trigger(const char* action) { windows->Frame()->Action(action)->trigger(); }
};

enum class Ending { ToTheEnd, PauseInSlot3, StopInSlot5 };

struct Playback {
    const char* file;  // under the data folder, or tests/data
    int tempo;         // 0: the tempo the score loads with
};

std::string NameOf(const ::testing::TestParamInfo<Playback>& info) {
    return QFileInfo(info.param.file).baseName().toStdString();
}

const char* EndingName(Ending ending) {
    return ending == Ending::ToTheEnd       ? "to the end"
           : ending == Ending::PauseInSlot3 ? "pause in slot 3"
                                            : "stop in slot 5";
}

class LivePlayback : public LiveSound, public ::testing::WithParamInterface<Playback> {
protected:
    std::vector<std::string> PlayAndListen(Ending ending);
};

// One playback from the start, recorded and compared with the render: what was wrong with it
// (nothing when it sounded as it should).
std::vector<std::string> LivePlayback::PlayAndListen(Ending ending) {
    std::vector<std::string> faults;
    const auto fault = [&](const QString& text) { faults.push_back(text.toStdString()); };
    const int tempo = playback::TempoOfCaption(
        QStringLiteral("BPM= %1").arg(windows->Score()->TempoSlider()->value()));

    Trigger("mnuPlayHead");
    if (!server->StartRecording()) {
        return {"the monitor could not be recorded"};
    }
    RunFor(200);
    device.sent.clear();
    Trigger("mnuPlayPlay");
    const int interval = windows->Playback()->PlayTimer().interval();
    const auto reached = [&](int slot) {
        return RunUntil([&] { return Position().PlaySlot == slot && Position().PlayPhase >= 4; },
                        20000);
    };
    switch (ending) {
        case Ending::ToTheEnd:
            RunUntil([&] { return !Playing(); }, 60000);
            break;
        case Ending::PauseInSlot3:
            reached(3);
            Trigger("mnuPlayPlay");
            break;
        case Ending::StopInSlot5:
            reached(5);
            Trigger("mnuPlayStop");
            break;
    }
    if (Playing()) {
        return {"still playing"};
    }
    const Clock::time_point silenced = device.sent.back().at;
    RunFor(1200);
    const Pcm live = server->StopRecording();
    if (!prompter.boxes.empty()) {
        fault(QStringLiteral("a box: ") + prompter.boxes[0].text);
    }

    // The attacks as the play clock sent them: the slot of each, counted from the first, and
    // when its first attack was sent.
    const auto firstAttack = std::find_if(device.sent.begin(), device.sent.end(),
                                          [](const TimedOutput::Sent& s) { return s.Attack(); });
    if (firstAttack == device.sent.end()) {
        return {"no attack was sent"};
    }
    std::map<int, double> attackSlots;
    for (auto it = firstAttack; it != device.sent.end(); ++it) {
        if (it->Attack()) {
            const double sentMs = Ms(it->at - firstAttack->at);
            const int slot = static_cast<int>(std::lround(sentMs / (8.0 * interval))) + 1;
            attackSlots.emplace(slot, sentMs);
        }
    }

    // The same score through the same synthesizer into a file.
    QTemporaryDir out;
    app::testing::FakePrompter quiet;
    const playback::devices::RenderResult render = playback::devices::RenderScoreToWav(
        state.score, tempo, out.filePath("render.wav"), quiet, state.messages);
    if (!render) {
        return {"the render failed: " + render.error().toStdString()};
    }
    if (render->intervalMs != interval) {
        return {"the render failed: interval " + std::to_string(render->intervalMs)};
    }
    const Pcm wav = ReadWav(out.filePath("render.wav"));

    const quillane::testing::SoundStats stats = quillane::testing::Measure(live);
    if (stats.gaps != 0) {
        fault(QStringLiteral("%1 silent gaps, longest %2 ms, %3 ms in all")
                  .arg(stats.gaps)
                  .arg(stats.longestGapMs)
                  .arg(stats.gapMsTotal));
    }
    if (stats.peak >= 1.0 || stats.peak < 0.05) {
        fault(QStringLiteral("peak %1").arg(stats.peak));
    }

    // Where each attack of the render sounds in the recording, less how far the play clock sent
    // it off its ideal moment. The recording starts at no known moment, so the attacks are
    // compared with their median: every attack must be heard, in its place. How close to its
    // place (within 10 ms) is a timing goal and is measured by the live sound bench, where a
    // busy build machine does not decide it; here 40 ms tells a note heard in its slot from one
    // lost, doubled or moved.
    const auto liveSpan = quillane::testing::SoundingSpan(live);
    const auto wavSpan = quillane::testing::SoundingSpan(wav);
    if (!liveSpan || !wavSpan) {
        return {"silence"};
    }
    const double wavFirstMs = 1000.0 * static_cast<double>(wavSpan->first) / Pcm::kRate;
    const std::vector<double> wavOnsets = quillane::testing::OnsetStrength(wav);
    const std::vector<double> liveOnsets = quillane::testing::OnsetStrength(live);
    const double guessMs = quillane::testing::LagNear(
        wavOnsets, wavFirstMs, liveOnsets,
        1000.0 * static_cast<double>(liveSpan->first) / Pcm::kRate - wavFirstMs, 60);
    std::map<int, double> lags;
    for (const auto& [slot, sentMs] : attackSlots) {
        const double expected = (slot - 1) * 8.0 * interval;
        lags[slot] = quillane::testing::LagNear(wavOnsets, wavFirstMs + expected, liveOnsets,
                                                guessMs + (sentMs - expected), 40) -
                     (sentMs - expected);
    }
    std::vector<double> sorted;
    for (const auto& [slot, lag] : lags) {
        sorted.push_back(lag);
    }
    std::sort(sorted.begin(), sorted.end());
    const double lagMs = sorted[sorted.size() / 2];
    for (const auto& [slot, lag] : lags) {
        if (std::abs(lag - lagMs) > 40) {
            fault(QStringLiteral("the attack of slot %1 sounds %2 ms off the render")
                      .arg(slot)
                      .arg(lag - lagMs));
        }
    }

    // Silence within a second of the release sweep (mapped onto the recording through the
    // first attack).
    const double silencedMs = wavFirstMs + lagMs + Ms(silenced - firstAttack->at);
    const auto from = static_cast<size_t>((silencedMs + 1000.0) * Pcm::kRate / 1000.0);
    if (from + Pcm::kRate / 10 >= live.Frames()) {
        fault(QStringLiteral("recording too short"));
    } else if (const double level = quillane::testing::LevelFromDb(live, from); level >= -60.0) {
        fault(QStringLiteral("%1 dB a second after the release").arg(level));
    }
    return faults;
}

// A busy machine can starve an audio server of its own now and then, and a dropout or a
// late period is then no fault of the program; a program that drops or misplaces notes does
// so every time. So a playback that went wrong is played once more, and the second must be
// right.
TEST_P(LivePlayback, SoundsLikeTheRenderWithoutDropouts) {
    const Playback& p = GetParam();
    const QString path = QString::fromUtf8(p.file).startsWith("st")
                             ? QStringLiteral(QUILLANE_APP_DATA_DIR "/") + p.file
                             : QStringLiteral(QUILLANE_TEST_DATA_DIR "/") + p.file;
    Open(path);
    if (p.tempo > 0) {
        windows->Score()->TempoSlider()->setValue(p.tempo);
    }
    for (Ending ending : {Ending::ToTheEnd, Ending::PauseInSlot3, Ending::StopInSlot5}) {
        std::vector<std::string> faults = PlayAndListen(ending);
        if (!faults.empty()) {
            std::cout << EndingName(ending)
                      << ", first playback: " << ::testing::PrintToString(faults) << "\n";
            prompter.boxes.clear();
            faults = PlayAndListen(ending);
        }
        EXPECT_TRUE(faults.empty())
            << EndingName(ending) << ": " << ::testing::PrintToString(faults);
        prompter.boxes.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Scores, LivePlayback,
                         ::testing::Values(Playback{"st01.hm", 0}, Playback{"st02.hm", 200},
                                           Playback{"cli/correct_six_measures.hm", 240}),
                         NameOf);

TEST_F(LiveSound, AServerThatDiesStopsPlaybackWithOneMessageAndTheNextPlaySoundsAfterItsReturn) {
    Open(QStringLiteral(QUILLANE_TEST_DATA_DIR "/cli/correct_six_measures.hm"));
    windows->Score()->TempoSlider()->setValue(240);
    Trigger("mnuPlayPlay");
    ASSERT_TRUE(RunUntil([&] { return Position().PlaySlot == 2; }, 5000));
    server->Kill();
    ASSERT_TRUE(RunUntil([&] { return !Playing(); }, 3000)) << "playback went on in silence";
    RunFor(300);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("midiShortMsg()Error result= %1")
                                          .arg(playback::devices::FluidSynthOutput::kOutputLost));

    ASSERT_TRUE(server->Start()) << server->Why().toStdString();
    ASSERT_TRUE(server->StartRecording());
    Trigger("mnuPlayHead");
    Trigger("mnuPlayPlay");
    ASSERT_TRUE(RunUntil([&] { return Position().PlaySlot == 3; }, 5000));
    Trigger("mnuPlayStop");
    RunFor(300);
    const Pcm heard = server->StopRecording();
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_GT(quillane::testing::Measure(heard).peak, 0.05) << "Play after the return is silent";
}

TEST_F(LiveSound, AHangingServerDoesNotHoldTheProgramsClose) {
    Open(QStringLiteral(QUILLANE_TEST_DATA_DIR "/cli/correct_six_measures.hm"));
    Trigger("mnuPlayPlay");
    ASSERT_TRUE(RunUntil([&] { return Position().PlaySlot == 2; }, 5000));
    server->Freeze();
    RunFor(200);
    QElapsedTimer clock;
    clock.start();
    windows->Frame()->close();
    ASSERT_TRUE(midi.Closed());
    // The device itself goes with the program.
    synth.Close();
    EXPECT_LT(clock.elapsed(), 2000);
    server->Thaw();
}

}  // namespace
}  // namespace quillane::app::view
