// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "document/element.h"
#include "score/note_placement.h"

namespace quillane::editor {

// What a press on the score does: edit (select and move notes), input (place new notes) or
// play (the score is played and not edited).
enum class EditMode { Edit = 1, Input = 2, Play = 3 };

// The editing state of the score window: mode, the note being dragged and what its lift
// took away, the selection and the keyboard note (the placement state the score's note
// placement keeps). One object per score window, passed to the note editor, the accidentals
// and the file commands.
struct EditorState : score::PlacementState {
    EditMode Mode = EditMode::Edit;

    bool DragInProgress = false;
    int MovingNote = 0;  // the note element being placed or moved

    int SelectedSlot = 0;  // slot of the last note or chord box clicked (0 = none)

    float PointerX = 0;  // last pointer position over the main canvas
    float PointerY = 0;

    // Note choice: the glyph of the next new note and the toggles that shape it. The
    // command layer keeps them in step with the menu checks and toolbar buttons.
    QString CurrentGlyph = QStringLiteral("q");
    bool FreeNoteChoice = false;
    bool ReverseStem = false;
    bool Dot = false;
};

// Ends whatever edit was under way when the score was replaced (loaded, or put back by undo):
// no drag, no moving or keyboard note, no displaced partner, no selected slot and nothing kept
// from the last lift.
inline void ResetTransientState(EditorState& state) {
    state.DragInProgress = false;
    state.MovingNote = 0;
    state.KeyboardNote = 0;
    state.DisplacedPartner = 0;
    state.SelectedSlot = 0;
    state.SavedAttachments.clear();
}

}  // namespace quillane::editor
