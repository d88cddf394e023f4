// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/view/score_window.h"
#include "editor/edit_history.h"
#include "editor/note_editor.h"

namespace quillane::app::view {

// Undo and redo in the running program.
//
// Every user action ends with a mouse button released, a double click, a key or a shortcut.
// The feature watches for them application-wide and, once the action has been handled (and
// no modal dialog is still open), records what changed as one step of the edit history.
// Presses of Up and Down that follow one another are one step. Undo (mnuEditUndo, Ctrl+Z)
// and Redo (mnuEditRedo, Ctrl+Shift+Z, Ctrl+Y) restore the score, clear the selection and
// the chord-member window, and keep the menu captions ("元に戻す(&U): 音符の移動") and the
// changed flag in step with the history: the score is unchanged exactly when it stands where
// it was last opened or saved.
class UndoFeature : public QObject {
public:
    // The parts of the program state the feature works on.
    struct State {
        document::Score& score;
        editor::EditorState& editor;
        document::DocumentState& document;
        core::CommandStateTable& commands;
        DocumentSession& session;
    };

    UndoFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                CommandDispatcher& dispatcher, editor::NoteEditor& editor,
                std::function<void()> clearChordWindow);
    ~UndoFeature() override;

    editor::EditHistory& History() { return m_history; }
    // Records a finished action now (tests and the commands call it directly).
    void Settle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Schedule(bool keyMove);
    void UpdateStates();
    void Restored();

    State m_state;
    ScoreWindow& m_window;
    core::IPrompter& m_prompter;
    editor::NoteEditor& m_editor;
    std::function<void()> m_clearChordWindow;
    editor::EditHistory m_history;
    QTimer m_settleTimer;
    bool m_pendingKeyMove = true;
};

}  // namespace quillane::app::view
