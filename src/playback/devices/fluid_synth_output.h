// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "playback/midi_output.h"

extern "C" {
typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;
}

namespace quillane::playback::devices {

// The General MIDI soundfont Debian installs (package timgm6mb-soundfont).
QString DefaultSoundFontPath();

// Decodes a short message for the synthesizer: a Note On (0x9n) with velocity 0 releases.
// Returns 0 when it was played, otherwise a device error code (a status the synthesizer
// does not play).
int PlayShortMessage(fluid_synth_t* synth, int32_t message);

// The built-in synthesizer: FluidSynth in this process with a General MIDI soundfont, sounding
// through the first audio driver that opens (pulseaudio, then alsa, then sdl2). It counts as
// one device when the soundfont loads and a driver opens, otherwise as none. Sends go
// straight into the synthesizer, which the audio thread renders; they never wait for the
// audio server.
class FluidSynthOutput final : public IMidiOutput {
public:
    explicit FluidSynthOutput(QString soundFont = DefaultSoundFontPath(),
                              QStringList drivers = {QStringLiteral("pulseaudio"),
                                                     QStringLiteral("alsa"),
                                                     QStringLiteral("sdl2")});
    ~FluidSynthOutput() override;
    FluidSynthOutput(const FluidSynthOutput&) = delete;
    FluidSynthOutput& operator=(const FluidSynthOutput&) = delete;

    int DeviceCount() override;
    int Open() override;
    int ShortMessage(int32_t message) override;
    int Close() override;

    // The driver that opened, empty before or when none did.
    QString Driver() const { return m_driver; }

    // Error codes of this back end.
    static constexpr int kNoDevice = 2;
    static constexpr int kNotOpen = 11;
    static constexpr int kBadMessage = 12;

private:
    bool Start();
    void Release();

    QString m_soundFont;
    QStringList m_drivers;
    QString m_driver;
    bool m_tried = false;
    bool m_open = false;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_audio_driver_t* m_audio = nullptr;
};

// Raises the synthesizer's gain above FluidSynth's quiet default and keeps its log (and
// alsa-lib's) off the terminal unless QUILLANE_SOUND_LOG is set.
void ConfigureSynthSettings(fluid_settings_t* settings);
// The same quieting alone (the sequencer port, which opens before any synthesizer).
void QuietSoundLibraries();

}  // namespace quillane::playback::devices
