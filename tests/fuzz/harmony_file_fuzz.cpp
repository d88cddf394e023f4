// SPDX-License-Identifier: GPL-3.0-or-later
// The harmony file (".hm") reader in memory, as fast as the fuzzer can drive it: decoding the
// records with their checks, the chord-catalogue check of loading, the staves of the new key
// and metre, and the placing of the stored notes and chord boxes. What a save then writes of
// the score must decode again. (harmony_load_fuzz.cpp runs the whole load command on a file.)

#include <cstdio>

#include "../editor/chord_test_fakes.h"
#include "core/command_state.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "editor/accidentals.h"
#include "editor/note_editor.h"
#include "editor/staff_layout.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillane;
    const document::HarmonyReadResult read = document::DecodeHarmonyFile(fuzz::Bytes(data, size));
    if (!read.Ok()) {
        QUILLANE_FUZZ_CHECK(!read.error.isEmpty());
        return 0;
    }
    const core::ChordCatalogue& catalogue = editor::testing::ShippedCatalogue();
    if (catalogue.Count() / 2.0 < read.file.Exercise.ValidChordCount) {
        return 0;  // refused by loading before anything is drawn
    }

    document::Score score;
    editor::EditorState state;
    bool dirty = false;
    editor::testing::FakePrompter prompter;
    core::CommandStateTable commands;
    editor::NoteEditor noteEditor(score, state, dirty, prompter, commands);
    editor::Accidentals accidentals(noteEditor, &catalogue);
    score.Header = read.file.Header;
    score.Exercise = read.file.Exercise;
    if (!editor::DrawStaves(score, editor::DrawStavesInput{}, nullptr, &prompter)) {
        QUILLANE_FUZZ_CHECK(!prompter.boxes.empty());  // the staves say why they cannot be drawn
        return 0;
    }
    score.ElementCollection = read.file.Elements;
    accidentals.PlaceStoredElements();

    document::AddcolnClass(score);
    document::HarmonyFile saved;
    saved.Header = score.Header;
    saved.Exercise = score.Exercise;
    saved.Elements = score.ElementCollection;
    QByteArray bytes;
    if (document::EncodeHarmonyFile(saved, &bytes).Ok()) {
        const document::HarmonyReadResult again = document::DecodeHarmonyFile(bytes);
        if (!again.Ok()) {
            std::fprintf(stderr, "saved file refused: %s\n", again.error.toLocal8Bit().constData());
        }
        QUILLANE_FUZZ_CHECK(again.Ok());
        QUILLANE_FUZZ_CHECK(again.file.Elements.size() == score.ElementCollection.size());
    }
    return 0;
}
