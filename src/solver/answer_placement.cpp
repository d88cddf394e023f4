// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/answer_placement.h"

#include "correction/extraction.h"
#include "document/coordinates.h"
#include "solver/answer_writer.h"

namespace quillane::solver {

// Row 0 stays all zero to match the unused index 0. Row j holds the code, then voicings[j][0..3]
// in slots 1..4.
AnswerRows RowsOfChain(const AnswerChain& chain) {
    AnswerRows rows(chain.codes.size());
    for (size_t j = 1; j < chain.codes.size(); ++j) {
        rows[j] = {static_cast<int16_t>(chain.codes[j]), chain.voicings[j][0], chain.voicings[j][1],
                   chain.voicings[j][2], chain.voicings[j][3]};
    }
    return rows;
}

bool PlaceAnswerOnMainCanvas(score::NotePlacement& placement, const core::ChordCatalogue& catalogue,
                             const AnswerRows& rows, QString* error) {
    document::Score& score = placement.GetScore();
    const correction::ExtractionResult given =
        correction::ExtractChords(score, correction::ExtractMode::Generate);
    const int n = given.tables.N();
    // The rows carry an unused row 0, so an exercise of 8 chords needs 9 rows.
    if (given.failed || n + 1 != static_cast<int>(rows.size())) {
        if (error) {
            *error =
                given.failed ? given.failure : QStringLiteral("解答の和音の数が課題と合いません。");
        }
        return false;
    }
    const bool bassGiven = score.Exercise.IsBassExercise();
    // Voice 1 is the bass and voice 4 the soprano; the given note is read from that voice's column
    // of ChordElements.
    const size_t givenVoice = bassGiven ? 1 : 4;
    std::vector<ChordToWrite> chords;
    for (int k = 1; k <= n; ++k) {
        const auto& row = rows[static_cast<size_t>(k)];
        const int givenIndex = given.tables.ChordElements[static_cast<size_t>(k)][givenVoice];
        const document::Element* note = score.Notes.Find(givenIndex);
        // A chord whose given note is missing gets no notes written; its chord box is still filled
        // below.
        if (!note) {
            continue;
        }
        ChordToWrite w;
        w.slot = given.tables.ChordSlots[static_cast<size_t>(k)];
        w.givenNote = givenIndex;
        w.glyph = note->Caption;
        w.valueCode = note->Tag.mid(1);
        for (size_t v = 1; v <= 4; ++v) {
            w.pitches[v] = row[v];
        }
        chords.push_back(w);
    }
    // A copy of the whole score; it is restored when writing fails, so a failed answer leaves the
    // score as it was.
    const document::Score before = score;
    const WrittenAnswer written =
        WriteAnswerOnCanvas(placement, document::kMainCanvas, bassGiven, chords, QStringLiteral("U"));
    if (!written.ok) {
        score = before;
        if (error) {
            *error = written.error;
        }
        return false;
    }
    // The chord boxes are filled only after every note has been written. A code the catalogue does
    // not know leaves an empty caption.
    for (int k = 1; k <= n; ++k) {
        const auto& row = rows[static_cast<size_t>(k)];
        const int slot = given.tables.ChordSlots[static_cast<size_t>(k)];
        const QString chordKey = core::ChordCatalogue::KeyOf(row[0]);
        const int box = correction::MainChordBoxAtSlot(score, slot);
        if (document::Element* b = score.Chords.Find(box)) {
            b->Tag = QStringLiteral("U") + chordKey;
            const core::Chord* chord = catalogue.FindByCode(row[0]);
            b->Caption = chord ? chord->Caption : QString();
        }
    }
    return true;
}

}  // namespace quillane::solver
