// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/connect_run.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>

#include "solver/answer_file.h"

namespace quillane::solver {

CandidateFileSource::CandidateFileSource(const QString& path, int n,
                                         const correction::RuleCatalogue& rules)
    : m_path(path), m_n(n), m_rules(rules) {}

// Checks the whole file before any sequence is read, then opens a fresh reader so that the first
// Next starts at the first sequence. The size comes from that reader, so Size() holds a real value
// only after Open has succeeded.
FileResult CandidateFileSource::Open() {
    FileResult r = CandidateFileReader::Check(m_path, m_n, m_rules);
    if (!r) {
        return r;
    }
    if (!Rewind()) {
        return core::Fail(QStringLiteral("%1: 読み直せません。").arg(m_path));
    }
    m_size = m_reader->Sequences();
    return r;
}

// Makes a new reader instead of seeking back, so each pass (plan, then write) reads the file from
// its start. It returns whether the new reader opened.
bool CandidateFileSource::Rewind() {
    m_reader = std::make_unique<CandidateFileReader>(m_path, m_n, m_rules);
    return m_reader->Open().has_value();
}

namespace {

// Counter 7 with stem "ex" gives ex0007.asn in the folder; the four-digit padding is why
// RunConnect refuses more than kMaxAnswerFiles files.
QString FileName(const ConnectOptions& options, int counter) {
    return QDir(options.folder)
        .filePath(options.stem + QStringLiteral("%1.asn").arg(counter, 4, 10, QLatin1Char('0')));
}

// An answer file written under a temporary name beside its place and renamed when complete,
// so that a cancelled or failed file never appears. (A run writes thousands of files; unlike
// a save file, this one does not wait for the disk after each.)
class PartFile {
public:
    explicit PartFile(const QString& path) : m_path(path), m_file(path + QStringLiteral(".part")) {}
    // If a PartFile is still open when it is destroyed, for example after an early return before
    // Commit, it removes its work file, so no .part file is left behind.
    ~PartFile() {
        if (m_file.isOpen()) {
            CancelWriting();
        }
    }
    bool Open() { return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate); }
    // Writes all of `bytes`, or keeps the reason why not.
    bool Write(const QByteArray& bytes) {
        // errno is cleared first so that NoteFailure reads only a code set by this write, not one
        // left over from an earlier call.
        errno = 0;
        if (m_file.write(bytes) == bytes.size()) {
            return true;
        }
        NoteFailure();
        return false;
    }
    QString ErrorString() const { return m_reason.isEmpty() ? m_file.errorString() : m_reason; }
    void CancelWriting() {
        m_file.close();
        m_file.remove();
    }
    // The order matters: flush and close must both succeed before the rename, because close can
    // still report an error for buffered data. On each failure the reason is kept and the work
    // file removed, so any earlier file at the final path stays as it was.
    bool Commit() {
        errno = 0;
        if (!m_file.flush()) {
            NoteFailure();
            CancelWriting();
            return false;
        }
        m_file.close();
        if (m_file.error() != QFileDevice::NoError) {
            NoteFailure();
            m_file.remove();
            return false;
        }
        // rename(2) replaces an earlier file in one step: it is never removed before the new
        // one is in place.
        if (std::rename(QFile::encodeName(m_file.fileName()).constData(),
                        QFile::encodeName(m_path).constData()) != 0) {
            NoteFailure();
            m_file.remove();
            return false;
        }
        return true;
    }

private:
    // A write cut short by a full disk leaves QFile without a reason ("Unknown error"), and
    // removing the work file clears it: the system's own reason is taken from errno at once.
    void NoteFailure() {
        // errno is read before anything else can change it. Only the first reason is kept, so a
        // later failure or a remove cannot replace it.
        const int why = errno;
        if (m_reason.isEmpty()) {
            m_reason = why != 0 ? qt_error_string(why) : m_file.errorString();
        }
    }

    QString m_path;
    QFile m_file;
    QString m_reason;
};

}  // namespace

