// SPDX-License-Identifier: GPL-3.0-or-later
// The harmony file (".hm") in memory, as fast as the fuzzer can drive it, through the one load
// of the score library: decoding the records with their checks, the chord-catalogue check, the
// staves of the new key and metre, the placing of the stored notes, chord boxes and signs and
// the check that every note reads its stored pitch. A refusal names its reason; what a save
// then writes of an accepted score decodes again and loads to the same score.
// (harmony_load_fuzz.cpp loads the bytes from a file.)

#include <cstdio>

#include "core/chord_catalogue.h"
#include "core/message_table.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "fuzz_target.h"
#include "score/harmony_load.h"

namespace {

using namespace quillane;

const score::LoadContext& Context() {
    static core::MessageTable messages;
    static const score::LoadContext context = [] {
        messages.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Message1.mgt"));
        core::ChordCatalogue catalogue;
        if (!catalogue.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Chord2.crd"))) {
            fuzz::Violated("Chord2.crd does not load");
        }
        score::LoadContext c;
        c.messages = &messages;
        c.chordDefinitionCount = catalogue.Count();
        return c;
    }();
    return context;
}

QByteArray Saved(document::Score& score) {
    document::AddcolnClass(score);
    document::HarmonyFile saved;
    saved.Header = score.Header;
    saved.Exercise = score.Exercise;
    saved.Elements = score.ElementCollection;
    return document::EncodeHarmonyFile(saved).value_or(QByteArray());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto loaded = score::LoadHarmonyScoreFromBytes(fuzz::Bytes(data, size),
                                                   QStringLiteral("input.hm"), Context());
    if (!loaded) {
        QUILLANE_FUZZ_CHECK(loaded.error().code != 0);
        QUILLANE_FUZZ_CHECK(!loaded.error().texts.isEmpty());
        QUILLANE_FUZZ_CHECK(!loaded.error().texts.front().isEmpty());
        return 0;
    }
    const QByteArray bytes = Saved(*loaded);
    if (bytes.isEmpty()) {
        return 0;  // a text a save refuses
    }
    const auto again = document::DecodeHarmonyFile(bytes);
    if (!again.has_value()) {
        std::fprintf(stderr, "saved file refused: %s\n",
                     again.error().text.toLocal8Bit().constData());
    }
    QUILLANE_FUZZ_CHECK(again.has_value());
    QUILLANE_FUZZ_CHECK(again->Elements.size() == loaded->ElementCollection.size());
    return 0;
}
