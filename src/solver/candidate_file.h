// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/chord_catalogue.h"
#include "core/result.h"
#include "correction/rule_chords.h"
#include "solver/big_count.h"
#include "solver/candidates.h"

namespace quillane::solver {

// The candidate file (".asc"): the number S of sequences, one line of N comma-separated chord
// codes per sequence, an empty line, then the same sequences as quoted captions; CR LF line
// ends, code page 932.

// One line of codes, with its CR LF.
QByteArray CandidateCodeLine(const std::vector<int>& codes);
// One line of quoted captions, with its CR LF.
QByteArray CandidateCaptionLine(const std::vector<int>& codes,
                                const core::ChordCatalogue& catalogue);

// The outcome of writing or opening a candidate file: nothing, or why it failed.
using FileResult = core::Result<void, QString>;

// The exact size in bytes of the candidate file of a graph, from the number of sequences
// through every candidate.
Count CandidateFileBytes(const SequenceGraph& graph, const core::ChordCatalogue& catalogue);

// Writes every sequence of the graph to `path`, streaming (two passes over the sequences).
// The file appears complete or not at all. Refuses, writing nothing, when the file would be
// larger than the free space of its folder (`freeBytes` when given, else the file system's
// figure). `keepGoing` is asked after every 4096 lines; returning false cancels, and nothing
// is written.
FileResult WriteCandidateFile(const QString& path, const SequenceGraph& graph,
                              const core::ChordCatalogue& catalogue,
                              const std::function<bool()>& keepGoing = {},
                              std::optional<Count> freeBytes = {});

// Reads a candidate file line by line. Open() reads the count; Next() the next sequence.
class CandidateFileReader {
public:
    // n: the exercise's chord count; every line must hold exactly n codes of the catalogue.
    CandidateFileReader(const QString& path, int n, const correction::RuleCatalogue& rules);
    FileResult Open();
    const Count& Sequences() const { return m_count; }
    // Reads the next sequence into codes [1..N]. False at the end of the sequences (S read)
    // or on a fault (error() then says what).
    bool Next(std::vector<int>& codes);
    const QString& Error() const { return m_error; }

    // Reads the whole file once to check it: the count, S lines of N known codes.
    static FileResult Check(const QString& path, int n, const correction::RuleCatalogue& rules);

private:
    QFile m_file;
    int m_n;
    const correction::RuleCatalogue& m_rules;
    Count m_count;
    Count m_read;
    QString m_error;
    int m_line = 0;
};

}  // namespace quillane::solver
