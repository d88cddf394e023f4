// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "check_command.h"

namespace quillane::cli {

struct RenderOptions {
    QString file;    // the harmony file
    QString output;  // the WAV file to write
    int tempo = 0;   // beats per minute; 0 for the tempo the score loads with
};

// The tempo range of --tempo (the program's tempo slider).
inline constexpr int kMinTempo = 20;
inline constexpr int kMaxTempo = 400;

// `quillane-cli render`: loads the harmony file as the program does and plays its main pane,
// as the play mode plays it from the start, through the built-in synthesizer into a 44.1 kHz
// stereo WAV file. Prints {"output": path, "tempo": T, "slots": n, "interval_ms": I,
// "seconds": S}; a
// refused file gives {"error": text, "load_error": code} (status 3), a score that cannot be
// played or a file that cannot be written {"error": text} (status 1).
CommandOutput RunRender(const RenderOptions& options, const QString& appFolder);

// The help text of `quillane-cli render`.
QString RenderUsage();

// The `render` command with the arguments after its name: parses them and runs RunRender.
int RunRenderCommand(const QStringList& arguments);

}  // namespace quillane::cli
