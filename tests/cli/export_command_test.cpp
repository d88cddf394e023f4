// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "musicxml_schema.h"

namespace {

const QString kFixtures = QStringLiteral(QUILLANE_TEST_DATA_DIR "/cli/");

// The tool runs with "export" put in front of the arguments. After 30 seconds it is killed and -1
// is returned, so no status code can be mistaken for a timeout.
int RunExport(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QUILLANE_CLI), QStringList{QStringLiteral("export")} + args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        return -1;
    }
    return p.exitCode();
}

// Returns at most size bytes from the start of the file, or an empty array when it cannot be
// opened.
QByteArray Head(const QString& path, int size) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(size) : QByteArray();
}

TEST(CliExport, WritesTheFormatOfTheExtension) {
    QTemporaryDir dir;
    const QString answer = kFixtures + QStringLiteral("a_minor_faults.hm");
    const QString xml = dir.filePath(QStringLiteral("answer.musicxml"));
    const QString mid = dir.filePath(QStringLiteral("answer.mid"));
    EXPECT_EQ(RunExport({answer, QStringLiteral("-o"), xml}), 0);
    EXPECT_TRUE(Head(xml, 400).contains("<score-partwise version=\"4.0\">"));
    // An empty string means the schema check found no faults.
    EXPECT_EQ(quillane::testing::MusicXmlSchemaFaultsOfFile(xml), "");
    EXPECT_EQ(RunExport({answer, QStringLiteral("-o"), mid}), 0);
    // Only the fixed 14-byte file header is compared, not the tracks that follow.
    EXPECT_EQ(Head(mid, 14), QByteArray("MThd\0\0\0\6\0\1\0\5\1\xE0", 14));
}

// Exit statuses are 2 for bad usage, 3 for a file the loader refuses, and 1 for an output that
// cannot be written.
TEST(CliExport, RefusesWhatItCannotWrite) {
    QTemporaryDir dir;
    const QString answer = kFixtures + QStringLiteral("correct.hm");
    // Unknown extension, missing arguments: bad usage.
    EXPECT_EQ(RunExport({answer, QStringLiteral("-o"), dir.filePath(QStringLiteral("a.txt"))}), 2);
    EXPECT_EQ(RunExport({answer}), 2);
    EXPECT_EQ(RunExport({QStringLiteral("-o"), dir.filePath(QStringLiteral("a.mid"))}), 2);
    // A file the loader refuses, and a folder that does not exist.
    EXPECT_EQ(RunExport({kFixtures + QStringLiteral("not_a_harmony_file.hm"), QStringLiteral("-o"),
                         dir.filePath(QStringLiteral("a.mid"))}),
              3);
    // A refused load must leave no output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.mid"))));
    EXPECT_EQ(RunExport({answer, QStringLiteral("-o"), dir.filePath(QStringLiteral("no/a.mid"))}),
              1);
}

}  // namespace
