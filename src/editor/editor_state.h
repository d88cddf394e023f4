// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "document/element.h"

namespace quillane::editor {

// What a press on the score does: edit (select and move notes), input (place new notes) or
// play (the score is played and not edited).
enum class EditMode { Edit = 1, Input = 2, Play = 3 };

// The editing state of the score window: mode, the note being dragged and what its lift
// took away, the selection and the keyboard note. One object per score window, passed to the
// note editor, the accidentals and the file commands.
struct EditorState {
    EditMode Mode = EditMode::Edit;

    bool DragInProgress = false;
    int MovingNote = 0;  // the note element being placed or moved

    // Left and Top of the last lifted note before its lift, and the score symbols its lift
    // removed (in removal order), kept with their geometry, caption, Tag and canvas.
    float SavedLeft = 0;
    float SavedTop = 0;
    std::vector<document::Element> SavedAttachments;
    // A note that stands shifted to the right beside the last lifted note (0 = none).
    int DisplacedPartner = 0;

    int SelectedSlot = 0;  // slot of the last note or chord box clicked (0 = none)
    int KeyboardNote = 0;  // note being entered from the keyboard (0 = none)

    float PointerX = 0;  // last pointer position over the main canvas
    float PointerY = 0;
    int ActiveCanvas = 0;  // 0, or 1 while the answer canvas is active

    // Note choice: the glyph of the next new note and the toggles that shape it. The
    // command layer keeps them in step with the menu checks and toolbar buttons.
    QString CurrentGlyph = QStringLiteral("q");
    bool FreeNoteChoice = false;
    bool ReverseStem = false;
    bool Dot = false;
};

}  // namespace quillane::editor
