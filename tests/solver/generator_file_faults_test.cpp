// Faults of the file system met by the answer generator's files: a candidate file that cannot
// be written completely leaves the earlier one as it was and no partial file; a folder or a
// FIFO under the name of a candidate or answer file is refused at once, never waited on.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "../fault_injection.h"
#include "exercise_builder.h"
#include "solver/answer_file.h"
#include "solver/candidate_file.h"

namespace quillane::solver::testing {
namespace {

namespace ct = correction::testing;
using quillane::testing::FileBytes;
using quillane::testing::FolderEntries;

constexpr int A2 = 45, C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55;

TEST(GeneratorFileFaults, FailedCandidateFileKeepsTheEarlierOne) {
    QTemporaryDir dir;
    ExerciseSpec spec = Given({C3, A2, D3, G3, E3, F3, G3, C3});
    spec.vocabulary = 26;
    const SequenceGraph graph(ct::Rules(), Exercise(spec));
    const QString path = dir.filePath(QStringLiteral("b01.asc"));
    ASSERT_TRUE(WriteCandidateFile(path, graph, ct::Catalogue()).ok);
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
        EXPECT_FALSE(written.ok);
        EXPECT_FALSE(written.error.isEmpty());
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
        QElapsedTimer clock;
        clock.start();
        const AnswerFileResult answers = ReadAnswerFile(path);
        EXPECT_FALSE(answers.ok);
        EXPECT_TRUE(answers.error.startsWith(path));
        CandidateFileReader reader(path, 5, ct::Rules());
        const FileResult opened = reader.Open();
        EXPECT_FALSE(opened.ok);
        EXPECT_TRUE(opened.error.startsWith(path));
        EXPECT_LT(clock.elapsed(), 5000);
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
        ASSERT_TRUE(reader.Open().ok);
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
