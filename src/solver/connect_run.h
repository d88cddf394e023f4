// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/chord_catalogue.h"
#include "solver/big_count.h"
#include "solver/candidate_file.h"
#include "solver/search.h"

namespace quillane::solver {

// What a run of the connection stage reports to its caller while it works. Every function
// has a default that does nothing (or goes on), so the command line can leave them out.
class IConnectProgress {
public:
    virtual ~IConnectProgress() = default;
    // Polled often (between answers written and sequences searched); false cancels the run.
    virtual bool KeepGoing() { return true; }
    // Sequence l (1-based) of S is searched.
    virtual void SequenceStarted(const Count& l, const Count& s) {
        (void)l;
        (void)s;
    }
    // Percentage of the current answer file written.
    virtual void FileProgress(int percent) { (void)percent; }
    // Asked once, after the first sequence, when more remain; false ends the run there.
    virtual bool AskContinue(const Count& remaining) {
        (void)remaining;
        return true;
    }
};

struct ConnectOptions {
    QString folder;              // where the answer files go (must exist)
    QString stem;                // the exercise ID: files are stem0001.asn, stem0002.asn, ...
    std::optional<Count> limit;  // stop after this many answers
    bool checkFreeSpace = true;
    // Free bytes of the folder; unset reads it from the file system.
    std::optional<Count> freeBytes;
};

struct ConnectReport {
    enum class Status { Ok, Stopped, Cancelled, Refused, Failed };
    Status status = Status::Ok;
    QString error;       // why it was refused or failed
    Count sequences;     // S of the candidate file
    Count answers;       // answers written
    Count plannedBytes;  // size of everything the run was to write
    QStringList files;   // answer files written, in order
};

// Writes the first `count` chains of a sequence to an answer file; the file appears only when
// complete. Polls progress.KeepGoing() every 256 chains; when it says no, sets `cancelled`,
// writes nothing and returns false. Returns false with `error` set when the file cannot be
// written.
bool WriteAnswerFile(const QString& path, const ChainSearch& search, const Count& count,
                     IConnectProgress& progress, bool& cancelled, QString& error);

// Largest answer-file counter the four-digit names can hold.
inline constexpr int kMaxAnswerFiles = 9999;

// Chord sequences to connect, read twice (once to plan, once to write).
class ISequenceSource {
public:
    virtual ~ISequenceSource() = default;
    virtual Count Size() const = 0;
    // Starts again at the first sequence.
    virtual bool Rewind() = 0;
    // The next sequence's codes [1..N]; false at the end.
    virtual bool Next(std::vector<int>& codes) = 0;
};

// The sequences of a checked candidate file.
class CandidateFileSource : public ISequenceSource {
public:
    CandidateFileSource(const QString& path, int n, const correction::RuleCatalogue& rules);
    // Checks the whole file first; nothing is connected from a faulty file.
    FileResult Open();
    Count Size() const override { return m_size; }
    bool Rewind() override;
    bool Next(std::vector<int>& codes) override { return m_reader && m_reader->Next(codes); }

private:
    QString m_path;
    int m_n;
    const correction::RuleCatalogue& m_rules;
    Count m_size;
    std::unique_ptr<CandidateFileReader> m_reader;
};

// The sequences straight from the exercise, without a candidate file: only those with at
// least one answer, in file order (the others would write no file anyway). Size() is still
// the number of all sequences.
class GraphSequenceSource : public ISequenceSource {
public:
    explicit GraphSequenceSource(Solver& solver) : m_solver(solver) {}
    Count Size() const override { return m_solver.Sequences().Sequences(); }
    bool Rewind() override {
        m_cursor = std::make_unique<Solver::AnsweredCursor>(m_solver);
        return true;
    }
    bool Next(std::vector<int>& codes) override { return m_cursor->Next(codes); }

private:
    Solver& m_solver;
    std::unique_ptr<Solver::AnsweredCursor> m_cursor =
        std::make_unique<Solver::AnsweredCursor>(m_solver);
};

// The connection stage: for every sequence, searches its chains and writes them to the next
// answer file. Before writing anything it works out, from the exact counts, how many files
// and bytes the run will write, and refuses (writing nothing) when that is more files than
// the names can hold or more bytes than the folder has free. Each file is written whole or
// not at all; cancelling keeps the files already complete.
ConnectReport RunConnect(Solver& solver, ISequenceSource& sequences, const ConnectOptions& options,
                         IConnectProgress& progress);

}  // namespace quillane::solver
