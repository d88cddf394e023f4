// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "app/program_state.h"
#include "core/prompter.h"
#include "playback/midi_output.h"

namespace quillane::app {

// The windows that the start-up sequence creates and shows, in its order. The Qt entry point
// implements it; tests record the order.
class IStartupHost {
public:
    virtual ~IStartupHost() = default;
    virtual void CreateFrame() = 0;  // the frame window, with its initial menu state
    virtual void ShowSplash() = 0;   // shown and painted at once
    // Waits until the splash has been shown for at least 2 seconds, keeping the windows live.
    virtual void WaitSplash() = 0;
    virtual void CreateScoreWindow() = 0;  // the object only, not yet loaded
    virtual void ShowFrame() = 0;
    virtual void CloseSplash() = 0;
    // Loads the score window (Shell::FormLoad) and shows it when the load succeeded.
    virtual void LoadScoreWindow() = 0;
    virtual void ShowBrowser() = 0;
    virtual void ProcessEvents() = 0;
    virtual void UnloadFrame() = 0;
};

// The two-line warning shown when the message file is missing.
QString MissingMessageFileText();

// The application folder for an executable folder: the data folder of the build tree when
// the program runs from one (<build>/src/app -> <build>/data), else the installed data folder
// <prefix>/share/quillane for <prefix>/bin. Always ends in "/". Empty when neither holds the
// message file's folder.
QString ResolveAppFolder(const QString& executableFolder);

// The program's start-up: frame, splash for at least two seconds, message table, MIDI output,
// score window, content browser. Returns true when the program runs on (the message loop
// follows), false when it has ended: the message file is missing (warning shown, no score
// window created) or the score window failed to load (RunState "End", frame unloaded).
bool RunStartup(ProgramState& state, IStartupHost& host, core::IPrompter& prompter,
                playback::MidiOutput& midi);

}  // namespace quillane::app
