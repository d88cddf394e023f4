// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fluidsynth.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

#include "playback/devices/fluid_synth_output.h"
#include "playback/devices/midi_device_choice.h"
#include "playback/devices/rtmidi_port_output.h"
#include "playback/devices/synthesizer.h"
#include "playback/devices/wav_render_output.h"
#include "playback/midi_output.h"
#include "playback_fakes.h"

namespace quillane::playback::devices {
namespace {

// Peak and length of a 16-bit stereo WAV file with a 44-byte header.
struct WavStats {
    int channels = 0;
    int rate = 0;
    double seconds = 0;
    int peak = 0;
};
// Fills each field from fixed offsets of the canonical 44-byte header; anything shorter or not
// starting with "RIFF" records a test failure and returns all zeros. Samples start 8 bytes after
// the first "data" tag, past the chunk's tag and its 32-bit length, and every 16-bit sample of
// every channel counts toward the peak.
WavStats ReadWav(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    WavStats s;
    if (bytes.size() < 44 || !bytes.startsWith("RIFF")) {
        ADD_FAILURE() << "not a WAV file";
        return s;
    }
    // Little-endian 16-bit read: the low byte comes first, so bytes 0x44 0xAC give 0xAC44 (44100).
    const auto u16 = [&](int at) {
        return static_cast<int>(static_cast<uint8_t>(bytes[at]) |
                                (static_cast<uint8_t>(bytes[at + 1]) << 8));
    };
    s.channels = u16(22);
    // The sample rate is 32 bits wide, so it is built from two 16-bit halves; 44100 fits in the
    // low half and the high half is zero.
    s.rate = u16(24) | (u16(26) << 16);
    const qsizetype data = bytes.indexOf("data") + 8;
    // Each frame holds one 2-byte sample per channel, so one second of 44100 Hz stereo is 176400
    // bytes and 44100 frames.
    const qsizetype frames = (bytes.size() - data) / (2 * s.channels);
    s.seconds = static_cast<double>(frames) / s.rate;
    // The test i + 1 < size stops before a lone trailing byte, so no read goes past the end.
    for (qsizetype i = data; i + 1 < bytes.size(); i += 2) {
        // The cast to int16_t makes raw values above 32767 negative before std::abs; 0xFFFF
        // becomes -1, so its magnitude is 1, not 65535.
        const auto v = static_cast<int16_t>(u16(static_cast<int>(i)));
        s.peak = std::max(s.peak, std::abs(static_cast<int>(v)));
    }
    return s;
}

// The fixture's folder is deleted when each test ends, and the prompter keeps every text shown so
// tests can check that nothing was reported.
class SoundDevicesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    core::MessageTable messages;
    testing::RecordingPrompter prompter;
};

// AdvanceTo takes milliseconds from the start of the file, so the chord sounds from 0.2 s to 1.2 s
// and the release rings until 1.5 s, the length the file must have.
TEST_F(SoundDevicesTest, WavRendererSoundsTheNotesForTheTimeGiven) {
    const QString path = dir.filePath("chord.wav");
    WavRenderOutput device(path);
    MidiOutput midi(device, prompter, messages);
    midi.OpenMidiOutput();
    ASSERT_TRUE(midi.MidiIsOpen()) << prompter.texts.join("|").toStdString();
    ASSERT_TRUE(device.AdvanceTo(200));
    for (int note : {48, 60, 64, 67}) {
        midi.midiShortMsg(note, 92);
    }
    ASSERT_TRUE(device.AdvanceTo(1200));
    // StopPlayback releases the held notes; the next advance renders their 300 ms of decay before
    // the file is closed.
    midi.StopPlayback(nullptr, nullptr);
    ASSERT_TRUE(device.AdvanceTo(1500));
    midi.CloseMidiOutput();
    EXPECT_TRUE(prompter.texts.isEmpty());

    const WavStats wav = ReadWav(path);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_NEAR(wav.seconds, 1.5, 0.01);
    EXPECT_GT(wav.peak, 3000);  // clearly audible, not a near-silent file
}

TEST_F(SoundDevicesTest, TheSynthesizerTakesTheBackEndsSettingsOrSaysWhyNot) {
    // The callback gets the settings before the synthesizer is built from them, so the polyphony
    // set here is the one it uses.
    auto synth = Synthesizer::Create(DefaultSoundFontPath(), [](fluid_settings_t* settings) {
        fluid_settings_setint(settings, "synth.polyphony", 200);
    });
    ASSERT_TRUE(synth) << synth.error().toStdString();
    // The back end's setting and the program's gain are the synthesizer's own.
    EXPECT_EQ(fluid_synth_get_polyphony((*synth)->Synth()), 200);
    // The gain is set by the program itself, whatever the callback changes.
    EXPECT_NEAR(fluid_synth_get_gain((*synth)->Synth()), 0.8, 1e-6);
    EXPECT_EQ(fluid_synth_sfcount((*synth)->Synth()), 1);
    // A short message is packed with the status in the low byte, the note next and the velocity
    // above: 0x5C3C91 is status 0x91 (Note On, channel index 1), note 0x3C = 60, velocity 0x5C =
    // 92.
    EXPECT_EQ((*synth)->Play(0x5C3C91), 0);
    EXPECT_EQ((*synth)->Play(0x3C80), Synthesizer::kBadMessage);  // a Note Off status

    // Two separate failures with their own messages: a file that does not exist, and a file that
    // exists but does not load as a soundfont.
    const QString missing = dir.filePath("missing.sf2");
    auto none = Synthesizer::Create(missing);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), QStringLiteral("soundfont not found: ") + missing);
    QFile notAFont(dir.filePath("text.sf2"));
    ASSERT_TRUE(notAFont.open(QIODevice::WriteOnly));
    notAFont.write("not a soundfont");
    notAFont.close();
    auto bad = Synthesizer::Create(notAFont.fileName());
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), QStringLiteral("soundfont could not be loaded: ") + notAFont.fileName());
}

