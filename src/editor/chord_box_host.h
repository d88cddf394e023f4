// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "editor/accidentals.h"
#include "editor/chord_boxes.h"
#include "editor/editor_state.h"
#include "editor/note_editor.h"

namespace quillane::editor {

// The chord boxes' view of the score window, over the note editor: selection, editing state
// and note placement on the chord-member canvas. What only the window can do (focus, the
// side panel, the modal dialog) is handed in as functions; unset ones do nothing.
class ChordBoxEditorHost : public IChordBoxHost {
public:
    ChordBoxEditorHost(NoteEditor& editor, Accidentals& accidentals);

    std::function<void()> FocusMainCanvasFn;
    std::function<void()> CloseSidePanelFn;
    std::function<QString(const QString& digit)> RunChordDialogFn;

    EditMode Mode() const override;
    bool KeyboardNoteInProgress() const override;
    void ClearSelection(bool all) override;
    int SelectedSlot() const override;
    void SetSelectedSlot(int slot) override;
    void FocusMainCanvas() override;
    void MarkModified() override;
    void CloseSidePanel() override;
    void ClearChordMembers() override;
    void PlaceChordMember(int pitch, bool bassStaff, int32_t colour, float storedTop,
                          const QString& chordCode) override;
    QString RunChordDialog(const QString& digit) override;

private:
    NoteEditor& m_editor;
    Accidentals& m_accidentals;
};

}  // namespace quillane::editor
