// SPDX-License-Identifier: GPL-3.0-or-later
// Faults of the file system met by the answer generator's files: a candidate file that cannot
// be written completely leaves the earlier one as it was and no partial file; a folder or a
// FIFO under the name of a candidate or answer file is refused at once, never waited on; a
// connection run that meets a full disk or an unwritable folder says so, reports only complete
// files and leaves the earlier answer files as they were.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <optional>

#include "../fault_injection.h"
#include "exercise_builder.h"
#include "solver/answer_file.h"
#include "solver/candidate_file.h"
#include "solver/connect_run.h"

namespace quillane::solver::testing {
namespace {

namespace ct = correction::testing;
using quillane::testing::FileBytes;
using quillane::testing::FolderEntries;

constexpr int A2 = 45, C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55;

TEST(GeneratorFileFaults, FailedCandidateFileKeepsTheEarlierOne) {
    QTemporaryDir dir;
    ExerciseOutline outline = Given({C3, A2, D3, G3, E3, F3, G3, C3});
    outline.vocabulary = 26;
    const SequenceGraph graph(ct::Rules(), Exercise(outline));
    const QString path = dir.filePath(QStringLiteral("b01.asc"));
    ASSERT_TRUE(WriteCandidateFile(path, graph, ct::Catalogue()).has_value());
    const QByteArray kept = FileBytes(path);
    ASSERT_GT(kept.size(), 1024);
    const QStringList entries = FolderEntries(dir.path());
    const Count plenty("1000000000000");  // the free-space check passes; the disk then fills

    for (const bool diskFull : {true, false}) {
        SCOPED_TRACE(diskFull ? "disk full" : "unwritable folder");
        FileResult written;
        if (diskFull) {
            quillane::testing::FileSizeLimit full(512);
            ASSERT_TRUE(full.Ok());
            written = WriteCandidateFile(path, graph, ct::Catalogue(), {}, plenty);
        } else {
            ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            {
                quillane::testing::WithoutFileOverride asUser;
                ASSERT_TRUE(asUser.Ok());
                written = WriteCandidateFile(path, graph, ct::Catalogue(), {}, plenty);
            }
            QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        EXPECT_FALSE(written.has_value());
        if (!written) {
            EXPECT_FALSE(written.error().isEmpty());
        }
        EXPECT_EQ(FileBytes(path), kept);
        EXPECT_EQ(FolderEntries(dir.path()), entries);
    }
}

TEST(GeneratorFileFaults, FolderOrFifoIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(quillane::testing::MakeFifo(fifo));
    for (const QString& path : {folder, fifo}) {
        SCOPED_TRACE(path.toStdString());
        // A wait on the FIFO would hang here until the test's timeout.
        const auto answers = ReadAnswerFile(path);
        ASSERT_FALSE(answers);
        EXPECT_TRUE(answers.error().startsWith(path));
        CandidateFileReader reader(path, 5, ct::Rules());
        const FileResult opened = reader.Open();
        ASSERT_FALSE(opened.has_value());
        EXPECT_TRUE(opened.error().startsWith(path));
    }
}

ConnectReport Connect(Solver& solver, ISequenceSource& source, const QString& folder,
                      std::optional<Count> limit = std::nullopt) {
    ConnectOptions options;
    options.folder = folder;
    options.stem = QStringLiteral("B01");
    options.limit = limit;
    IConnectProgress goOn;
    return RunConnect(solver, source, options, goOn);
}

TEST(GeneratorFileFaults, FailedConnectionReportsOnlyCompleteFiles) {
    QTemporaryDir dir;
    ExerciseOutline outline = Given({C3, A2, F3, G3, C3});  // three sequences, each with answers
    outline.vocabulary = 9;
    Solver solver(ct::Rules(), Exercise(outline));
    const QString asc = dir.filePath(QStringLiteral("cands.asc"));
    ASSERT_TRUE(WriteCandidateFile(asc, solver.Sequences(), ct::Catalogue()).has_value());
    CandidateFileSource source(asc, solver.N(), ct::Rules());
    ASSERT_TRUE(source.Open().has_value());

    // The complete files of an undisturbed run, by name.
    const QString whole = dir.filePath(QStringLiteral("whole"));
    ASSERT_TRUE(QDir().mkpath(whole));
    ASSERT_EQ(Connect(solver, source, whole).status, ConnectReport::Status::Ok);
    const QStringList names = FolderEntries(whole);
    ASSERT_EQ(names.size(), 3);
    std::map<QString, QByteArray> complete;
    for (const QString& name : names) {
        complete[name] = FileBytes(QDir(whole).filePath(name));
    }
    // A limit of the first file's size lets it through and stops a larger one after it.
    const auto first = static_cast<rlim_t>(complete[names[0]].size());
    ASSERT_TRUE(complete[names[1]].size() > complete[names[0]].size() ||
                complete[names[2]].size() > complete[names[0]].size());

    enum class Fault { DiskFull, UnwritableFolder };
    const struct {
        const char* name;
        Fault fault;
        rlim_t bytes;
        const char* reason;
    } cases[] = {
        {"disk full at the first file", Fault::DiskFull, 64, "File too large"},
        {"disk full at a later file", Fault::DiskFull, first, "File too large"},
        {"unwritable folder", Fault::UnwritableFolder, 0, "Permission denied"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder holds the first file of an earlier run cut after one answer.
        const QString out = dir.filePath(QStringLiteral("out%1").arg(++round));
        ASSERT_TRUE(QDir().mkpath(out));
        ASSERT_EQ(Connect(solver, source, out, Count(1)).files.size(), 1);
        const QStringList earlierNames = FolderEntries(out);
        std::map<QString, QByteArray> earlier;
        for (const QString& name : earlierNames) {
            earlier[name] = FileBytes(QDir(out).filePath(name));
            ASSERT_NE(earlier[name], complete[name]);
        }

        ConnectReport r;
        if (c.fault == Fault::DiskFull) {
            quillane::testing::FileSizeLimit full(c.bytes);
            ASSERT_TRUE(full.Ok());
            r = Connect(solver, source, out);
        } else {
            ASSERT_TRUE(QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner));
            {
                quillane::testing::WithoutFileOverride asUser;
                ASSERT_TRUE(asUser.Ok());
                r = Connect(solver, source, out);
            }
            QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }

        EXPECT_EQ(r.status, ConnectReport::Status::Failed);
        ASSERT_LT(r.files.size(), names.size());
        // The message names the file that failed and why.
        const QString failed = QDir(out).filePath(names[static_cast<int>(r.files.size())]);
        EXPECT_TRUE(r.error.startsWith(failed)) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << r.error.toStdString();
        // Reported files are whole; every other name keeps its earlier bytes or stays absent.
        QStringList expected = earlierNames;
        for (const QString& path : r.files) {
            const QString name = QFileInfo(path).fileName();
            EXPECT_EQ(FileBytes(path), complete[name]) << name.toStdString();
            if (!expected.contains(name)) {
                expected << name;
            }
        }
        expected.sort();
        EXPECT_EQ(FolderEntries(out), expected);  // no .part, no partial file
        for (const QString& name : earlierNames) {
            if (!r.files.contains(QDir(out).filePath(name))) {
                EXPECT_EQ(FileBytes(QDir(out).filePath(name)), earlier[name]);
            }
        }
        if (c.fault == Fault::DiskFull && c.bytes == first) {
            EXPECT_FALSE(r.files.isEmpty());
        } else {
            EXPECT_TRUE(r.files.isEmpty());
        }
    }
}

// The count of sequences is decimal whatever its leading zeros: "010" is ten sequences, and
// "09" is nine (read as octal it was eight, or an exception that ended the program).
TEST(GeneratorFileFaults, SequenceCountIsDecimal) {
    QTemporaryDir dir;
    for (const int count : {10, 9}) {
        const QString path = dir.filePath(QStringLiteral("c.asc"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("0" + QByteArray::number(count) + "\r\n");
        for (int i = 0; i < count; ++i) {
            file.write("1,5,1\r\n");
        }
        file.close();
        CandidateFileReader reader(path, 3, ct::Rules());
        ASSERT_TRUE(reader.Open().has_value());
        std::vector<int> codes;
        int read = 0;
        while (reader.Next(codes)) {
            ++read;
        }
        EXPECT_TRUE(reader.Error().isEmpty()) << reader.Error().toStdString();
        EXPECT_EQ(read, count);
    }
}

}  // namespace
}  // namespace quillane::solver::testing