TEST_F(SoundDevicesTest, MissingSoundFontIsNoDevice) {
    WavRenderOutput wav(dir.filePath("x.wav"), dir.filePath("missing.sf2"));
    FluidSynthOutput synth(dir.filePath("missing.sf2"));
    // Both devices fail to open, each reporting once, so two texts are collected; the first must
    // be the shared no-device text.
    for (IMidiOutput* device : std::initializer_list<IMidiOutput*>{&wav, &synth}) {
        MidiOutput midi(*device, prompter, messages);
        midi.OpenMidiOutput();
        EXPECT_FALSE(midi.MidiIsOpen());
    }
    EXPECT_EQ(prompter.texts.size(), 2);
    EXPECT_EQ(prompter.texts[0], MidiOutput::NoDeviceText());
}

TEST_F(SoundDevicesTest, NoAudioDriverIsNoDeviceAndSendsFailWithoutCrashing) {
    // A driver list that cannot open on any machine: the synthesizer is not a device.
    FluidSynthOutput synth(DefaultSoundFontPath(), {QStringLiteral("no-such-driver")});
    // With no driver able to open, the device counts none, and opening and sending both return
    // nonzero error codes.
    EXPECT_EQ(synth.DeviceCount(), 0);
    EXPECT_NE(synth.Open(), 0);
    EXPECT_NE(synth.ShortMessage(0x5C3C91), 0);
}

TEST_F(SoundDevicesTest, SdlDummyDriverPlaysLive) {
    // The live path without a sound card: SDL2's dummy audio driver.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    FluidSynthOutput synth(DefaultSoundFontPath(), {QStringLiteral("sdl2")});
    MidiOutput midi(synth, prompter, messages);
    midi.OpenMidiOutput();
    ASSERT_TRUE(midi.MidiIsOpen()) << prompter.texts.join("|").toStdString();
    EXPECT_EQ(synth.Driver(), "sdl2");
    EXPECT_EQ(synth.Buffer(), AudioBufferFor(QStringLiteral("sdl2")));
    EXPECT_TRUE(midi.midiShortMsg(60, 92));
    // Velocity 0 on note 0 is treated as a release.
    EXPECT_TRUE(midi.midiShortMsg(0, 0));  // a release of note 0 (an empty rank) is no error
    midi.StopPlayback(nullptr, nullptr);
    midi.CloseMidiOutput();
    EXPECT_TRUE(prompter.texts.isEmpty());
}