bool WriteAnswerFile(const QString& path, const ChainSearch& search, const Count& count,
                     IConnectProgress& progress, bool& cancelled, QString& error) {
    // Codes() is indexed from 1, so n is the number of chords.
    const size_t n = search.Codes().size() - 1;
    PartFile file(path);
    if (!file.Open()) {
        error = QStringLiteral("%1: %2").arg(path, file.ErrorString());
        return false;
    }
    // The text of every chord's voicing, "code,b,t,a,s", made once: a line is their join.
    std::vector<std::vector<QByteArray>> segments(n + 1);
    // For example, code 5 with voicing 48, 55, 64, 72 gives "5,48,55,64,72". Later chain[j] picks
    // the segment by voicing index.
    for (size_t j = 1; j <= n; ++j) {
        const auto& list = search.VoicingsAt(static_cast<int>(j));
        segments[j].reserve(list.size());
        for (const Voicing& v : list) {
            QByteArray text = QByteArray::number(search.Codes()[j]);
            for (int16_t note : v) {
                text += ',';
                text += QByteArray::number(note);
            }
            segments[j].push_back(text);
        }
    }
    // Chains beyond 2^64 never reach this point: no disk holds their file.
    const uint64_t total = count.fits_ulong_p() ? count.get_ui() : ~uint64_t{0};
    uint64_t written = 0;
    int lastPercent = -1;
    QByteArray buffer;
    buffer.reserve(1 << 20);
    // The header is the chain count followed by n, each ending in CRLF. PartialFileBytes counts
    // the same header.
    buffer += QByteArray::fromStdString(Digits(count)) + "\r\n" +
              QByteArray::number(static_cast<int>(n)) + "\r\n";
    bool failed = false;
    search.Enumerate([&](const std::vector<int>& chain) {
        for (size_t j = 1; j <= n; ++j) {
            if (j > 1) {
                buffer += ',';
            }
            buffer += segments[j][static_cast<size_t>(chain[j])];
        }
        buffer += "\r\n";
        ++written;
        // The buffer is written out just before it would pass 1 MiB, so it stays within its
        // reserved capacity and the file gets one write per megabyte or so.
        if (buffer.size() >= (1 << 20) - 4096) {
            failed = !file.Write(buffer);
            buffer.clear();
            if (failed) {
                return false;
            }
        }
        // Progress and cancelling are checked once every 4096 chains. For example, with 10000
        // chains the percentage is 40 after 4096 and 81 after 8192. It is reported only when it
        // changes.
        if (written % 4096 == 0) {
            const int percent = static_cast<int>(written * 100.0 / static_cast<double>(total));
            if (percent != lastPercent) {
                lastPercent = percent;
                progress.FileProgress(percent);
            }
            if (!progress.KeepGoing()) {
                cancelled = true;
                return false;
            }
        }
        // Stops the enumeration once count chains are written. This is how a run cut by its limit
        // writes only the first chains of a sequence.
        return written < total;
    });
    // The rest of the buffer is written only when the enumeration ended normally.
    if (!cancelled && !failed && !buffer.isEmpty()) {
        failed = !file.Write(buffer);
    }
    // A cancel leaves error empty. In both cases the work file is removed and nothing appears at
    // path.
    if (cancelled || failed) {
        if (failed) {
            error = QStringLiteral("%1: %2").arg(path, file.ErrorString());
        }
        file.CancelWriting();
        return false;
    }
    progress.FileProgress(100);
    if (!file.Commit()) {
        error = QStringLiteral("%1: %2").arg(path, file.ErrorString());
        return false;
    }
    return true;
}

namespace {

// Bytes of an answer file holding only the first `count` chains (a run cut by its limit).
Count PartialFileBytes(const ChainSearch& search, const Count& count, int n) {
    // Header bytes as WriteAnswerFile writes them: the digits of count, CRLF, the digits of n,
    // CRLF. Each of the first count chains is then measured by building its line, because
    // FileBytes covers all the chains of the search.
    Count bytes = static_cast<long>(Digits(count).size() + 2 + QByteArray::number(n).size() + 2);
    std::vector<const Voicing*> voicings(static_cast<size_t>(n) + 1, nullptr);
    Count seen = 0;
    search.Enumerate([&](const std::vector<int>& chain) {
        for (size_t j = 1; j < chain.size(); ++j) {
            voicings[j] = &search.VoicingsAt(static_cast<int>(j))[static_cast<size_t>(chain[j])];
        }
        bytes += static_cast<long>(AnswerLine(search.Codes(), voicings).size());
        ++seen;
        // Ends the enumeration after count chains.
        return seen < count;
    });
    return bytes;
}

}  // namespace

