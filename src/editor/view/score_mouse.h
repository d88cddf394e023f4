// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "core/prompter.h"
#include "editor/note_editor.h"
#include "editor/view/score_view.h"

namespace quillane::editor::view {

// The mouse layer of the main canvas: turns the score view's raw mouse signals into the note
// editor's press, move, release and double-click handling, shows the pointer shape the editor
// asks for, brings the note under the pointer to the front, keeps the view's drag state in
// step and gives the focus back to the main canvas. Chord boxes and the play bar are left to
// their own handlers. A failure inside a handler is shown in a box and the edit abandoned.
class ScoreMouse : public QObject {
    Q_OBJECT

public:
    ScoreMouse(ScoreView& view, NoteEditor& editor, core::IPrompter& prompter,
               QObject* parent = nullptr);

private slots:
    void Pressed(const quillane::editor::view::CanvasMouse& event);
    void Moved(const quillane::editor::view::CanvasMouse& event);
    void Released(const quillane::editor::view::CanvasMouse& event);
    void DoubleClicked(const quillane::editor::view::CanvasMouse& event);

private:
    // Notes and the canvas itself are this layer's; a score symbol that is not staff
    // furniture counts as the canvas beneath it.
    bool Handles(const CanvasMouse& event) const;
    bool OnNote(const CanvasMouse& event) const;
    static MouseInput Input(const CanvasMouse& event);
    template <typename F>
    void Guarded(F&& handler);
    void Sync();

    // The note the last press took from a stack of heads; its release goes to it too.
    int m_pressedNote = 0;
    ScoreView& m_view;
    NoteEditor& m_editor;
    core::IPrompter& m_prompter;
};

}  // namespace quillane::editor::view
