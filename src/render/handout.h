// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/chord_catalogue.h"
#include "core/result.h"
#include "document/element.h"
#include "document/score.h"
#include "print/handout_layout.h"
#include "render/page_renderer.h"
#include "score/harmony_load.h"

class QPainter;

namespace quillane::render {

// One exercise of a handout as it is drawn.
struct HandoutEntry {
    PageInput input;          // notes, symbols and chord names to draw; exercise record
    bool emptyBoxes = false;  // frames for the chord names the student writes in
};

// An exercise to put on a handout: its score as loaded (or as open in the program) and the
// name used when it cannot be used (its file).
struct HandoutSource {
    document::Score score;
    QString name;
};

// Loads exercise files for a handout as the program opens them. Fails with "FILE: why" for
// the first file that is refused; then nothing is loaded.
core::Result<std::vector<HandoutSource>, QString> LoadHandoutSources(
    const QStringList& files, const score::LoadContext& context);

// The given line of a score's element collection: the given notes with their accidentals and
// dots, and the chord boxes emptied ("Click"); the student's notes, chord names and the answer
// canvas are left out.
std::vector<document::Element> GivenLineOf(const std::vector<document::Element>& collection);

// The exercise with the student's work taken off: only the given notes and their signs stay
// on the main canvas; the chord boxes keep their place.
document::Score ExerciseOnly(const document::Score& score);

// Draws one correct answer of the exercise uniformly at random from the answer generator
// (the same seed gives the same answer) and returns the element collection of the exercise
// with it written in, as a student would have entered it. Fails with the reason when the
// exercise cannot be read or has no correct answer.
core::Result<std::vector<document::Element>, QString> DrawAnswer(
    const document::Score& exercise, const core::ChordCatalogue& catalogue, uint64_t seed);

// The entries of a handout: per exercise the given line (or, with answers, an answer drawn
// from a seed that follows from options.seed, so the whole handout repeats with it), the
// exercise record, the key name and the music font. Fails with "NAME: reason" for the first
// exercise that cannot be used.
core::Result<std::vector<HandoutEntry>, QString> PrepareHandout(
    const std::vector<HandoutSource>& sources, const print::HandoutOptions& options,
    const core::ChordCatalogue& catalogue, const QString& musicFamily);

// The layout of the entries' exercises.
print::HandoutLayout LayOutHandoutOf(const std::vector<HandoutEntry>& entries,
                                     const print::HandoutOptions& options);

// Draws sheet `sheet` of the handout; the painter maps sheet units to the device.
void PaintHandoutSheet(QPainter& painter, const print::HandoutLayout& layout, int sheet,
                       const std::vector<HandoutEntry>& entries,
                       const print::HandoutOptions& options);

// Writes the handout as a vector PDF of A4 sheets. The file is replaced completely or not at
// all. Fails with the failure's description; a handout without exercises is refused.
core::Result<void, QString> WriteHandoutPdf(const QString& path,
                                            const std::vector<HandoutEntry>& entries,
                                            const print::HandoutOptions& options);

}  // namespace quillane::render
