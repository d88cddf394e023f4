// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/accidentals.h"

namespace quillane::editor {

// Passes the score's accidental placement changes on to the note editor. The placement object,
// built over the editor's own placement and the optional catalogue, does the raising, lowering and
// note placing. These methods turn each result it reports into MarkModified and NotifyChanged.
// MarkModified is called only when something on document::kMainCanvas changed, while a repaint
// follows most changes on any canvas. The raise and lower commands scan every note and act only on
// those coloured kColourSelected.
Accidentals::Accidentals(NoteEditor& editor, const core::ChordCatalogue* catalogue)
    : m_editor(editor), m_placement(editor.Placement(), catalogue) {}

void Accidentals::ApplyAccidental(int p, int note, int canvas) {
    // A refused change comes back false, so neither the modified mark nor the repaint happens for
    // it.
    if (!m_placement.ApplyAccidental(p, note, canvas)) {
        return;
    }
    if (canvas == document::kMainCanvas) {
        m_editor.MarkModified();
    }
    m_editor.NotifyChanged();
}

void Accidentals::RaiseCommand() {
    for (int i : m_editor.GetScore().Notes.Indices()) {
        if (m_editor.GetScore().Notes.Find(i)->ForeColor == document::kColourSelected) {
            ApplyAccidental(0, i, document::kMainCanvas);
        }
    }
}

void Accidentals::LowerCommand() {
    for (int i : m_editor.GetScore().Notes.Indices()) {
        if (m_editor.GetScore().Notes.Find(i)->ForeColor == document::kColourSelected) {
            ApplyAccidental(1, i, document::kMainCanvas);
        }
    }
}

int Accidentals::PlaceNoteByPitch(int m, int slot, bool bass, const QString& glyph,
                                  const QString& tag, int canvas, double colour, float storedTop,
                                  const QString& chord) {
    const score::PlacedNote placed =
        m_placement.PlaceNoteByPitch(m, slot, bass, glyph, tag, canvas, colour, storedTop, chord);
    // A sign change on another canvas (such as the chord-member canvas) repaints but never marks
    // the score modified.
    if (placed.signChanged && canvas == document::kMainCanvas) {
        m_editor.MarkModified();
    }
    // Index 0 means nothing was placed because the note list was full, so there is nothing to
    // repaint.
    if (placed.index != 0) {
        m_editor.NotifyChanged();
    }
    return placed.index;
}

int Accidentals::PlaceStoredElements(std::vector<std::pair<int, int>>* unspelled) {
    score::StoredPlacement placed = m_placement.PlaceStoredElements();
    if (placed.mainCanvasSignChanged) {
        m_editor.MarkModified();
    }
    // Repaints every time, since notes and chord boxes were rebuilt whatever the count.
    m_editor.NotifyChanged();
    // The count is taken before the vector is moved out, because a moved-from vector's size is
    // unspecified.
    const int wrong = static_cast<int>(placed.unspelled.size());
    if (unspelled) {
        *unspelled = std::move(placed.unspelled);
    }
    return wrong;
}

}  // namespace quillane::editor
