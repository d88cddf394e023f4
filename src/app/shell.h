// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/shell_view.h"
#include "core/prompter.h"
#include "playback/midi_output.h"

namespace quillane::app {

// Note value (1, 2, 4, 8) of a note glyph. An unknown glyph shows its message as a warning
// and gives 0.
int NoteValueOfGlyphChecked(const QString& glyph, const core::MessageTable& messages,
                            core::IPrompter& prompter);

// The logic of the application shell: the score window's load, activation and close, the
// commands of the frame window that the shell owns (the view toggles, the note-choice
// toggles and values, the edit and input modes, exit), the toolbar routing and BarAction.
// It works on the program state and the command-state table only; the windows are reached
// through IShellView.
class Shell {
public:
    Shell(ProgramState& state, core::IPrompter& prompter, CommandDispatcher& dispatcher,
          playback::MidiOutput& midi, IShellView& view);

    // Registers the shell's own command handlers with the dispatcher and the fatal handler
    // of an outdated chord catalogue.
    void RegisterCommands();

    // The score window's load. Returns false when the window could not be loaded (missing
    // or bad chord catalogue, any other failure): the reason has been shown, the window is
    // unloaded and RunState is "End".
    bool FormLoad();
    // The score window became active: arms the deferred load-error report, opens a pending
    // harmony file (the command-line file at the first activation).
    void FormActivate();
    // Tick of TimerInterval3: reports the error a load left and clears the pending path.
    void TimerInterval3Tick();
    // The score window is asked to close: false keeps it open (the save question was
    // cancelled).
    bool FormQueryUnload();
    // The score window closes: closes the MIDI output, writes the settings file, unloads the
    // other windows, RunState "End".
    void FormUnload();
    // Ends the program after ToneFunction met a chord of unknown degree: two boxes, the MIDI
    // output closed, the program ended.
    void FatalChordGroupExit();

    // Keeps toolbar buttons, menu checks and the indicator lamps in step; keys "Choice",
    // "Reverse", "Dot", "RtnHead", "Repeat", "Play", "Stop", "Head", "Edit", "Write", "Piano";
    // any other key does nothing.
    void BarAction(const QString& key);
    // Shows the controls of the mode and hides the others.
    void ModeChange(editor::EditMode mode);
    // Enters the edit or the input mode.
    void EnterMode(editor::EditMode mode);
    // Enters the play mode; available only once a score exists and the MIDI output is open
    // (mnuSelectPiano enabled).
    void EnterPlayMode();
    bool MidiIsOpen() const { return m_midi.MidiIsOpen(); }
    playback::MidiOutput& Midi() { return m_midi; }
    // Makes glyph the current note glyph and shows its image on the "Note" button. An unknown
    // glyph shows its message and changes nothing.
    void SetCurrentGlyph(const QString& glyph);
    // Shows the author toggle mnuFileView (and the separator under it).
    void ShowAuthorToggle();

    // A toolbar button was clicked (by key) / a "Note" drop-down entry was chosen.
    void ToolbarClick(const QString& key);
    void NoteEntryClick(const QString& key);

    // The browser's starting address for a start-page setting.
    QString BrowserStartingAddress(bool settingsFromFile, int browserStartPage) const;

private:
    void ChooseNoteValue(const QString& image);
    void OpenStartExercise();
    void FailLoad();

    ProgramState& m_state;
    core::IPrompter& m_prompter;
    CommandDispatcher& m_dispatcher;
    playback::MidiOutput& m_midi;
    IShellView& m_view;
};

}  // namespace quillane::app
