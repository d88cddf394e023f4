// SPDX-License-Identifier: GPL-3.0-or-later
// quillane-cli export: the page of a start exercise as PDF and bitmaps, and its refusals.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

const QString kStart = QStringLiteral(QUILLANE_APP_DATA_DIR "/st01.hm");

int RunExport(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QUILLANE_CLI), QStringList{QStringLiteral("export")} + args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        return -1;
    }
    return p.exitCode();
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

uint32_t U32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<uint32_t>(bytes.constData() + offset);
}

TEST(CliExport, WritesThePageAsPdfAndBothBitmaps) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("st01.pdf"));
    const QString bmp = dir.filePath(QStringLiteral("st01.BMP"));
    const QString trimmed = dir.filePath(QStringLiteral("st01t.bmp"));
    ASSERT_EQ(RunExport({kStart, QStringLiteral("-o"), pdf}), 0);
    ASSERT_EQ(RunExport({kStart, QStringLiteral("-o"), bmp}), 0);
    ASSERT_EQ(RunExport({kStart, QStringLiteral("--trim"), QStringLiteral("-o"), trimmed}), 0);

    EXPECT_TRUE(Read(pdf).startsWith("%PDF-"));
    // The preview at its opening size: 809 px wide, one system (250 px), rows of 104 bytes.
    const QByteArray normal = Read(bmp);
    ASSERT_GE(normal.size(), 62);
    EXPECT_TRUE(normal.startsWith("BM"));
    EXPECT_EQ(U32(normal, 18), 809U);
    EXPECT_EQ(U32(normal, 22), 250U);
    EXPECT_EQ(normal.size(), 62 + 104 * 250);
    // The trimmed page: narrow margins, cut to the music's black rows.
    const QByteArray cut = Read(trimmed);
    ASSERT_GE(cut.size(), 62);
    EXPECT_EQ(U32(cut, 18), 809U - 41);
    EXPECT_LT(U32(cut, 22), 250U);
    EXPECT_GT(U32(cut, 22), 120U);  // at least from the top staff line to the bottom one
    EXPECT_EQ(static_cast<uint32_t>(cut.size()), 62 + 96 * U32(cut, 22));
}

TEST(CliExport, RefusesUnknownFormatsBadArgumentsAndBadFiles) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("page.png"));
    EXPECT_EQ(RunExport({kStart, QStringLiteral("-o"), out}), 2);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(RunExport({kStart, QStringLiteral("--trim"), QStringLiteral("-o"),
                         dir.filePath(QStringLiteral("a.pdf"))}),
              2);
    EXPECT_EQ(RunExport({kStart}), 2);
    EXPECT_EQ(RunExport({dir.filePath(QStringLiteral("missing.hm")), QStringLiteral("-o"),
                         dir.filePath(QStringLiteral("a.bmp"))}),
              3);
    EXPECT_EQ(RunExport({kStart, QStringLiteral("-o"),
                         dir.filePath(QStringLiteral("no/such/folder/a.bmp"))}),
              1);
}

}  // namespace
