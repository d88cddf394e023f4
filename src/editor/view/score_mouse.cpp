// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/view/score_mouse.h"

#include <exception>
#include <utility>

namespace quillane::editor::view {

namespace {

// Routes mouse events from the score view's main canvas to the NoteEditor and reflects the results
// back in the view. Each slot first filters the event with Handles. It then runs its work inside
// Guarded, which sets the view's editing mode beforehand. Guarded catches any std::exception from
// the editor, clears the drag flag and shows the message, then always calls Sync to push the drag
// state and refresh. A press stores the note it picked in m_pressedNote, and the release is sent
// to that same note even if the pointer has moved off it.
PointerShape ShapeOf(NotePointer pointer) {
    switch (pointer) {
        case NotePointer::Arrow:
            return PointerShape::Arrow;
        case NotePointer::NoteCursor:
            return PointerShape::NoteCursor;
        case NotePointer::NoDrop:
            return PointerShape::NoDrop;
        case NotePointer::Unchanged:
            break;
    }
    return PointerShape::Unchanged;
}

}  // namespace

ScoreMouse::ScoreMouse(ScoreView& view, NoteEditor& editor, core::IPrompter& prompter,
                       QObject* parent)
    : QObject(parent), m_view(view), m_editor(editor), m_prompter(prompter) {
    connect(&view, &ScoreView::mousePressed, this, &ScoreMouse::Pressed);
    connect(&view, &ScoreView::mouseMoved, this, &ScoreMouse::Moved);
    connect(&view, &ScoreView::mouseReleased, this, &ScoreMouse::Released);
    connect(&view, &ScoreView::mouseDoubleClicked, this, &ScoreMouse::DoubleClicked);
}

bool ScoreMouse::Handles(const CanvasMouse& event) const {
    // Events from any canvas other than the main one are ignored.
    if (event.canvas != document::kMainCanvas) {
        return false;
    }
    switch (event.hit.kind) {
        case ElementKind::None:
        case ElementKind::Note:
            return true;
        // A symbol is handled only if it still exists and is not fixed. Any other element kind is
        // ignored.
        case ElementKind::Symbol: {
            const document::Element* s = m_editor.GetScore().Symbols.Find(event.hit.index);
            return s && !s->IsFix();
        }
        default:
            return false;
    }
}

// Hitting a drawn note is not enough; its index must still exist in the score.
bool ScoreMouse::OnNote(const CanvasMouse& event) const {
    return event.hit.kind == ElementKind::Note && m_editor.GetScore().Notes.Exists(event.hit.index);
}

MouseInput ScoreMouse::Input(const CanvasMouse& event) {
    MouseInput in;
    // Press and release events carry the button that changed. Move events carry NoButton with the
    // held buttons, so a left-button drag still counts as leftButton.
    in.leftButton = event.button == Qt::LeftButton ||
                    (event.button == Qt::NoButton && event.buttons.testFlag(Qt::LeftButton));
    in.shift = event.modifiers.testFlag(Qt::ShiftModifier);
    in.ctrl = event.modifiers.testFlag(Qt::ControlModifier);
    in.x = static_cast<float>(event.pos.x());
    in.y = static_cast<float>(event.pos.y());
    return in;
}

template <typename F>
void ScoreMouse::Guarded(F&& handler) {
    m_view.SetEditingMode(m_editor.State().Mode);
    try {
        handler();
    } catch (const std::exception& e) {
        // Clearing the flag means a failed handler cannot leave the view stuck in a drag. Sync
        // still runs afterwards.
        m_editor.State().DragInProgress = false;
        m_prompter.Show(QString::fromLocal8Bit(e.what()));
    }
    Sync();
}

void ScoreMouse::Sync() {
    const EditorState& state = m_editor.State();
    m_view.SetDragInProgress(state.DragInProgress, state.MovingNote);
    m_view.Refresh();
}

void ScoreMouse::Pressed(const CanvasMouse& event) {
    if (!Handles(event)) {
        return;
    }
    Guarded([&] {
        const MouseInput in = Input(event);
        // The element drawn on top is not always the note meant: a head can lie exactly on
        // a given one. The editor picks from every head under the pointer.
        m_pressedNote = in.leftButton ? m_editor.PickNoteAt(in.x, in.y) : 0;
        // The priority is: the note picked by the editor, then the note hit on screen, then the
        // bare canvas. A non-left press never picks, so it falls through to the hit test.
        if (m_pressedNote != 0) {
            m_editor.PressOnNote(m_pressedNote, in);
        } else if (OnNote(event)) {
            m_editor.PressOnNote(event.hit.index, in);
        } else {
            m_editor.PressOnCanvas(in);
        }
        // During a drag the moving note is raised; otherwise the pressed one is. Either way, only
        // a note drawn in the selected colour is brought to the front.
        const int shown =
            m_editor.State().DragInProgress ? m_editor.State().MovingNote : m_pressedNote;
        if (const document::Element* n = m_editor.GetScore().Notes.Find(shown);
            n != nullptr && n->ForeColor == document::kColourSelected) {
            m_view.BringToFront(ElementKind::Note, shown);
        }
    });
    // The canvas takes focus after every handled press, even if the editor threw an exception.
    if (QWidget* canvas = m_view.Canvas(document::kMainCanvas)) {
        canvas->setFocus(Qt::MouseFocusReason);
    }
}

void ScoreMouse::Moved(const CanvasMouse& event) {
    if (!Handles(event)) {
        return;
    }
    Guarded([&] {
        const MouseInput in = Input(event);
        const NotePointer pointer =
            OnNote(event) ? m_editor.MoveOnNote(event.hit.index, in) : m_editor.MoveOnCanvas(in);
        if (!m_editor.State().DragInProgress) {
            // The first note whose head is under the pointer comes to the front; a selected
            // one before the others, so that the note taken stays visible.
            const document::Score& score = m_editor.GetScore();
            // For example, suppose notes 3 (unselected) and 7 (selected) both lie under the
            // pointer. Visiting 3 then 7 sets front to 3, then to 7, and stops. Visiting 7 first
            // sets front to 7 and stops at once. If neither note is selected, the first one
            // visited wins.
            int front = 0;
            for (int i : score.Notes.Indices()) {
                const document::Element* n = score.Notes.Find(i);
                if (n->Canvas() == document::kMainCanvas && HitNoteHead(*n, in.x, in.y)) {
                    if (front == 0 || n->ForeColor == document::kColourSelected) {
                        front = i;
                    }
                    if (n->ForeColor == document::kColourSelected) {
                        break;
                    }
                }
            }
            if (front != 0) {
                m_view.BringToFront(ElementKind::Note, front);
            }
        }
        m_view.SetPointerShape(ShapeOf(pointer));
    });
}

void ScoreMouse::Released(const CanvasMouse& event) {
    if (!Handles(event)) {
        return;
    }
    // The stored note is cleared before handling, so it cannot outlive this release even if the
    // handler throws.
    const int pressed = std::exchange(m_pressedNote, 0);
    Guarded([&] {
        if (pressed != 0) {
            m_editor.ReleaseOnNote(pressed, Input(event));
        } else if (OnNote(event)) {
            m_editor.ReleaseOnNote(event.hit.index, Input(event));
        } else {
            m_editor.ReleaseOnCanvas(Input(event));
        }
    });
}

void ScoreMouse::DoubleClicked(const CanvasMouse& event) {
    // Double-clicks that do not land on an existing note are ignored.
    if (!Handles(event) || !OnNote(event)) {
        return;
    }
    Guarded([&] { m_editor.DoubleClickOnNote(event.hit.index); });
}

}  // namespace quillane::editor::view
