// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/candidate_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include "core/cp932.h"
#include "core/file_read.h"

namespace quillane::solver {

// codes is 1-based and element 0 is skipped, e.g. {0, 12, 1005} gives "12,1005" followed by CR LF.
QByteArray CandidateCodeLine(const std::vector<int>& codes) {
    QByteArray line;
    for (size_t j = 1; j < codes.size(); ++j) {
        if (j > 1) {
            line += ',';
        }
        line += QByteArray::number(codes[j]);
    }
    line += "\r\n";
    return line;
}

// Uses the same 1-based layout as the code line; a code missing from the catalogue gives an empty
// quoted caption.
QByteArray CandidateCaptionLine(const std::vector<int>& codes,
                                const core::ChordCatalogue& catalogue) {
    QByteArray line;
    for (size_t j = 1; j < codes.size(); ++j) {
        if (j > 1) {
            line += ',';
        }
        const core::Chord* chord = catalogue.FindByCode(codes[j]);
        const QString caption = chord ? chord->Caption : QString();
        line += '"';
        // A caption that code page 932 cannot encode falls back to its Latin-1 bytes, so a line is
        // written either way.
        line += core::EncodeCp932(caption).value_or(caption.toLatin1());
        line += '"';
    }
    line += "\r\n";
    return line;
}

// Computes the size without enumerating: each sequence adds a fixed overhead, and each candidate's
// text is counted once per sequence that passes through it.
Count CandidateFileBytes(const SequenceGraph& graph, const core::ChordCatalogue& catalogue) {
    const size_t n = static_cast<size_t>(graph.N());
    const Count& s = graph.Sequences();
    // The count's digits plus its CR LF, plus the CR LF of the empty line between sections; e.g. S
    // = 150 gives 3 + 2 + 2 = 7 bytes.
    Count total = static_cast<long>(Digits(s).size() + 2 + 2);  // the count, the empty line
    // With no chords or no sequences, the file holds only the count line and the empty line,
    // matching what the writer produces.
    if (n < 1 || s == 0) {
        return total;
    }
    // Sequences through each candidate: those reaching it times those leaving it.
    std::vector<std::vector<Count>> before(n + 1), after(n + 1);
    // before[j][a] counts the paths from a start to candidate a at position j; after[j][a] counts
    // the paths from it to position N.
    for (size_t j = 1; j <= n; ++j) {
        before[j].assign(graph.Candidates(static_cast<int>(j)).size(), 0);
        after[j].assign(graph.Candidates(static_cast<int>(j)).size(), 0);
    }
    // Each start is reached by exactly one one-chord prefix.
    for (int a : graph.Starts()) {
        before[1][static_cast<size_t>(a)] = 1;
    }
    for (size_t j = 1; j < n; ++j) {
        for (size_t a = 0; a < before[j].size(); ++a) {
            // Only live nodes pass counts forward; dead candidates keep their prefix count out of
            // the totals.
            if (before[j][a] != 0 && graph.Live(static_cast<int>(j), static_cast<int>(a))) {
                for (int b : graph.Next(static_cast<int>(j), static_cast<int>(a))) {
                    before[j + 1][static_cast<size_t>(b)] += before[j][a];
                }
            }
        }
    }
    // A live candidate at the last position ends exactly one suffix: itself.
    for (size_t a = 0; a < after[n].size(); ++a) {
        after[n][a] = graph.Live(static_cast<int>(n), static_cast<int>(a)) ? 1 : 0;
    }
    // Runs from N-1 down to 1; for N = 1 the unsigned j starts at 0 and the loop does not run.
    for (size_t j = n - 1; j >= 1; --j) {
        for (size_t a = 0; a < after[j].size(); ++a) {
            if (graph.Live(static_cast<int>(j), static_cast<int>(a))) {
                for (int b : graph.Next(static_cast<int>(j), static_cast<int>(a))) {
                    after[j][a] += after[j + 1][static_cast<size_t>(b)];
                }
            }
        }
    }
    // Each sequence: its code line and caption line, commas between chords, two CR LF.
    total += s * static_cast<long>(2 * (n - 1) + 4);
    // Total bytes at a candidate are its one-chord text width times the sequences through it
    // (before times after).
    for (size_t j = 1; j <= n; ++j) {
        const auto& codes = graph.Candidates(static_cast<int>(j));
        for (size_t a = 0; a < codes.size(); ++a) {
            const Count through = before[j][a] * after[j][a];
            if (through == 0) {
                continue;
            }
            std::vector<int> one{0, codes[a]};
            // The width is found by formatting a one-chord line and removing its CR LF, so digits,
            // quotes and encoded caption match the writer exactly; e.g. code 1005 with a 4-byte
            // caption costs 4 + 6 = 10 bytes per sequence.
            const long width = static_cast<long>(CandidateCodeLine(one).size() - 2 +
                                                 CandidateCaptionLine(one, catalogue).size() - 2);
            total += through * width;
        }
    }
    return total;
}

FileResult WriteCandidateFile(const QString& path, const SequenceGraph& graph,
                              const core::ChordCatalogue& catalogue,
                              const std::function<bool()>& keepGoing,
                              std::optional<Count> freeBytes) {
    // The size is checked before opening, so a refusal leaves nothing on disk.
    const Count bytes = CandidateFileBytes(graph, catalogue);
    if (!freeBytes) {
        // Free space is measured on the target's folder, refreshed so the figure is current.
        QStorageInfo storage(QFileInfo(path).absolutePath());
        storage.refresh();
        freeBytes = Count(static_cast<long>(storage.bytesAvailable()));
    }
    // Both sides are arbitrary-precision counts, since the file size can exceed any fixed-width
    // integer.
    if (bytes > *freeBytes) {
        return core::Fail(
            QStringLiteral("候補ファイル（%1 件、%2 バイト）を保存する空き容量がありません"
                           "（空き %3 バイト）。何も保存しませんでした。")
                .arg(DigitsText(graph.Sequences()), DigitsText(bytes), DigitsText(*freeBytes)));
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit(), which is what
    // makes the file appear whole or not at all.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return core::Fail(file.errorString());
    }
    file.write(QByteArray::fromStdString(Digits(graph.Sequences())) + "\r\n");
    long long lines = 0;
    bool cancelled = false;
    // Both passes share the lines counter, so keepGoing is asked every 4096 lines across the whole
    // file, not per section.
    auto pass = [&](bool captions) {
        return graph.Enumerate([&](const std::vector<int>& codes) {
            file.write(captions ? CandidateCaptionLine(codes, catalogue)
                                : CandidateCodeLine(codes));
            // An empty keepGoing is never called, so the write cannot be cancelled.
            if (++lines % 4096 == 0 && keepGoing && !keepGoing()) {
                cancelled = true;
                return false;
            }
            return true;
        });
    };
    // Codes first, then captions. Both passes walk the graph in the same depth-first order, so
    // caption line k describes the same sequence as code line k.
    pass(false);
    if (!cancelled) {
        file.write("\r\n");
        pass(true);
    }
    if (cancelled) {
        // Drops the temporary file; the target, if it existed, is left untouched.
        file.cancelWriting();
        return core::Fail(QStringLiteral("cancelled"));
    }
    // flush() before commit(): a write that fails while the buffer is emptied (a full disk)
    // must cancel, and commit() alone would rename the short file over the target.
    if (!file.flush() || !file.commit()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return core::Fail(error);
    }
    return {};
}

CandidateFileReader::CandidateFileReader(const QString& path, int n,
                                         const correction::RuleCatalogue& rules)
    : m_file(path), m_n(n), m_rules(rules) {}

FileResult CandidateFileReader::Open() {
    // Never waits on a FIFO.
    if (const auto opened = core::OpenRegularFile(m_file, m_file.fileName()); !opened) {
        return core::Fail(QStringLiteral("%1: %2").arg(m_file.fileName(), opened.error().text));
    }
    // The first line must be nothing but decimal digits after trimming; an empty line or one with
    // a sign or inner spaces is rejected.
    const QByteArray first = m_file.readLine().trimmed();
    m_line = 1;
    bool digits = !first.isEmpty();
    for (char c : first) {
        digits = digits && c >= '0' && c <= '9';
    }
    if (!digits) {
        return core::Fail(
            QStringLiteral("%1: 1 行目に候補の件数がありません。").arg(m_file.fileName()));
    }
    m_count = Count(first.toStdString(), 10);  // decimal even with leading zeros
    m_read = 0;
    return {};
}

bool CandidateFileReader::Next(std::vector<int>& codes) {
    // Stops after S sequences without reading the empty line or the caption section; Error() stays
    // empty, which tells a normal end from a fault.
    if (m_read >= m_count) {
        return false;
    }
    const QByteArray line = m_file.readLine();
    ++m_line;
    const QByteArray text = line.trimmed();
    // An empty line means end of file; empty text means a blank line before S sequences were read.
    // Both count as a cut-off file.
    if (line.isEmpty() || text.isEmpty()) {
        m_error = QStringLiteral("%1: 候補ファイルが途中で切れています（%2 件のうち %3 件）。")
                      .arg(m_file.fileName(), DigitsText(m_count), DigitsText(m_read));
        return false;
    }
    // A trailing comma produces an extra empty item, so such a line fails the count check.
    const QList<QByteArray> items = text.split(',');
    if (items.size() != m_n) {
        m_error = QStringLiteral("%1: %2 行目の和音の数が %3 ではありません。")
                      .arg(m_file.fileName())
                      .arg(m_line)
                      .arg(m_n);
        return false;
    }
    // Index 0 is unused, matching the 1-based layout of the graph's code lists.
    codes.assign(static_cast<size_t>(m_n) + 1, 0);
    for (int j = 0; j < m_n; ++j) {
        bool ok = false;
        const int code = items[j].trimmed().toInt(&ok);
        // Rejects both text that is not an integer and an integer code the rule catalogue does not
        // hold.
        if (!ok || !m_rules.At(code).present) {
            m_error = QStringLiteral("%1: %2 行目の和音コード %3 は和音定義にありません。")
                          .arg(m_file.fileName())
                          .arg(m_line)
                          .arg(QString::fromLatin1(items[j].trimmed()));
            return false;
        }
        codes[static_cast<size_t>(j) + 1] = code;
    }
    ++m_read;
    return true;
}

FileResult CandidateFileReader::Check(const QString& path, int n,
                                      const correction::RuleCatalogue& rules) {
    CandidateFileReader reader(path, n, rules);
    FileResult r = reader.Open();
    if (!r) {
        return r;
    }
    std::vector<int> codes;
    // Reads every sequence and stops at the end or at the first fault.
    while (reader.Next(codes)) {
    }
    // Next returns false both at the end and on a fault; only a non-empty Error() marks a fault.
    if (!reader.Error().isEmpty()) {
        return core::Fail(reader.Error());
    }
    return r;
}

}  // namespace quillane::solver
