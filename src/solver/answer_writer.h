// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "document/score.h"
#include "score/note_placement.h"

namespace quillane::solver {

// Highest and lowest staff step the grand staff shows and reads back: F2 below the bass staff
// to A5 above the treble staff.
constexpr int kLowestStep = 0;
constexpr int kHighestStep = 23;
// The bass staff reads steps up to B4 on its ledger lines, the treble staff from A3.
constexpr int kHighestBassStaffStep = 17;
constexpr int kLowestTrebleStaffStep = 8;

// A pitch as the score writes it in a key: its staff step (0 = F2) and its alteration
// against the key signature's own pitch on that step (-2..+2).
struct SpelledPitch {
    int step = 0;
    int alteration = 0;
};

// Spells a pitch by its degree in the key: the tones of the scale (the major scale, or the
// natural minor) plainly, the raised fourth, the minor's raised sixth, seventh and third with
// a sharp, and the lowered second, third, sixth and seventh of a major key with a flat (the
// chords borrowed from the minor). Empty when the written note would stand outside steps
// 0..25 of the staff table.
std::optional<SpelledPitch> SpellByDegree(int pitch, int keySignature, bool minor);

// Whether the grand staff can show the pitch, spelled by its degree, and read it back: its
// step lies within F2..A5.
bool ShowableOnStaves(int pitch, int keySignature, bool minor);

// One chord of an answer to write: its time slot, the four pitches (bass, tenor, alto,
// soprano), the note glyph and value code of the given note, and the given note itself.
struct ChordToWrite {
    int slot = 0;
    std::array<int, 5> pitches{};  // [1..4]
    QString glyph;                 // the given note's glyph
    QString valueCode;             // the given note's value code ("4", "1.5", ...)
    int givenNote = 0;             // index of the given note on the main canvas
};

struct WrittenAnswer {
    bool ok = false;
    QString error;
    std::vector<std::array<int, 5>> notes;  // [chord][voice]: index of the note element
};

// Writes an answer on a canvas, left to right: every note on its staff so that the drawn
// order of the four voices is their order in pitch (the bass and tenor on the bass staff, the
// alto and soprano on the treble staff, unless the given voice or a note's height needs
// another split), spelled by its degree in the key, and with every sign that the signs before
// it in its measure require (a natural after a sharp, a flat after a natural). On the main
// canvas the given voice stays the exercise's note (it gets a sign only when a sign written
// before it in the measure would change it); on the answer canvas it is written again at the
// given note's place. Generated notes carry `marker` ("U" or "L") and the given note's value.
// Reads every written note back and fails, naming the chord, when one does not read its
// pitch; the notes written so far stay for the caller to discard.
WrittenAnswer WriteAnswerOnCanvas(score::NotePlacement& placement, int canvas, bool bassGiven,
                                  const std::vector<ChordToWrite>& chords, const QString& marker);

}  // namespace quillane::solver