// A stream latency the user chose for PulseAudio is kept by the program.
const bool kUserSetPulseLatency = !qEnvironmentVariableIsEmpty("PULSE_LATENCY_MSEC");

// Each instance gets one audio driver name; no device is opened, only settings are computed.
class AudioBufferTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AudioBufferTest, EveryDriverGetsLongPeriodsAndAShortBuffer) {
    const QString driver = QString::fromLatin1(GetParam());
    // Fresh settings go through the same two configuration steps the program uses, in the same
    // order.
    fluid_settings_t* settings = new_fluid_settings();
    ASSERT_NE(settings, nullptr);
    ConfigureSynthSettings(settings);
    ConfigureAudioDriver(settings, driver);

    char* chosen = nullptr;
    // dupstr returns a copy of the string that the caller must hand back to fluid_free.
    ASSERT_EQ(fluid_settings_dupstr(settings, "audio.driver", &chosen), FLUID_OK);
    EXPECT_EQ(QString::fromLatin1(chosen), driver);
    fluid_free(chosen);
    const AudioBuffer buffer = AudioBufferOf(settings);
    EXPECT_EQ(buffer, AudioBufferFor(driver));
    EXPECT_EQ(buffer.sampleRate, 44100.0);
    // Long enough periods that the audio thread wakes seldom (FluidSynth's default is 64)...
    EXPECT_GE(buffer.periodSize, 512);
    EXPECT_GE(buffer.periods, 2);
    // ...and a note still sounds within 40 ms: the buffer plus the period of delay of the
    // timed placement.
    EXPECT_LT(1000.0 * (buffer.periods + 1) * buffer.periodSize / buffer.sampleRate, 40.0);
    // Skipped when the user has set the variable, since the program keeps the user's value and the
    // expected 23 would not hold.
    if (driver == QStringLiteral("pulseaudio") && !kUserSetPulseLatency) {
        // The stream buffer PulseAudio is asked for is the whole buffer, not one period.
        EXPECT_EQ(qEnvironmentVariableIntValue("PULSE_LATENCY_MSEC"), PulseLatencyMs(buffer));
        EXPECT_EQ(PulseLatencyMs(buffer), 23);
    }
    delete_fluid_settings(settings);
}

INSTANTIATE_TEST_SUITE_P(Drivers, AudioBufferTest, ::testing::Values("pulseaudio", "alsa", "sdl2"));

// No sequencer port has this name, so opening fails and exactly one no-device text is shown.
TEST_F(SoundDevicesTest, AnAbsentSequencerPortIsNoDevice) {
    RtMidiPortOutput port(QStringLiteral("no port is called this"));
    MidiOutput midi(port, prompter, messages);
    midi.OpenMidiOutput();
    EXPECT_FALSE(midi.MidiIsOpen());
    EXPECT_EQ(prompter.texts, QStringList{MidiOutput::NoDeviceText()});
}

// The port is stored under the given folder with its surrounding spaces trimmed, and remembering
// an empty name forgets it.
TEST_F(SoundDevicesTest, TheChosenPortIsRememberedApartAndCanBeForgotten) {
    EXPECT_EQ(RememberedMidiPort(dir.path()), QString());
    ASSERT_TRUE(RememberMidiPort(dir.path(), QStringLiteral("  FLUID Synth (1234)  ")));
    EXPECT_EQ(RememberedMidiPort(dir.path()), QStringLiteral("FLUID Synth (1234)"));
    ASSERT_TRUE(RememberMidiPort(dir.path(), QString()));
    EXPECT_EQ(RememberedMidiPort(dir.path()), QString());
}

}  // namespace
}  // namespace quillane::playback::devices
