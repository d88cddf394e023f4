// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/devices/synthesizer.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <QFileInfo>

namespace quillane::playback::devices {

namespace {

// Discards every FluidSynth log message it is registered for.
void QuietLog(int, const char*, void*) {}

// alsa-lib reports a machine without a sound card or sequencer on the terminal; for the
// program that is the ordinary "no device" case.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SetUpLogging() {
    // The lambda runs once per process, so repeated calls cost nothing; a non-empty
    // QUILLANE_SOUND_LOG keeps both libraries' default logging.
    static const bool once = [] {
        if (qEnvironmentVariableIsEmpty("QUILLANE_SOUND_LOG")) {
            // All five levels are silenced, panics included.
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
    // The paths are tried in order and the first that exists wins; when neither exists the first
    // is returned anyway, and Synthesizer::Create then fails with "soundfont not found".
    for (const char* path :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"}) {
        if (QFileInfo::exists(QString::fromLatin1(path))) {
            return QString::fromLatin1(path);
        }
    }
    return QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
}

void ConfigureSynthSettings(fluid_settings_t* settings) {
    // Logging is quieted here too because creating the settings or the synth may log; these
    // defaults are written before Create's hook, so the hook can override the sample rate.
    SetUpLogging();
    fluid_settings_setnum(settings, "synth.gain", 0.8);
    fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
    // No MIDI input, no shell, no server: the synthesizer only plays what the program sends.
    fluid_settings_setint(settings, "synth.reverb.active", 1);
}

// A message packs status and channel in the low byte, then note, then velocity: 0x643C91 is a
// note-on on channel 1, note 60, velocity 100. Only status 0x90 is accepted; any other status,
// 0x80 included, gives kBadMessage, and note and velocity are masked to 7 bits.
int PlayShortMessage(fluid_synth_t* synth, int32_t message) {
    const int status = message & 0xF0;
    const int channel = message & 0x0F;
    const int note = (message >> 8) & 0x7F;
    const int velocity = (message >> 16) & 0x7F;
    if (status != 0x90) {
        return Synthesizer::kBadMessage;
    }
    // Velocity 0 is the release, and the result of fluid_synth_noteoff is not checked.
    if (velocity == 0) {
        // A release of a note that is not sounding (note 0 of an empty rank) is no error.
        fluid_synth_noteoff(synth, channel, note);
        return 0;
    }
    // A note-on that FluidSynth refuses is reported as kBadMessage too.
    return fluid_synth_noteon(synth, channel, note, velocity) == FLUID_OK
               ? 0
               : Synthesizer::kBadMessage;
}

core::Result<std::unique_ptr<Synthesizer>, QString> Synthesizer::Create(
    const QString& soundFont, const Configure& configure) {
    // Checked before any FluidSynth object is made, so a missing file gets its own message.
    if (!QFileInfo(soundFont).isReadable()) {
        return core::Fail(QStringLiteral("soundfont not found: ") + soundFont);
    }
    // Owned from here on, so each early return frees whatever was made so far through the
    // destructor.
    std::unique_ptr<Synthesizer> synthesizer(new Synthesizer);
    synthesizer->m_settings = new_fluid_settings();
    if (!synthesizer->m_settings) {
        return core::Fail(QStringLiteral("the synthesizer could not be set up"));
    }
    ConfigureSynthSettings(synthesizer->m_settings);
    // The hook runs after the defaults and before the synth exists, so its values apply to the
    // synth made next.
    if (configure) {
        configure(synthesizer->m_settings);
    }
    synthesizer->m_synth = new_fluid_synth(synthesizer->m_settings);
    if (!synthesizer->m_synth ||
        fluid_synth_sfload(synthesizer->m_synth, soundFont.toLocal8Bit().constData(), 1) ==
            FLUID_FAILED) {
        return core::Fail(QStringLiteral("soundfont could not be loaded: ") + soundFont);
    }
    return synthesizer;
}

// The synth is deleted before the settings it was made from.
Synthesizer::~Synthesizer() {
    if (m_synth) {
        delete_fluid_synth(m_synth);
    }
    if (m_settings) {
        delete_fluid_settings(m_settings);
    }
}

}  // namespace quillane::playback::devices
