// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "core/chord_catalogue.h"
#include "score/note_placement.h"

namespace quillane::score {

// A note placed from its pitch: its index (0 when the note list is full) and whether a sign
// was written or removed for it.
struct PlacedNote {
    int index = 0;
    bool signChanged = false;
};

// Stored elements placed on a score: the notes that still read another pitch than the one
// stored (index, stored pitch), and whether a sign changed on the main canvas.
struct StoredPlacement {
    std::vector<std::pair<int, int>> unspelled;
    bool mainCanvasSignChanged = false;
};

// Raising and lowering a note by its written signs and the signs earlier in its measure, and
// placing notes from MIDI pitches (loading, keyboard entry, the chord-member window, the
// answer browser). Works on the score of its note placement; the caller repaints and marks
// the score changed.
class AccidentalPlacement {
public:
    // catalogue may be null when no chord code is ever given to PlaceNoteByPitch.
    explicit AccidentalPlacement(NotePlacement& placement,
                                 const core::ChordCatalogue* catalogue = nullptr);

    // Raise (p = 0) or lower (p = 1) the note by one sign, on the given canvas. A change the
    // sign rules refuse (a second raise of a sharp, pushing a double sign further) changes
    // nothing and returns false. After a change, the signs of later user notes at the same
    // height in the measure are removed and the result is true.
    bool ApplyAccidental(int p, int note, int canvas);

    // Creates a note of MIDI pitch m in slot on the bass or treble staff, spelled by the key
    // (or by the chord's members when chord is a chord key such as "0013"), and returns its
    // index. storedTop > 0 puts the note at that Top and spells the pitch from there with at
    // most one sign. Fails with index 0 only when the note list is full; an unknown chord code
    // spells as without a chord.
    PlacedNote PlaceNoteByPitch(int m, int slot, bool bass, const QString& glyph,
                                const QString& tag, int canvas, double colour, float storedTop,
                                const QString& chord);

    // Rebuilds notes and chord boxes from score.ElementCollection (after loading): notes are
    // placed from their stored pitch at their stored Top and settled, chord boxes re-created
    // in their slot; score symbols are rebuilt, never read back. Afterwards every note whose
    // pitch reads differently from its stored number gets the sign that spells the stored
    // pitch at its stored position. Returns the notes that still read differently (none when
    // every stored pitch could be spelled).
    StoredPlacement PlaceStoredElements();

private:
    int CreateAccidental(int note, int canvas, const QString& glyph);
    bool SpellStoredPitch(int note, int pitch);

    NotePlacement& m_placement;
    const core::ChordCatalogue* m_catalogue;
};

}  // namespace quillane::score
