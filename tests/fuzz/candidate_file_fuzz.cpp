// SPDX-License-Identifier: GPL-3.0-or-later
// The candidate file (".asc") of the answer generator, read line by line by the connection
// search: any file gives sequences of exactly N known chord codes, or stops with a reason.
// The first input byte chooses the exercise's chord count N (1..8); the rest is the file.

#include <QFile>
#include <QTemporaryDir>

#include "core/chord_catalogue.h"
#include "correction/rule_chords.h"
#include "fuzz_target.h"
#include "solver/candidate_file.h"

namespace {

const quillane::correction::RuleCatalogue& Rules() {
    static const quillane::core::ChordCatalogue catalogue = [] {
        quillane::core::ChordCatalogue c;
        if (!c.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Chord2.crd"))) {
            quillane::fuzz::Violated("Chord2.crd does not load");
        }
        return c;
    }();
    static const quillane::correction::RuleCatalogue rules(catalogue);
    return rules;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillane;
    if (size == 0) {
        return 0;
    }
    const int n = 1 + data[0] % 8;
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.asc"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1)) !=
                static_cast<qint64>(size - 1)) {
            fuzz::Violated("cannot write the input file");
        }
    }
    solver::CandidateFileReader reader(path, n, Rules());
    const solver::FileResult opened = reader.Open();
    if (!opened.has_value()) {
        QUILLANE_FUZZ_CHECK(!opened.error().isEmpty());
        return 0;
    }
    std::vector<int> codes;
    size_t lines = 0;
    while (reader.Next(codes)) {
        ++lines;
        QUILLANE_FUZZ_CHECK(lines <= size);  // a sequence takes a line of the file
        QUILLANE_FUZZ_CHECK(codes.size() == static_cast<size_t>(n) + 1);
        for (size_t j = 1; j < codes.size(); ++j) {
            QUILLANE_FUZZ_CHECK(Rules().At(codes[j]).present);
        }
    }
    const solver::FileResult checked = solver::CandidateFileReader::Check(path, n, Rules());
    QUILLANE_FUZZ_CHECK(checked.has_value() == reader.Error().isEmpty());
    return 0;
}