ConnectReport RunConnect(Solver& solver, ISequenceSource& sequences, const ConnectOptions& options,
                         IConnectProgress& progress) {
    ConnectReport report;
    report.sequences = sequences.Size();
    report.answers = 0;
    report.plannedBytes = 0;
    const int n = solver.N();

    // free stays 0 when the check is off; it is then never compared.
    Count free = 0;
    if (options.checkFreeSpace) {
        // An explicit freeBytes is used instead of the file system's figure. refresh makes
        // QStorageInfo read the volume again.
        if (options.freeBytes) {
            free = *options.freeBytes;
        } else {
            QStorageInfo storage(options.folder);
            storage.refresh();
            free = static_cast<long>(storage.bytesAvailable());
        }
    }
    // The plan stops as soon as the files would not fit, so that an exercise with more
    // answers than any disk holds is refused at once.
    auto refuseForSpace = [&](int files, bool complete) {
        report.status = ConnectReport::Status::Refused;
        report.error = QStringLiteral(
                           "解答ファイル %1 件（%2 バイト%3）を保存する空き容量がありません"
                           "（空き %4 バイト）。何も保存しませんでした。")
                           .arg(files)
                           .arg(DigitsText(report.plannedBytes),
                                complete ? QString() : QStringLiteral("以上"), DigitsText(free));
        return report;
    };

    // Plan: the files and bytes the run will write, from the exact counts.
    int files = 0;
    Count answers = 0;
    std::vector<int> codes;
    // Planning reads the whole source once before anything is written, so a refusal leaves the
    // folder unchanged.
    if (!sequences.Rewind()) {
        report.status = ConnectReport::Status::Failed;
        report.error = QStringLiteral("候補ファイルを読めません。");
        return report;
    }
    while (sequences.Next(codes)) {
        // Once the limit is reached no later sequence can add answers, so planning ends.
        if (options.limit && answers >= *options.limit) {
            break;
        }
        if (!progress.KeepGoing()) {
            report.status = ConnectReport::Status::Cancelled;
            return report;
        }
        const ChainSearch search(solver, codes);
        // Sequences without answers write no file and use no file number.
        if (search.Answers() == 0) {
            continue;
        }
        ++files;
        // This is checked as files are counted, so an exercise that needs more than
        // kMaxAnswerFiles files is refused without searching the remaining sequences.
        if (files > kMaxAnswerFiles) {
            report.status = ConnectReport::Status::Refused;
            report.error = QStringLiteral(
                               "解答ファイルが %1 件を超えます。ファイル名の番号は %1 までです。"
                               "何も保存しませんでした。")
                               .arg(kMaxAnswerFiles);
            return report;
        }
        Count take = search.Answers();
        // For example, with limit 100, 90 answers already planned and a sequence with 25 answers,
        // take is 10 and only the bytes of its first 10 chains are counted.
        if (options.limit && answers + take > *options.limit) {
            take = *options.limit - answers;
            report.plannedBytes += PartialFileBytes(search, take, n);
        } else {
            report.plannedBytes += search.FileBytes();
        }
        answers += take;
        // The total is compared after each file, so planning stops as soon as it passes the free
        // space.
        if (options.checkFreeSpace && report.plannedBytes > free) {
            return refuseForSpace(files, false);
        }
    }

    // Write.
    if (!sequences.Rewind()) {
        report.status = ConnectReport::Status::Failed;
        report.error = QStringLiteral("候補ファイルを読めません。");
        return report;
    }
    int counter = 0;
    Count l = 0;
    while (sequences.Next(codes)) {
        // Reaching the limit ends the run as Stopped rather than Ok, even though everything
        // planned was written.
        if (options.limit && report.answers >= *options.limit) {
            report.status = ConnectReport::Status::Stopped;
            break;
        }
        // l counts every sequence read, answered or not, while counter numbers only the files
        // written, so file names stay consecutive.
        ++l;
        progress.SequenceStarted(l, report.sequences);
        if (!progress.KeepGoing()) {
            report.status = ConnectReport::Status::Cancelled;
            return report;
        }
        const ChainSearch search(solver, codes);
        if (search.Answers() > 0) {
            Count take = search.Answers();
            if (options.limit && report.answers + take > *options.limit) {
                take = *options.limit - report.answers;
            }
            ++counter;
            const QString path = FileName(options, counter);
            bool cancelled = false;
            QString error;
            // On failure or cancel the run ends at once. The files already written stay in
            // report.files.
            if (!WriteAnswerFile(path, search, take, progress, cancelled, error)) {
                report.status =
                    cancelled ? ConnectReport::Status::Cancelled : ConnectReport::Status::Failed;
                report.error = error;
                return report;
            }
            report.files << path;
            report.answers += take;
        }
        // Asked once, after the first sequence, whether or not that sequence wrote a file.
        // Declining keeps what was written and ends the run as Stopped.
        if (l == 1 && report.sequences > 1 && !progress.AskContinue(report.sequences - 1)) {
            report.status = ConnectReport::Status::Stopped;
            return report;
        }
    }
    return report;
}

}  // namespace quillane::solver
