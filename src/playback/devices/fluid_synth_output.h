// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "playback/devices/synthesizer.h"
#include "playback/midi_output.h"

namespace quillane::playback::devices {

// The audio buffer an output driver is opened with: frames per period and periods per
// buffer, at 44.1 kHz. Large enough periods that the audio thread wakes seldom and a busy
// machine does not starve it, small enough that a note sounds within 40 ms of being sent.
struct AudioBuffer {
    int periodSize = 0;
    int periods = 0;
    double sampleRate = 0;
    bool operator==(const AudioBuffer&) const = default;
};
// The buffer chosen for a driver ("pulseaudio", "alsa", "sdl2"; others get the ALSA one).
AudioBuffer AudioBufferFor(const QString& driver);
// Writes the driver's buffer into the synthesizer settings (audio.period-size,
// audio.periods, synth.sample-rate) and selects the driver (audio.driver); for PulseAudio
// also the stream's latency.
void ConfigureAudioDriver(fluid_settings_t* settings, const QString& driver);
// Reads the buffer back from the settings.
AudioBuffer AudioBufferOf(fluid_settings_t* settings);
// PulseAudio's stream latency for a buffer, in milliseconds (PULSE_LATENCY_MSEC, which
// ConfigureAudioDriver sets for "pulseaudio" unless the user set it).
int PulseLatencyMs(const AudioBuffer& buffer);

// How long the built-in synthesizer waits before it closes an idle output or gives up on one.
struct SynthTiming {
    // No note and no sound for this long: the audio output closes.
    std::chrono::milliseconds idleClose{3000};
    // No period rendered for this long while the output is open: the output is lost.
    std::chrono::milliseconds stall{400};
    // Longest wait for a driver to open or to close.
    std::chrono::milliseconds driverLimit{1500};
};

namespace detail {
struct SynthCore;
struct DriverSlot;
}  // namespace detail

// The built-in synthesizer: FluidSynth in this process with a General MIDI soundfont, sounding
// through the first audio driver that opens (pulseaudio, then alsa, then sdl2). It counts as
// one device when the soundfont loads and a driver opens, otherwise as none.
//
// Sends never wait for the audio server: each message is stamped with the time it was sent
// and the audio thread places it in the period it renders at the same distance from the
// period's start, so notes keep the play clock's spacing whatever the period size.
//
// The audio output is kept only while it is needed: after some seconds without a note and
// without sound it is closed (the audio thread and the server's stream stop), and the next
// note opens it again. An output that stops taking audio (the audio server went away or
// hangs) is noticed at the next note: the note fails with kOutputLost and a later note opens
// the output anew. Closing and every teardown of a driver wait at most a time limit; a
// driver that hangs in its server is left to finish on a thread of its own.
class FluidSynthOutput final : public IMidiOutput {
public:
    explicit FluidSynthOutput(QString soundFont = DefaultSoundFontPath(),
                              QStringList drivers = {QStringLiteral("pulseaudio"),
                                                     QStringLiteral("alsa"),
                                                     QStringLiteral("sdl2")},
                              SynthTiming timing = SynthTiming());
    ~FluidSynthOutput() override;
    FluidSynthOutput(const FluidSynthOutput&) = delete;
    FluidSynthOutput& operator=(const FluidSynthOutput&) = delete;

    int DeviceCount() override;
    int Open() override;
    int ShortMessage(int32_t message) override;
    int Close() override;

    // The driver that opened, empty before or when none did.
    QString Driver() const { return m_driver; }
    // The buffer the driver was opened with (zero before).
    AudioBuffer Buffer() const;
    // True while an audio driver is open (not closed for idleness, not lost).
    bool OutputRunning() const;

    // Error codes of this back end.
    static constexpr int kNoDevice = 2;
    static constexpr int kNotOpen = 11;
    static constexpr int kBadMessage = Synthesizer::kBadMessage;
    static constexpr int kOutputLost = 15;

private:
    bool Start();
    // Opens the driver within the time limit; false when it failed or hung.
    bool OpenDriver(const QString& driver);
    // Hands the running driver to a thread that deletes it; waits for that at most the time
    // limit when wait is set.
    void DropDriver(bool wait);
    void Watch();
    void StopWatch();

    QString m_soundFont;
    QStringList m_drivers;
    SynthTiming m_timing;
    QString m_driver;
    bool m_tried = false;
    bool m_open = false;
    std::shared_ptr<detail::SynthCore> m_core;

    mutable std::mutex m_lock;  // the driver and the flags below, between sender and watcher
    std::shared_ptr<detail::DriverSlot> m_slot;
    bool m_lost = false;
    bool m_ending = false;
    std::condition_variable m_wake;
    std::thread m_watcher;
};

}  // namespace quillane::playback::devices
