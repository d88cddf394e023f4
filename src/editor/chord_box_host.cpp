// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/chord_box_host.h"

namespace quillane::editor {

ChordBoxEditorHost::ChordBoxEditorHost(NoteEditor& editor, Accidentals& accidentals)
    : m_editor(editor), m_accidentals(accidentals) {}

EditMode ChordBoxEditorHost::Mode() const {
    return m_editor.State().Mode;
}

// A nonzero KeyboardNote means a note is being entered from the keyboard.
bool ChordBoxEditorHost::KeyboardNoteInProgress() const {
    return m_editor.State().KeyboardNote != 0;
}

void ChordBoxEditorHost::ClearSelection(bool all) {
    m_editor.ClearSelection(all);
}

int ChordBoxEditorHost::SelectedSlot() const {
    return m_editor.State().SelectedSlot;
}

void ChordBoxEditorHost::SetSelectedSlot(int slot) {
    m_editor.State().SelectedSlot = slot;
}

void ChordBoxEditorHost::FocusMainCanvas() {
    // The window functions are optional; when one is unset the call does nothing.
    if (FocusMainCanvasFn) {
        FocusMainCanvasFn();
    }
}

void ChordBoxEditorHost::MarkModified() {
    m_editor.MarkModified();
}

void ChordBoxEditorHost::CloseSidePanel() {
    if (CloseSidePanelFn) {
        CloseSidePanelFn();
    }
}

void ChordBoxEditorHost::ClearChordMembers() {
    document::Score& score = m_editor.GetScore();
    for (const int i : score.Notes.Indices()) {
        const document::Element* note = score.Notes.Find(i);
        // Chord-member notes are recognised by a Tag starting with 'C', as PlaceChordMember tags
        // them "C1". Each one is lifted off the chord-member canvas before it is removed from the
        // list.
        if (note != nullptr && note->Tag.startsWith(QLatin1Char('C'))) {
            m_editor.LiftNote(i, document::kChordMemberCanvas);
            score.Notes.Remove(i);
        }
    }
    m_editor.State().DisplacedPartner = 0;
    m_editor.NotifyChanged();
}

void ChordBoxEditorHost::PlaceChordMember(int pitch, bool bassStaff, int32_t colour,
                                          float storedTop, const QString& chordCode) {
    // Every member goes into slot 1 as glyph "w" with tag "C1" on the chord-member canvas. The
    // int32 colour is widened to the double parameter.
    const int note = m_accidentals.PlaceNoteByPitch(
        pitch, 1, bassStaff, QStringLiteral("w"), QStringLiteral("C1"),
        document::kChordMemberCanvas, colour, storedTop, chordCode);
    // Index 0 means the note list was full, so there is nothing to settle; the repaint happens all
    // the same.
    if (note != 0) {
        m_editor.SettleNote(note, document::kChordMemberCanvas);
    }
    m_editor.NotifyChanged();
}

QString ChordBoxEditorHost::RunChordDialog(const QString& digit) {
    // Without a dialog function the result is empty, which ChordSelectCommand treats as no choice.
    return RunChordDialogFn ? RunChordDialogFn(digit) : QString();
}

}  // namespace quillane::editor
