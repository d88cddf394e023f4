// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace quillane::core {

// Pitches are MIDI note numbers (60 = middle C). A key is its key signature value k
// (-7..+7, flats negative) with a minor flag. Glyphs are the single characters of the music
// font; glyph codes are their small numbers in harmony files.

// Pitch class (0 = C) of a letter name: "C", "C#", "Db", ... "B". Any other text gives 0,
// including "Cb", "Fb", "E#" and "B#". Exact and case-sensitive.
int16_t PitchClassOfName(const QString& name);

// Name of note number n in a key with signature k ("C#" in sharp keys, "Db" in flat keys,
// "B#", "E#", "Fb", "Cb" in the extreme keys). Empty for n < 0.
QString SpellPitch(int n, int k);

// Name of a key text ("C", "F#m", "Bb") in a key-name language: 0 German, 1 English (the
// text itself), 2 Japanese. Unknown key texts give "" in German and Japanese; an unknown
// language gives a null string ("nothing").
QString KeyDisplayName(const QString& keyText, int language);

// Glyph of a glyph code (1..7 notes, 101..105 accidentals), "" for any other code.
QString GlyphOfCode(int code);
// Glyph code of a glyph, 0 for any glyph without a code ("k", "l", clefs, dots, ...).
int16_t CodeOfGlyph(const QString& glyph);

// Glyph of an accidental value -4..+4; any other value gives the refusal text "False".
QString AccidentalGlyph(int value);
// Accidental value of a glyph; a natural is -1 in keys without sharps (k <= 0), +1 otherwise.
int16_t AccidentalValue(const QString& glyph, int k);

// Note value (1, 2, 4, 8) of a note glyph; 0 for an unknown glyph. The caller reports an
// unknown glyph (message 108); see NoteValueOfGlyphChecked in the message table.
int16_t NoteValueOfGlyph(const QString& glyph);
// Stem-up note glyph of a note value, "" for any other value.
QString GlyphOfNoteValue(int value);

// Gives glyph the stem direction of model: upper case (stem down) when the model's stem is
// up and reverse is set, or when the model's stem is down and reverse is not set. A model
// that has no stem (the whole note or anything else) leaves the glyph unchanged.
QString MatchStemDirection(const QString& model, const QString& glyph, bool reverse);

// Pitch of a plain note head on each staff step 0..25 (F2 upwards) in key k; 31 entries,
// 26..30 are 0.
using KeyScaleTable = std::array<int16_t, 31>;
KeyScaleTable KeyScale(int k);

// Sorted set of the note numbers that key signature k alters, in every octave up to the
// first value above 81.
std::vector<int16_t> KeyAlteredPitches(int k);

// Pitch class of the tonic: 7k mod 12 for sharp keys, 5|k| mod 12 for flat keys, plus 9 for
// a minor key (reduced to 0..11).
int16_t TonicPitchClass(int k, bool minor);
// Key text: the spelled tonic with "m" for minor ("C", "F#m", "Bbm").
QString KeyText(int k, bool minor);

}  // namespace quillane::core
