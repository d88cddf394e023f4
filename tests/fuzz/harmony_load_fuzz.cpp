// SPDX-License-Identifier: GPL-3.0-or-later
// The harmony file (".hm") on its whole way to a placed score: the bytes are written to a file
// and loaded with the score library's one load, which reads the records, checks them against
// the chord catalogue, lays out the staves and places the stored notes, chord boxes and signs.
// A refused file gives its error number and the texts to show; an accepted one can be saved,
// and the saved file loads again to a score that saves the same bytes.

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "core/chord_catalogue.h"
#include "core/message_table.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "fuzz_target.h"
#include "score/harmony_load.h"

namespace {

using namespace quillane;

// What a save would write of the score, or "" when it holds a text a save refuses.
QByteArray Snapshot(document::Score& score) {
    document::AddcolnClass(score);
    document::HarmonyFile file;
    file.Header = score.Header;
    file.Exercise = score.Exercise;
    file.Elements = score.ElementCollection;
    return document::EncodeHarmonyFile(file).value_or(QByteArray());
}

// Made once: the input file's place and the data files.
struct Fixture {
    QTemporaryDir dir;
    QString input;
    QString saved;
    core::MessageTable messages;
    score::LoadContext context;
    Fixture() {
        input = dir.filePath(QStringLiteral("input.hm"));
        saved = dir.filePath(QStringLiteral("saved.hm"));
        messages.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Message1.mgt"));
        core::ChordCatalogue catalogue;
        if (!catalogue.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Chord2.crd"))) {
            fuzz::Violated("Chord2.crd does not load");
        }
        context.messages = &messages;
        context.chordDefinitionCount = catalogue.Count();
        if (!score::LoadHarmonyScore(QStringLiteral(QUILLANE_APP_DATA_DIR "/st01.hm"), context)) {
            fuzz::Violated("the start exercise does not load");
        }
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void Write(const QString& path, const char* data, qint64 size) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data, size) != size) {
        fuzz::Violated("cannot write a file");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& shared = Shared();
    Write(shared.input, reinterpret_cast<const char*>(data), static_cast<qint64>(size));

    auto loaded = score::LoadHarmonyScore(shared.input, shared.context);
    if (!loaded) {
        // Refused: a number and a reason to show.
        QUILLANE_FUZZ_CHECK(loaded.error().code != 0);
        QUILLANE_FUZZ_CHECK(!loaded.error().texts.isEmpty());
        return 0;
    }

    // What the program saves of an accepted file, it opens again, to the same score.
    const QByteArray saved = Snapshot(*loaded);
    if (!saved.isEmpty()) {
        const auto again = document::DecodeHarmonyFile(saved);
        if (!again.has_value()) {
            std::fprintf(stderr, "saved file refused: %s\n",
                         again.error().text.toLocal8Bit().constData());
        }
        QUILLANE_FUZZ_CHECK(again.has_value());
        Write(shared.saved, saved.constData(), saved.size());
        auto reopened = score::LoadHarmonyScore(shared.saved, shared.context);
        QUILLANE_FUZZ_CHECK(reopened.has_value());
        QUILLANE_FUZZ_CHECK(Snapshot(*reopened) == saved);
    }
    return 0;
}
