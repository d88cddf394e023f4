// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in synthesizer on a private PulseAudio server (started by the test), recorded
// through the null sink's monitor: the idle output closes and opens again without a gap, a
// lost server fails one note and a returned one sounds, a hanging one does not hold Close.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <memory>

#include "live_audio.h"
#include "playback/devices/fluid_synth_output.h"
#include "playback/midi_output.h"
#include "playback_fakes.h"

namespace quillane::playback::devices {
namespace {

// The synthesizer on a private PulseAudio server, recorded through the null sink's monitor.
class PulseOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.Running()) {
            GTEST_SKIP() << "no private PulseAudio server could be started: "
                         << server.Why().toStdString();
        }
    }
    // Sounds a chord for 0.4 s and releases it, recording what comes out.
    quillane::testing::SoundStats Chord(MidiOutput& midi) {
        EXPECT_TRUE(server.StartRecording());
        for (int note : {48, 60, 64, 67}) {
            EXPECT_TRUE(midi.midiShortMsg(note, 92));
        }
        QThread::msleep(400);
        midi.StopPlayback(nullptr, nullptr);
        QThread::msleep(300);
        return quillane::testing::Measure(server.StopRecording());
    }
    quillane::testing::PrivatePulseServer server;
    core::MessageTable messages;
    testing::RecordingPrompter prompter;
};

TEST_F(PulseOutputTest, AnIdleOutputClosesAndTheNextNoteOpensItWithoutAGap) {
    SynthTiming timing;
    timing.idleClose = std::chrono::milliseconds(300);
    FluidSynthOutput synth(DefaultSoundFontPath(), {QStringLiteral("pulseaudio")}, timing);
    MidiOutput midi(synth, prompter, messages);
    midi.OpenMidiOutput();
    ASSERT_TRUE(midi.MidiIsOpen()) << prompter.texts.join("|").toStdString();
    ASSERT_EQ(synth.Driver(), "pulseaudio");
    EXPECT_EQ(synth.Buffer(), AudioBufferFor(QStringLiteral("pulseaudio")));
    ASSERT_TRUE(synth.OutputRunning());

    const auto waitIdle = [&] {
        for (int i = 0; i < 100 && synth.OutputRunning(); ++i) {
            QThread::msleep(20);
        }
        return !synth.OutputRunning();
    };
    ASSERT_TRUE(waitIdle()) << "the output stays open while idle";
    quillane::testing::SoundStats stats = Chord(midi);
    EXPECT_GT(stats.peak, 0.05);
    EXPECT_LT(stats.peak, 1.0);
    EXPECT_EQ(stats.gaps, 0);
    // Closed again after the chord has died away, and opened again by the next one.
    ASSERT_TRUE(waitIdle());
    stats = Chord(midi);
    EXPECT_GT(stats.peak, 0.05);
    EXPECT_EQ(stats.gaps, 0);
    midi.CloseMidiOutput();
    EXPECT_TRUE(prompter.texts.isEmpty());
}

TEST_F(PulseOutputTest, ALostServerFailsTheNextNoteOnceAndAReturnedOneSoundsAgain) {
    FluidSynthOutput synth(DefaultSoundFontPath(), {QStringLiteral("pulseaudio")});
    MidiOutput midi(synth, prompter, messages);
    midi.OpenMidiOutput();
    ASSERT_TRUE(midi.MidiIsOpen());
    server.Kill();
    QThread::msleep(600);
    EXPECT_FALSE(midi.midiShortMsg(60, 92));
    EXPECT_FALSE(midi.midiShortMsg(64, 92));
    midi.StopPlayback(nullptr, nullptr);  // releases do not wait for the server
    ASSERT_EQ(prompter.texts.size(), 1);
    EXPECT_EQ(prompter.texts[0],
              QStringLiteral("midiShortMsg()Error result= %1").arg(FluidSynthOutput::kOutputLost));

    ASSERT_TRUE(server.Start()) << server.Why().toStdString();
    const quillane::testing::SoundStats stats = Chord(midi);
    EXPECT_GT(stats.peak, 0.05);
    EXPECT_EQ(prompter.texts.size(), 1);
}

TEST_F(PulseOutputTest, ClosingDoesNotWaitLongOnAHangingServer) {
    auto synth = std::make_unique<FluidSynthOutput>(DefaultSoundFontPath(),
                                                    QStringList{QStringLiteral("pulseaudio")});
    MidiOutput midi(*synth, prompter, messages);
    midi.OpenMidiOutput();
    ASSERT_TRUE(midi.MidiIsOpen());
    EXPECT_TRUE(midi.midiShortMsg(60, 92));
    QThread::msleep(100);
    server.Freeze();
    QThread::msleep(300);
    QElapsedTimer clock;
    clock.start();
    midi.CloseMidiOutput();
    synth.reset();
    EXPECT_LT(clock.elapsed(), 2000);
    server.Thaw();
}

}  // namespace
}  // namespace quillane::playback::devices
