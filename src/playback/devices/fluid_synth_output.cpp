// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/devices/fluid_synth_output.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <QFileInfo>
#include <QStandardPaths>

namespace quillane::playback::devices {

namespace {

void QuietLog(int, const char*, void*) {}

// alsa-lib reports a machine without a sound card or sequencer on the terminal; for the
// program that is the ordinary "no device" case.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SetUpLogging() {
    static const bool once = [] {
        if (qEnvironmentVariableIsEmpty("QUILLANE_SOUND_LOG")) {
            for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
                fluid_set_log_function(level, QuietLog, nullptr);
            }
            snd_lib_error_set_handler(QuietAlsa);
        }
        return true;
    }();
    (void)once;
}

}  // namespace

void QuietSoundLibraries() {
    SetUpLogging();
}

QString DefaultSoundFontPath() {
    for (const char* path :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"}) {
        if (QFileInfo::exists(QString::fromLatin1(path))) {
            return QString::fromLatin1(path);
        }
    }
    return QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
}

void ConfigureSynthSettings(fluid_settings_t* settings) {
    SetUpLogging();
    fluid_settings_setnum(settings, "synth.gain", 0.8);
    fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
    // No MIDI input, no shell, no server: the synthesizer only plays what the program sends.
    fluid_settings_setint(settings, "synth.reverb.active", 1);
}

int PlayShortMessage(fluid_synth_t* synth, int32_t message) {
    const int status = message & 0xF0;
    const int channel = message & 0x0F;
    const int note = (message >> 8) & 0x7F;
    const int velocity = (message >> 16) & 0x7F;
    if (status != 0x90) {
        return FluidSynthOutput::kBadMessage;
    }
    if (velocity == 0) {
        // A release of a note that is not sounding (note 0 of an empty rank) is no error.
        fluid_synth_noteoff(synth, channel, note);
        return 0;
    }
    return fluid_synth_noteon(synth, channel, note, velocity) == FLUID_OK
               ? 0
               : FluidSynthOutput::kBadMessage;
}

FluidSynthOutput::FluidSynthOutput(QString soundFont, QStringList drivers)
    : m_soundFont(std::move(soundFont)), m_drivers(std::move(drivers)) {}

FluidSynthOutput::~FluidSynthOutput() {
    Release();
}

bool FluidSynthOutput::Start() {
    if (m_tried) {
        return m_audio != nullptr;
    }
    m_tried = true;
    if (!QFileInfo(m_soundFont).isReadable()) {
        return false;
    }
    m_settings = new_fluid_settings();
    if (!m_settings) {
        return false;
    }
    ConfigureSynthSettings(m_settings);
    m_synth = new_fluid_synth(m_settings);
    if (!m_synth ||
        fluid_synth_sfload(m_synth, m_soundFont.toLocal8Bit().constData(), 1) == FLUID_FAILED) {
        Release();
        return false;
    }
    for (const QString& driver : m_drivers) {
        // FluidSynth's SDL2 driver leaves the initialisation of SDL's audio to the program.
        if (driver == QStringLiteral("sdl2") && SDL_WasInit(SDL_INIT_AUDIO) == 0 &&
            SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            continue;
        }
        fluid_settings_setstr(m_settings, "audio.driver", driver.toLatin1().constData());
        m_audio = new_fluid_audio_driver(m_settings, m_synth);
        if (m_audio) {
            m_driver = driver;
            return true;
        }
    }
    Release();
    return false;
}

void FluidSynthOutput::Release() {
    if (m_audio) {
        delete_fluid_audio_driver(m_audio);
        m_audio = nullptr;
    }
    if (m_synth) {
        delete_fluid_synth(m_synth);
        m_synth = nullptr;
    }
    if (m_settings) {
        delete_fluid_settings(m_settings);
        m_settings = nullptr;
    }
    m_open = false;
}

int FluidSynthOutput::DeviceCount() {
    return Start() ? 1 : 0;
}

int FluidSynthOutput::Open() {
    if (!Start()) {
        return kNoDevice;
    }
    m_open = true;
    return 0;
}

int FluidSynthOutput::ShortMessage(int32_t message) {
    if (!m_open || !m_synth) {
        return kNotOpen;
    }
    return PlayShortMessage(m_synth, message);
}

int FluidSynthOutput::Close() {
    if (!m_open) {
        return kNotOpen;
    }
    Release();
    return 0;
}

}  // namespace quillane::playback::devices
