// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/chord_catalogue.h"
#include "core/command_state.h"
#include "core/message_table.h"
#include "document/document_state.h"
#include "document/score.h"
#include "document/settings_record.h"
#include "editor/editor_state.h"

namespace quillane::app {

// RunState values besides a pending file path.
inline const QString kRunStateStart = QStringLiteral("Start");
inline const QString kRunStateEnd = QStringLiteral("End");

// State of the running program as a whole: where its data lives and where start-up and
// shutdown stand.
struct ShellState {
    // "Start" until the first pending path has been handled; a harmony file path while one
    // waits for the next activation of the score window; "" in normal running; "End" once
    // the score window has been unloaded or its loading failed.
    QString RunState = kRunStateStart;
    QString AppFolder;     // the data folder, always with a trailing "/"
    QString HelpFile;      // AppFolder + "help/ZMR.qhc", set by the score window's load
    QString SettingsPath;  // full path of the settings file
    bool SettingsFileExisted = false;
    QString CommandLinePath;  // the harmony file named on the command line, "" for none
    bool AuthorMode = false;  // started with --author: the author toggle is reachable
    // --midi-port NAME as given on the command line, for the MIDI output's start-up to pick
    // the sequencer port; nullopt when the option was not given.
    std::optional<QString> MidiPortName;
    // The deferred load-error report (TimerInterval3) is armed; while it is, harmony-file
    // loading leaves its error for the timer instead of showing it.
    bool TimerInterval3Enabled = false;
    // A stage of the answer generator works on the score's exercise: the score must not
    // change and no other file may open until it ends.
    bool ScoreLocked = false;
};

// Placement of the frame window's children.
struct LayoutState {
    bool BrowserOnTop = false;
    int SidePanel = 0;  // 0 none, 1 hint panel, 2 correction window
};

// The hooks by which features that arrive later take part in start-up, activation and
// shutdown. Until a feature sets its hook the defaults below apply.
struct FeatureHooks {
    // Opens a harmony file. Returns true when it left an error for the deferred report
    // (only while TimerInterval3Enabled); the default opens nothing and leaves no error.
    std::function<bool(const QString& path)> LoadHarmonyFile;
    // Shows the error left by LoadHarmonyFile (TimerInterval3's tick).
    std::function<void()> ReportDeferredLoadError;
    // The save question before the score is discarded: true may discard, false keeps the
    // program running. The default allows discarding.
    std::function<bool()> SaveCheck;
    // Finishes a note being entered with the keyboard, as Enter does (mode changes).
    std::function<void()> FinishKeyboardNote;
    // Entering the play mode: the pointer becomes the arrow, the side panel closes, the
    // whole selection is cleared and the play position returns to the start.
    std::function<void()> EnterPlayback;
    // A score was opened or built anew (the edit history starts again from it), and the
    // score was saved (the edit history marks it as the saved state).
    std::function<void()> ScoreReplaced;
    std::function<void()> ScoreSaved;
    // The score was made into an exercise (Create Exercise): what was worked out for the
    // exercise before is void.
    std::function<void()> ExerciseChanged;
    // Slides the open side panel (hint panel or correction window) out; nothing when none is
    // open. Set by the windows.
    std::function<void()> CloseSidePanel;
    // Offers the recovery copies left by instances that ended without saving, before the
    // start exercise opens. Returns true when one was restored (no start exercise then).
    std::function<bool()> OfferRecovery;
    // The score window closes (after the save question, or without it at the end of a
    // session): unsaved work goes to the recovery copy, or the copy is removed.
    std::function<void()> Closing;
    // A recovery copy was opened as the score: it counts as changed until it is saved, undo
    // included.
    std::function<void()> ScoreRestored;
    // The autosave interval was changed in the options window.
    std::function<void()> AutosaveIntervalChanged;
};

// Everything that lives for the whole run, grouped by owner. Created once by the program's
// entry point and passed to the windows and the logic that need it.
struct ProgramState {
    ShellState shell;
    editor::EditorState editor;        // mode, note choice, selection, keyboard note
    document::Score score;             // the live score
    document::DocumentState document;  // its file
    LayoutState layout;
    document::SettingsRecord settings;
    core::MessageTable messages;
    core::MessageTable hints;  // same file format as the messages
    core::ChordCatalogue chords;
    core::CommandStateTable commands;
    FeatureHooks hooks;
};

}  // namespace quillane::app
