// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/chord_catalogue.h"

namespace quillane::editor {

// What the chord-member window shows: the whole chord or the range of one voice. The values
// are the indices of the W/S/A/T/B buttons.
enum class MemberChoice : int { Whole = 0, Soprano = 1, Alto = 2, Tenor = 3, Bass = 4 };

// Colours of chord-member notes (0x00BBGGRR).
inline constexpr int32_t kGivenMemberColour = 0xFF00FF;       // the exercise's given note
inline constexpr int32_t kHighlightedThirdColour = 0xFFFF00;  // the third of the tonic
inline constexpr int32_t kMemberColour = 0x000000;

// One chord-member note to place on the chord-member canvas (slot 1, glyph "w", Tag "C1").
struct ChordMemberNote {
    int pitch = 0;
    bool bassStaff = false;
    int32_t colour = kMemberColour;
    // Staff step (0 = F2) that spells the note with the chord's own letter, or -1 to leave
    // the spelling to the placement by chord code. Set for the lowered members of borrowed
    // ("$") chords, which the placement by chord code would spell as sharps.
    int spelledStep = -1;
};

// Everything the chord-member window shows for one chord and one choice.
struct ChordMemberPlan {
    std::vector<ChordMemberNote> notes;  // in placing order
    bool fits = false;                   // the reference note is a chord tone
    QString degreeName;                  // lblChordName(0): the catalogue caption
    QString letterName;                  // lblChordName(1): the letter name in the key
};

// The key and the exercise as the chord-member window reads them.
struct ChordMemberContext {
    int keySignature = 0;
    bool minor = false;
    bool bassExercise = true;  // the bass is given (else the soprano)
    int validChordCount = 0;   // below 13 the highlighted third is left out
};

// Works out the chord-member notes of chord `code` (a catalogue code, 1..89 or 1001..1089)
// for the reference pitch (the given note of the slot) and the choice. Throws
// core::ChordLookupError for a code the catalogue does not hold and
// core::UnknownChordGroupError for a definition of no known degree.
ChordMemberPlan PlanChordMembers(const core::ChordCatalogue& catalogue, int code, int reference,
                                 MemberChoice choice, const ChordMemberContext& context);

// Letter name of chord `code` in the key: the root spelled with the key's letter for the
// chord's degree, the quality suffix, and for a slash chord "/" and the bass spelled with the
// letter the chord's interval above the root implies ("E/G#" for the first inversion of V in
// A minor, "D/F#" for that of D in C major). Empty for a code the catalogue does not hold.
QString ChordLetterName(const core::ChordCatalogue& catalogue, int code, int keySignature,
                        bool minor);

// Staff step (0 = F2, 7 steps an octave) at which pitch p is written with letter L (0 = C ..
// 6 = B).
int StaffStepOfSpelling(int pitch, int letter);

}  // namespace quillane::editor
