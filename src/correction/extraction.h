// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "correction/chord_tables.h"
#include "document/score.h"

namespace quillane::correction {

// Turning the loose note elements and chord boxes of the main canvas into chords of four
// voices. Notes whose Tag marker is "C" (the chord-member window) are never notes of the
// score and are skipped everywhere here.

// Error codes of ExtractChords and the message the Correct command shows for each.
enum ExtractCode : int16_t {
    kExtractOk = 0,
    kExtractBadLength = 1,      // message 1
    kExtractMissingVoices = 2,  // message 2
    kExtractTooManyVoices = 3,  // message 109
    kExtractVoiceOrder = 4,     // message 3
    kExtractEmptyChordBox = 5,  // message 4
    kExtractCrowdedSlot = 6,    // message 5
    kExtractAccidentalInC = 7,  // message 115
};
// Message number of an error code (0 for kExtractOk or an unknown code).
int MessageOfExtractCode(int code);

enum class ExtractMode { Generate = 0, Correct = 1 };

// Outcome of one extraction run.
struct ExtractionResult {
    int16_t code = kExtractOk;
    // A run that could not finish at all (a slot in which no note sounds, notes outside the
    // slots of the score, a score too large): failed is set, failure names the place, code
    // stays 0 and the tables stay empty.
    bool failed = false;
    QString failure;
    // Note elements found at fault, in the order found (an element may repeat). The caller
    // paints them red (PaintFaultNotes).
    std::vector<int16_t> FaultNotes;
    // Filled when code is 0 and the run did not fail.
    ChordTables tables;
};

// Number of time slots a note lasts with beat unit U: whole 4, half 2, dotted half 3 in a
// quarter-note beat. 0 when the note is shorter than a beat, -1 when it is longer than a
// beat but not a whole number of beats. A value code that is not a positive number, or that
// rounds to zero (it would stand for a note longer than two whole notes), gives 0.
int16_t NoteSlotCount(double valueCode, int beatUnit);
// The same for a note element, reading the value code from its Tag.
int16_t NoteSlotCount(const document::Score& score, int noteIndex);
// The value code of a note element (the Tag after its marker), NaN when it is not a number.
double ValueCodeOfNote(const document::Element& note);

// The first slot, in element order, in which a fifth note head of the main canvas begins;
// 0 when there is none. Note heads outside slots 0..S are not counted.
int16_t CrowdedSlot(const document::Score& score);

// Paints red every main-canvas note that runs past the end of its measure (by the plain
// ceiling of U / v) and returns their number. Playback checks this before playing.
int16_t MarkBarOverflow(document::Score& score);

// A note that begins in a slot: its note number and its element number.
struct SlotNote {
    int16_t note = 0;
    int16_t element = 0;
    bool operator==(const SlotNote&) const = default;
};
// The notes that begin in `slot`, for canvas 0 and canvas 1, each list in element order and
// padded with (0, 0) pairs to at least four entries.
std::array<std::vector<SlotNote>, 2> CollectSlotNotes(const document::Score& score, int slot);
// CollectSlotNotes for every slot 0..slotCount at once (one pass over the notes); entry s
// is CollectSlotNotes(score, s).
std::vector<std::array<std::vector<SlotNote>, 2>> CollectAllSlotNotes(const document::Score& score,
                                                                      int slotCount);

// Element number of the first chord box (element order, any canvas) whose Left is that of
// `slot`, or 0.
int16_t ChordBoxAtSlot(const document::Score& score, int slot);
// The same on the main canvas only.
int16_t MainChordBoxAtSlot(const document::Score& score, int slot);
// Chord code of a chord box (the Tag after its marker); 0 when the box has no chord symbol
// or its code is not a number.
int ChordCodeOfBox(const document::Element& box);

// The main-canvas notes that carry a sharp or a flat in a C-major score, in the order of
// their signs (a note with two signs appears twice); empty in every other key. The
// correction refuses a score with any of them (kExtractAccidentalInC).
std::vector<int16_t> AccidentalNotesInC(const document::Score& score);

// Builds the chord tables from the main canvas.
// Correct mode validates the score and reports the first class of fault (ExtractCode) with
// the notes at fault; chords are the slots holding a main-canvas chord box, each with its
// four sounding notes sorted into bass, tenor, alto and soprano and the code of its box.
// Generate mode builds the same chords for the answer generator but takes only the given
// ("L") note of each chord: the lowest given note beginning in the chord's slot into voice 1
// for a given-bass exercise, the highest into voice 4 for a given-soprano exercise; the
// other voices stay 0. It fails when a chord slot has no given note.
// Nothing is painted; see PaintFaultNotes.
ExtractionResult ExtractChords(const document::Score& score, ExtractMode mode);

// Paints the listed note elements red (absent elements are skipped).
void PaintFaultNotes(document::Score& score, const std::vector<int16_t>& notes);

}  // namespace quillane::correction
