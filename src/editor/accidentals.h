// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "core/chord_catalogue.h"
#include "editor/note_editor.h"
#include "score/accidentals.h"

namespace quillane::editor {

// The raise and lower commands of the score window and the placing of notes from MIDI pitches
// (keyboard entry, the chord-member window), over the score's accidental placement: a change
// marks the score changed (on canvas 0) and repaints.
class Accidentals {
public:
    // catalogue may be null when no chord code is ever given to PlaceNoteByPitch.
    Accidentals(NoteEditor& editor, const core::ChordCatalogue* catalogue = nullptr);

    // Raise (p = 0) or lower (p = 1) the note by one sign, on the given canvas. A change the
    // sign rules refuse (a second raise of a sharp, pushing a double sign further) changes
    // nothing and is silent. After a change, the signs of later user notes at the same height
    // in the measure are removed.
    void ApplyAccidental(int p, int note, int canvas);
    // The commands: ApplyAccidental on every selected (blue) note of canvas 0.
    void RaiseCommand();
    void LowerCommand();

    // Creates a note of MIDI pitch m in slot on the bass or treble staff, spelled by the key
    // (or by the chord's members when chord is a chord key such as "0013"), and returns its
    // index. storedTop > 0 puts the note at that Top and spells the pitch from there with at
    // most one sign. Fails with 0 only when the note list is full; an unknown chord code
    // spells as without a chord.
    int PlaceNoteByPitch(int m, int slot, bool bass, const QString& glyph, const QString& tag,
                         int canvas, double colour, float storedTop, const QString& chord);

    // Rebuilds notes and chord boxes from score.ElementCollection (after loading): notes are
    // placed from their stored pitch at their stored Top and settled, chord boxes re-created
    // in their slot; score symbols are rebuilt, never read back. Afterwards every note whose
    // pitch reads differently from its stored number gets the sign that spells the stored
    // pitch at its stored position. Returns how many notes still read differently (0 when
    // every stored pitch could be spelled); unspelled, when given, receives each such note's
    // index and stored pitch.
    int PlaceStoredElements(std::vector<std::pair<int, int>>* unspelled = nullptr);

    score::AccidentalPlacement& Placement() { return m_placement; }

private:
    NoteEditor& m_editor;
    score::AccidentalPlacement m_placement;
};

}  // namespace quillane::editor
