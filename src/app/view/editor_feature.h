// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/view/score_window.h"
#include "editor/accidentals.h"
#include "editor/file_commands.h"
#include "editor/note_editor.h"
#include "editor/view/score_mouse.h"
#include "solver/author_feedback.h"
#include "ui/qt_file_dialogs.h"

namespace quillane::app {
class Shell;
}

namespace quillane::app::view {

// Note editing and harmony files in the running program: the note editor, accidentals and
// file commands over the program state, the mouse layer of the score view, the Qt file
// dialogs, the commands Open, Save, Save As, Delete, Reverse, raise and lower. It owns the
// open document for the session (loading, the deferred load report, the save question, the
// keyboard note) and announces the score opened, saved and discarded. For an author it also tells
// at once when a note with a sign appears in a C-major score, which the correction refuses. Built
// once the score window exists.
class EditorFeature : public IDocumentOwner {
public:
    struct Links {
        std::function<Shell*()> shell;  // the shell, once it exists
        std::function<void(const QString&)> setFrameCaption;
        std::function<void()> focusMainCanvas;
        // The chord-box side: the create-exercise command the save question asks for, and
        // resetting the chord names and the chord-member window when a file is shown.
        std::function<void()> createExercise;
        std::function<void()> clearChordNames;
        std::function<void()> closeChordMemberWindow;
    };

    // The parts of the program state the feature works on.
    struct State {
        ShellState& shell;
        document::Score& score;
        editor::EditorState& editor;
        document::DocumentState& document;
        document::SettingsRecord& settings;
        core::CommandStateTable& commands;
        core::MessageTable& messages;
        core::MessageTable& hints;
        core::ChordCatalogue& chords;
        DocumentSession& session;
    };

    EditorFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                  CommandDispatcher& dispatcher, Links links);
    ~EditorFeature() override;

    // IDocumentOwner
    bool LoadHarmonyFile(const QString& path) override;
    void ReportDeferredLoadError() override;
    bool SaveCheck() override;
    void FinishKeyboardNote() override;

    editor::NoteEditor& Editor() { return *m_editor; }
    editor::Accidentals& Accidentals() { return *m_accidentals; }
    editor::FileCommands& Files() { return *m_files; }

private:
    class Host;

    State m_state;
    ScoreWindow& m_window;
    std::unique_ptr<ui::QtFileDialogs> m_dialogs;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<editor::NoteEditor> m_editor;
    std::unique_ptr<editor::Accidentals> m_accidentals;
    std::unique_ptr<editor::FileCommands> m_files;
    std::unique_ptr<editor::view::ScoreMouse> m_mouse;
    // Author mode only: the signs in C major, looked at once an edit has been handled.
    std::unique_ptr<solver::AccidentalWatch> m_accidentalWatch;
    QTimer m_watchTimer;
};

}  // namespace quillane::app::view
