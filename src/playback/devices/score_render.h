// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/message_table.h"
#include "core/prompter.h"
#include "core/result.h"
#include "document/score.h"
#include "playback/devices/fluid_synth_output.h"

namespace quillane::playback::devices {

// A WAV file written from a score.
struct RenderedWav {
    int tempo = 0;       // the tempo played
    int intervalMs = 0;  // the play clock's interval at that tempo
    double seconds = 0;  // length of the file written
};

// The file written, or what went wrong, for the user (the program's message when it has one).
using RenderResult = core::Result<RenderedWav, QString>;

// Plays the main pane of a score through the play tables and the play clock's steps, as the
// play mode does from the start at this tempo (0: the tempo loading gives the score), into a
// 44.1 kHz stereo WAV file through the built-in synthesizer, faster than real time. The seven
// silent ticks before the first slot are left out; half a second follows the last release
// so the sound can fade. Refuses, like Play, a slot with a fifth note (measure, message 51,
// beat, message 52), notes past their bar line (message 53) and scores the tables cannot be
// built for (messages 40..42, shown through the prompter).
RenderResult RenderScoreToWav(const document::Score& score, int tempo, const QString& wavFile,
                              core::IPrompter& prompter, const core::MessageTable& messages,
                              const QString& soundFont = DefaultSoundFontPath());

}  // namespace quillane::playback::devices
