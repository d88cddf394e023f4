// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "document/score.h"

namespace quillane::document {

// Pitch of notes read from their position, the key and the accidentals in force.

// Whether the key signature alters pitch p (in any octave).
bool IsKeyAltered(const Score& score, int p);

// The accidental a note carries itself: the first score symbol (ascending index) tagged with
// the note's index that is not a dot; failing that, the same search for every note at
// exactly the same Top in the same time slot on the same canvas (a unison partner). Returns the
// symbol's index, 0 for none.
int OwnAccidental(const Score& score, int noteIndex);

// The accidental carried from earlier in the measure: the rightmost non-dot, non-"fix"
// symbol of the note's own canvas (0 or 1) at exactly the note's Top, in the note's measure on an
// earlier beat, belonging to another note. Returns the symbol's index, 0 for none.
int CarriedAccidental(const Score& score, int noteIndex);

// The sign that makes a note on staff step `step` read `pitch` as a musician writes it: on a
// step the key leaves natural "#", "b", "N", "/" or a natural for its own pitch; on a step
// the key sharpens "#" for its own pitch, "N" above and a natural below; on a step the key
// flattens "b", a natural above and "/" below. "" when no sign reaches the pitch.
QString AccidentalForPitch(const Score& score, int step, int pitch);

// MIDI pitch of a note element: the key's pitch of its staff step, changed by the accidental
// in force. Returns 0 for an absent note.
int16_t PitchOfNote(const Score& score, int noteIndex);

// Rebuilds score.ElementCollection from the live elements: notes, then score symbols, then
// chord boxes, each by ascending index, leaving out templates, "fix" furniture and the
// chord-member canvas; derives AbsNoteNum, AbsTime, StdNoteNum, iCaption and LabelType.
void AddcolnClass(Score& score);

}  // namespace quillane::document
