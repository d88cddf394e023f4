// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "core/chord_catalogue.h"
#include "document/score.h"

namespace quillane::exporter {

// Time in divisions of a quarter note: eight per quarter holds every value the editor
// writes (the dotted eighth is six).
inline constexpr int kDivisionsPerQuarter = 8;

// Voices in score order.
enum Voice : int { kSoprano = 0, kAlto = 1, kTenor = 2, kBass = 3 };

// One written note as other programs need it.
struct VoiceNote {
    int element = 0;   // the note element
    int start = 0;     // divisions from the start of the score
    int duration = 0;  // divisions, cut at the bar line and at the voice's next note
    int pitch = 0;     // MIDI note number
    int step = 0;      // letter of the written note, 0 = C .. 6 = B
    int octave = 4;
    int alter = 0;       // semitones the written letter is raised (+) or lowered (-)
    QString accidental;  // the sign written before the note ("sharp", "natural", ...), "" none
    int stem = 0;        // 1 up, -1 down, 0 none (whole note)
    // Further notes of the same voice beginning together with this one (a crowded staff).
    std::vector<VoiceNote> together;
};

// One chord symbol of a chord box.
struct ChordSymbol {
    int start = 0;    // divisions
    int code = 0;     // catalogue code
    QString caption;  // as the chord box shows it
};

// The score laid out in four voices and measures.
struct VoiceLayout {
    int measures = 0;
    int beatsPerMeasure = 0;
    int beatUnit = 4;
    int keySignature = 0;
    bool minor = false;
    QString title;
    int slotLength = 0;                            // divisions of one time slot (one beat)
    int measureLength = 0;                         // divisions of one measure
    std::array<std::vector<VoiceNote>, 4> voices;  // each ascending by start
    std::vector<ChordSymbol> chords;               // ascending by start

    int Length() const { return measures * measureLength; }
};

// Lays out the notes of the main canvas (chord-member notes left out) in the four voices.
// A note belongs to the treble staff (soprano, alto) or the bass staff (tenor, bass) by its
// position; of two notes beginning together on a staff the higher is the upper voice; a note
// beginning alone goes to the upper voice when its stem is up and to the lower when it is
// down, and a whole note to the voice left free by a note still sounding (else the upper).
// Notes outside the score's slots are left out. Spelling comes from the written position
// and the pitch the score reads for it, so it is the spelling shown.
VoiceLayout LayOutVoices(const document::Score& score);

// Note value of a duration in divisions: type 1 (whole), 2, 4, 8, 16, 32 and whether it is
// dotted. Returns false for a duration no single note value has.
bool NoteValueOfDuration(int duration, int* type, bool* dotted);
// The longest duration of a single note value that is at most `duration` (0 when none).
int FittingDuration(int duration);

// How a catalogue chord reads as a Roman numeral in the key.
struct NumeralReading {
    int degree = 0;  // 1..7
    int alter = 0;   // the root lowered (-1) or raised (+1) against the key's scale
    QString kind;    // MusicXML kind value: "major", "dominant", "half-diminished", ...
    int inversion = 0;
    // Altered tones beyond the kind: {degree, alter, "add"/"alter"}.
    struct Degree {
        int value;
        int alter;
        QString type;
    };
    std::vector<Degree> degrees;
};
// Reads chord `code` of the catalogue; false when the catalogue does not hold it or its
// degree is unknown.
bool ReadNumeral(const core::ChordCatalogue& catalogue, int code, bool minor, NumeralReading* out);

}  // namespace quillane::exporter
