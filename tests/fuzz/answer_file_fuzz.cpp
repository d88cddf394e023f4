// SPDX-License-Identifier: GPL-3.0-or-later
// The answer file (".asn") of the answer generator, read by the answer browser: any file is
// read or refused with a reason, never with a table larger than its numbers can fill.

#include <QFile>
#include <QTemporaryDir>

#include "fuzz_target.h"
#include "solver/answer_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillane;
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.asn"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
                static_cast<qint64>(size)) {
            fuzz::Violated("cannot write the input file");
        }
    }
    const auto file = solver::ReadAnswerFile(path);
    if (!file) {
        QUILLANE_FUZZ_CHECK(!file.error().isEmpty());
        return 0;
    }
    const solver::AnswerTable& read = *file;
    QUILLANE_FUZZ_CHECK(read.answers >= 1 && read.chords >= 1);
    // Five numbers per chord of every answer were in the file: the table never outgrows it.
    QUILLANE_FUZZ_CHECK(static_cast<size_t>(read.answers) * read.chords * 5 <= size);
    QUILLANE_FUZZ_CHECK(read.table.size() == static_cast<size_t>(read.answers) + 1);
    for (size_t a = 1; a < read.table.size(); ++a) {
        QUILLANE_FUZZ_CHECK(read.table[a].size() == static_cast<size_t>(read.chords) + 1);
        for (size_t c = 1; c < read.table[a].size(); ++c) {
            const auto& chord = read.table[a][c];
            QUILLANE_FUZZ_CHECK(chord[0] >= 1 && chord[0] <= 9999);
            for (size_t v = 1; v < 5; ++v) {
                QUILLANE_FUZZ_CHECK(chord[v] >= 0 && chord[v] <= 127);
            }
        }
    }
    return 0;
}
