// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "app/document_session.h"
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
    // The user's view settings (the score panel's zoom); "" remembers nothing.
    QString ViewSettingsPath;
    // The student's progress record (an SQLite file); "" keeps no record.
    QString ProgressPath;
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

// The panel that slides in beside the score window.
enum class SidePanelKind { None, Hint, Correction };

// Placement of the frame window's children.
struct LayoutState {
    bool BrowserOnTop = false;
    SidePanelKind SidePanel = SidePanelKind::None;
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
    // The open document's announcements and questions, which the features connect to.
    DocumentSession session;
};

}  // namespace quillane::app
