// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "core/result.h"
#include "solver/voicings.h"

namespace quillane::solver {

// The answer file (".asn"): the number A of answers, the number N of chords, then one line
// per answer with, for chords 1..N, the chord code and the bass, tenor, alto and soprano
// notes; integers separated by commas, CR LF line ends.

// One answer line, with its CR LF. codes and voicings are indexed 1..N.
QByteArray AnswerLine(const std::vector<int>& codes, const std::vector<const Voicing*>& voicings);

// An answer file read whole: table[a][c] = {code, bass, tenor, alto, soprano} for answers
// a = 1..A and chords c = 1..N (row and column 0 unused).
struct AnswerTable {
    int answers = 0;
    int chords = 0;
    std::vector<std::vector<std::array<int16_t, 5>>> table;
};

// Reads an answer file. Fails with a clear message when the file cannot be read, when its
// counts are missing or not positive, when it holds fewer numbers than its counts announce,
// when a note lies outside 0..127 or a chord code outside 1..9999, or when it would need
// more than `maxAnswers` answers in memory.
// A folder, FIFO or device under the name, or a file larger than kMaxAnswerFileBytes, is
// refused without waiting or reading it.
core::Result<AnswerTable, QString> ReadAnswerFile(const QString& path, int maxAnswers = 1000000);

inline constexpr qint64 kMaxAnswerFileBytes = qint64{1} << 30;

}  // namespace quillane::solver
