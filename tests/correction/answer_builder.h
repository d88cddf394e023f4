// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/chord_catalogue.h"
#include "core/message_table.h"
#include "correction/checks.h"
#include "correction/extraction.h"
#include "document/score.h"

namespace quillane::correction::testing {

// Voices of a chord in a Ref; kBox names the chord box of the slot.
enum Voice { kBox = 0, kBass = 1, kTenor = 2, kAlto = 3, kSoprano = 4 };

// A note or chord box of a test answer by its place: slot and voice.
struct Ref {
    int slot = 0;
    int voice = 0;
    bool operator==(const Ref&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Ref& r);

// A message table of messages 1..112 whose text names the number: message 35 reads "m35".
core::MessageTable NumberedMessages();

// The catalogue of the data folder, loaded once.
const core::ChordCatalogue& Catalogue();
const RuleCatalogue& Rules();

// C-major chord codes of the catalogue used by the tests.
enum Code : int {
    I = 1,
    II = 2,
    IV = 3,
    V = 4,
    VI = 5,
    If = 6,
    IIf = 7,
    IVf = 8,
    Vf = 9,
    Is = 10,
    IVs = 11,
    V7 = 13,
    V7so = 18,
    V9 = 19,
    V9s = 21,
    II7 = 23,
    II7f = 24
};

// A four-voice answer written one chord per slot (one beat per measure, quarter-note beat),
// placed on a Score the way the editor places notes: note heads on the staff steps of the
// key with an accidental where the key does not give the pitch, and a chord box per slot.
class Answer {
public:
    explicit Answer(int keySignature = 0, bool minor = false);

    // Appends one chord in the next slot: its code and bass, tenor, alto, soprano pitches.
    Answer& Chord(int code, int bass, int tenor, int alto, int soprano);
    Answer& Practice();
    Answer& SopranoGiven();
    Answer& Vocabulary(int validChordCount);
    Answer& HalfCadences(const QString& text);
    // Beats per measure (1 by default); the chord count must fill whole measures.
    Answer& Beats(int beatsPerMeasure);

    // The score with every note and chord box placed; fails the test when a note does not
    // read back as the pitch it was placed for.
    document::Score Build() const;
    // Extracts in correct mode (the extraction must succeed) and runs the checks.
    CheckResult Check() const;
    ChordTables Extract() const;

    // Places of note elements (voice 1..4) and chord boxes (voice 0).
    std::vector<Ref> Notes(const std::vector<int16_t>& elements) const;
    std::vector<Ref> Pairs(const std::vector<int16_t>& noteBoxPairs) const;  // BassFindings
    Ref Box(int16_t element) const;

    // The non-empty note-element lists (BassFindings as pairs), by name.
    std::map<std::string, std::vector<Ref>> NonEmpty(const Findings& f) const;

private:
    struct Placed {
        int code;
        int pitch[5];
    };
    std::vector<Placed> m_chords;
    int m_key;
    bool m_minor;
    bool m_practice = false;
    bool m_bassGiven = true;
    int m_vocabulary = 9;
    int m_beats = 1;
    QString m_halfCadences;
};

// Places a note for `pitch` at `slot` on canvas 0 (marker "U", value code `value`), with an
// accidental when needed; returns its element number. Treble staff when `treble` allows.
int PlaceNote(document::Score& score, int slot, int pitch, bool preferTreble,
              const QString& tagValue = QStringLiteral("4"), QChar marker = u'U');
int PlaceChordBox(document::Score& score, int slot, int code, int canvas = 0);

}  // namespace quillane::correction::testing
