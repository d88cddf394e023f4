// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "core/pitch.h"
#include "document/element.h"
#include "document/records.h"

namespace quillane::document {

// The key tables of the open score, rebuilt from the key signature by every drawing of the
// staves.
struct KeyTables {
    int k = 0;
    core::KeyScaleTable KeyScale = core::KeyScale(0);
    std::vector<int16_t> KeyAlteredPitches;

    void Rebuild(int keySignature);
    bool IsKeyAltered(int p) const;
};

// The live score: the three element lists (notes, score symbols, chord boxes), the header
// and exercise records and the key tables. Every algorithm over elements works on a Score.
class Score {
public:
    Score();

    ElementList Notes;
    ElementList Symbols;
    ElementList Chords;
    HeaderRecord Header;
    ExerciseRecord Exercise;
    KeyTables Keys;
    // Snapshot of all saveable elements, rebuilt by AddcolnClass or filled by loading.
    std::vector<Element> ElementCollection;

    ElementList& List(int labelType);
    const ElementList& List(int labelType) const;

    int KeySignature() const { return Exercise.KeySignature; }
    int BeatsPerMeasure() const { return Exercise.BeatsPerMeasure; }

    // Removes every element above the templates (all canvases).
    void UnloadScoreElements();
};

}  // namespace quillane::document
