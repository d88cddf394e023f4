// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/score.h"

#include <algorithm>

namespace quillane::document {

void KeyTables::Rebuild(int keySignature) {
    // k is stored with the tables so the sharp/flat choice in AccidentalForPitch matches the
    // altered pitches.
    k = keySignature;
    KeyAlteredPitches = core::KeyAlteredPitches(keySignature);
    KeyScale = core::KeyScale(keySignature);
}

bool KeyTables::IsKeyAltered(int p) const {
    // binary_search needs core::KeyAlteredPitches to return its pitches in ascending order.
    return std::binary_search(KeyAlteredPitches.begin(), KeyAlteredPitches.end(),
                              static_cast<int16_t>(p));
}

Score::Score()
    : Notes(NoteTemplate()), Symbols(SymbolTemplate()), Chords(ChordBoxTemplate()) {}

ElementList& Score::List(int labelType) {
    // Any label type other than note or score symbol selects Chords.
    switch (labelType) {
        case kNoteElement: return Notes;
        case kScoreSymbol: return Symbols;
        default: return Chords;
    }
}

const ElementList& Score::List(int labelType) const {
    // The non-const overload only picks a list and changes nothing, so calling it through
    // const_cast leaves the score untouched.
    return const_cast<Score*>(this)->List(labelType);
}

void Score::UnloadScoreElements() {
    Notes.Clear();
    Symbols.Clear();
    Chords.Clear();
}

}  // namespace quillane::document
