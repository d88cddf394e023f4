// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/answer_file.h"

#include "core/file_read.h"

namespace quillane::solver {

QByteArray AnswerLine(const std::vector<int>& codes, const std::vector<const Voicing*>& voicings) {
    QByteArray line;
    for (size_t j = 1; j < codes.size(); ++j) {
        if (j > 1) {
            line += ',';
        }
        line += QByteArray::number(codes[j]);
        for (int16_t note : *voicings[j]) {
            line += ',';
            line += QByteArray::number(note);
        }
    }
    line += "\r\n";
    return line;
}

core::Result<AnswerTable, QString> ReadAnswerFile(const QString& path, int maxAnswers) {
    AnswerTable r;
    // Never waits on a FIFO; a file beyond the limit could not be held in memory anyway.
    const auto file = core::ReadRegularFile(path, kMaxAnswerFileBytes);
    if (!file) {
        return core::Fail(QStringLiteral("%1: %2").arg(path, file.error().text));
    }
    // The values in order, whatever the line breaks: the counts, then 5 per chord.
    const QByteArray& all = *file;
    std::vector<long long> values;
    long long value = 0;
    bool inNumber = false;
    bool negative = false;
    auto flush = [&] {
        if (inNumber) {
            values.push_back(negative ? -value : value);
        }
        value = 0;
        inNumber = false;
        negative = false;
    };
    for (char c : all) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (value > 1000000000LL) {
                return core::Fail(QStringLiteral("%1: 数値が大きすぎます。").arg(path));
            }
            inNumber = true;
        } else if (c == '-' && !inNumber) {
            negative = true;
        } else if (c == ',' || c == '\r' || c == '\n' || c == ' ') {
            flush();
        } else {
            return core::Fail(
                QStringLiteral("%1: 解答ファイルに数値でない文字があります。").arg(path));
        }
    }
    flush();
    if (values.size() < 2 || values[0] < 1 || values[1] < 1 || values[1] > 1000) {
        return core::Fail(QStringLiteral("%1: 解答の数と和音の数が読めません。").arg(path));
    }
    if (values[0] > maxAnswers) {
        return core::Fail(
            QStringLiteral("%1: 解答が多すぎます（%2 件）。").arg(path).arg(values[0]));
    }
    const long long a = values[0];
    const long long n = values[1];
    if (static_cast<long long>(values.size()) - 2 < a * n * 5) {
        return core::Fail(
            QStringLiteral("%1: 解答ファイルが途中で切れています（%2 件 × %3 和音に足りません）。")
                .arg(path)
                .arg(a)
                .arg(n));
    }
    r.answers = static_cast<int>(a);
    r.chords = static_cast<int>(n);
    r.table.assign(static_cast<size_t>(a) + 1,
                   std::vector<std::array<int16_t, 5>>(static_cast<size_t>(n) + 1));
    size_t at = 2;
    for (size_t i = 1; i <= static_cast<size_t>(a); ++i) {
        for (size_t c = 1; c <= static_cast<size_t>(n); ++c) {
            for (size_t col = 0; col < 5; ++col) {
                const long long v = values[at++];
                const bool bad = col == 0 ? (v < 1 || v > 9999) : (v < 0 || v > 127);
                if (bad) {
                    return core::Fail(
                        QStringLiteral("%1: 解答 %2 の和音 %3 に範囲外の値 %4 があります。")
                            .arg(path)
                            .arg(i)
                            .arg(c)
                            .arg(v));
                }
                r.table[i][c][col] = static_cast<int16_t>(v);
            }
        }
    }
    return r;
}

}  // namespace quillane::solver
