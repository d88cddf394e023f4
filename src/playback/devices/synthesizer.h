// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/result.h"

extern "C" {
typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
}

namespace quillane::playback::devices {

// The General MIDI soundfont Debian installs (package timgm6mb-soundfont).
QString DefaultSoundFontPath();

// Raises the synthesizer's gain above FluidSynth's quiet default and keeps its log (and
// alsa-lib's) off the terminal unless QUILLANE_SOUND_LOG is set.
void ConfigureSynthSettings(fluid_settings_t* settings);
// The same quieting alone (the sequencer port, which opens before any synthesizer).
void QuietSoundLibraries();

// Decodes a short message for the synthesizer: a Note On (0x9n) with velocity 0 releases.
// Returns 0 when it was played, otherwise a device error code (a status the synthesizer
// does not play).
int PlayShortMessage(fluid_synth_t* synth, int32_t message);

// One FluidSynth synthesizer with its soundfont loaded, set up the same way for every back
// end that sounds the score (the live output and the WAV renderer): the program's settings
// (ConfigureSynthSettings), then the back end's own, then the synthesizer and the soundfont.
// It owns both FluidSynth objects and deletes the synthesizer before its settings.
class Synthesizer {
public:
    // Settings a back end adds before the synthesizer is made (they are read then).
    using Configure = std::function<void(fluid_settings_t* settings)>;

    // Fails, with the reason in words, when the soundfont is missing or unreadable, the
    // settings cannot be made, or the soundfont does not load.
    static core::Result<std::unique_ptr<Synthesizer>, QString> Create(
        const QString& soundFont, const Configure& configure = {});
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    fluid_settings_t* Settings() const { return m_settings; }
    fluid_synth_t* Synth() const { return m_synth; }

    // A short message, as PlayShortMessage.
    int Play(int32_t message) const { return PlayShortMessage(m_synth, message); }

    // The error code of a message the synthesizer does not play.
    static constexpr int kBadMessage = 12;

private:
    Synthesizer() = default;

    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
};

}  // namespace quillane::playback::devices
