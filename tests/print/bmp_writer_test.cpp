// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap export: packing, trimming and the file, against golden files written by a
// separate writer (tests/data/print/make_golden.py) from the same pictures.
#include "print/bmp_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "print/export_flow.h"

namespace quillane::print {
namespace {

// ARGB values with full alpha; only kBlack is pure black, while red and grey test the difference
// between packing and trimming.
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFFF0000, kGrey = 0xFF808080;

// Pixels are row-major with rows back to back, width values each, all white at the start.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kWhite) {}
    void Set(int x, int y, uint32_t argb) { pixels[static_cast<size_t>(y) * width + x] = argb; }
    PictureView View() const { return {width, height, pixels.data(), width}; }
};

// Three rows: row 0 white; row 1 black at both ends and red at x = 7; row 2 black except every
// third pixel. At width 801 the last pixel falls into a partly used byte, which tests the bit
// order and the padding.
Picture Stripes(int width) {
    Picture p(width, 3);
    p.Set(0, 1, kBlack);
    p.Set(7, 1, kRed);
    p.Set(width - 1, 1, kBlack);
    for (int x = 0; x < width; ++x) {
        p.Set(x, 2, x % 3 == 0 ? kWhite : kBlack);
    }
    return p;
}

Picture Margins() {
    Picture p(40, 10);
    p.Set(5, 3, kBlack);
    p.Set(39, 6, kBlack);
    p.Set(10, 8, kRed);  // coloured: packed as black, but no margin
    p.Set(0, 1, kGrey);
    return p;
}

QByteArray Golden(const char* name) {
    QFile file(QStringLiteral(QUILLANE_TEST_DATA_DIR "/print/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// One bit per pixel, with each row padded to a multiple of 4 bytes: 33 pixels need 5 bytes, padded
// to 8; 801 need 101, padded to 104; 809 need 102, also 104.
TEST(BmpWriter, RowSizeRoundsUpToWholeWords) {
    const struct {
        int width, bytes;
    } cases[] = {{1, 4}, {32, 4}, {33, 8}, {800, 100}, {801, 104}, {809, 104}};
    for (const auto& c : cases) {
        EXPECT_EQ(BmpRowSize(c.width), c.bytes) << c.width;
    }
}

TEST(BmpWriter, NormalBitmapsMatchTheGoldenFilesByteForByte) {
    for (const int width : {800, 801}) {
        const Picture p = Stripes(width);
        const PictureView view = p.View();
        // The range runs from bottom = height - 1 to top = 0, which is every row of the picture.
        const QByteArray packed = PackRows(view, {p.height - 1, 0});
        EXPECT_EQ(packed.size(), BmpRowSize(width) * 3);
        const QByteArray file = BmpFile(width, 3, packed);
        const QByteArray golden = Golden(width == 800 ? "stripes800.bmp" : "stripes801.bmp");
        // The 62 header bytes are the 14-byte file header, the 40-byte info header and a palette
        // of two 4-byte colours, followed by the packed rows.
        EXPECT_EQ(file.size(), 62 + BmpRowSize(width) * 3);
        // Hex strings are compared so that a mismatch shows the differing bytes in readable form.
        EXPECT_EQ(file.toHex().toStdString(), golden.toHex().toStdString()) << width;
    }
}

// Only pure black sets the margins: the black pixels on rows 3 and 6 bound the kept range, while
// the grey pixel on row 1 and the red one on row 8 lie outside it.
TEST(BmpWriter, TrimKeepsTheRowsBetweenPureBlackPixels) {
    const Picture p = Margins();
    std::vector<double> shares;
    // The callback gets the share of rows scanned, once per row.
    const RowRange rows = FindTrimRows(p.View(), [&](double s) { shares.push_back(s); });
    EXPECT_EQ(rows.bottom, 6);
    EXPECT_EQ(rows.top, 3);
    // One step per row, from the bottom (empty bar) to the top (full bar).
    ASSERT_EQ(shares.size(), 10U);
    EXPECT_DOUBLE_EQ(shares.front(), 0.0);
    EXPECT_DOUBLE_EQ(shares.back(), 1.0);
    // Count of the range 3..6 is 4 rows, so the file is 40 pixels wide and 4 rows high.
    const QByteArray file = BmpFile(40, rows.Count(), PackRows(p.View(), rows));
    EXPECT_EQ(file.toHex().toStdString(), Golden("margins_trim.bmp").toHex().toStdString());
}

// With no pure black pixel, trimming keeps the whole range from the last row (4) to the first (0).
TEST(BmpWriter, PictureWithoutBlackKeepsAllItsRows) {
    Picture p(16, 5);
    p.Set(3, 2, kRed);
    const RowRange rows = FindTrimRows(p.View());
    EXPECT_EQ(rows.bottom, 4);
    EXPECT_EQ(rows.top, 0);
}

// Only the folder and the last extension are removed ("a1.b.hm" becomes "a1.b"); without a file
// path the classification code is used, and "score" when that is empty too.
TEST(BmpWriter, ProposedNameComesFromTheFileOrTheClassificationCode) {
    EXPECT_EQ(ProposedExportName(QStringLiteral("/home/u/ex/a1.b.hm"), QStringLiteral("x")),
              QStringLiteral("a1.b"));
    EXPECT_EQ(ProposedExportName(QStringLiteral("/home/u/ex/noext"), QStringLiteral("x")),
              QStringLiteral("noext"));
    EXPECT_EQ(ProposedExportName(QString(), QStringLiteral("st03")), QStringLiteral("st03"));
    EXPECT_EQ(ProposedExportName(QString(), QString()), QStringLiteral("score"));
}

// The 5000 old bytes must not survive past the 7 new ones.
TEST(BmpWriter, WritingOverALongerFileShortensIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.bmp"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    old.close();
    EXPECT_TRUE(WriteFileReplacing(path, QByteArray("BMshort")));
    QFile now(path);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_EQ(now.readAll(), QByteArray("BMshort"));
}

// --- the export flow with scripted dialogs -----------------------------------------------

class FakeDialogs : public document::IFileDialogs {
public:
    // Records each request and returns the scripted answer; an empty answer acts as a cancelled
    // dialog.
    std::optional<QString> SaveFileName(const document::FileDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    std::optional<QString> OpenFileName(const document::FileDialogRequest&) override { return {}; }
    std::optional<QString> answer;
    std::vector<document::FileDialogRequest> requests;
};

class FakePrompter : public core::IPrompter {
public:
    Answer Show(const QString& text, Icon, Buttons, const QString&) override {
        shown << text;
        return Answer::Ok;
    }
    void Beep() override {}
    QStringList shown;
};

class FakeProgress : public IProgressStrip {
public:
    void Show() override { visible = true; }
    void SetText(const QString& text) override { texts << text; }
    // Counts progress steps without keeping their values.
    void SetShare(double) override { ++steps; }
    void Hide() override { visible = false; }
    bool visible = false;
    QStringList texts;
    int steps = 0;
};

struct ExportRig {
    document::DocumentState doc;
    FakeDialogs dialogs;
    FakePrompter prompter;
    FakeProgress progress;
    QString written;
    // The written path is handed back through the last argument.
    ExportOutcome Run(const Picture& p, bool trimmed) {
        return ExportBitmap(p.View(), trimmed, doc, QStringLiteral("st02"), dialogs, prompter,
                            progress, &written);
    }
};

// The dialog is offered the stored LastSaveFolder as it stands, and after a successful write
// LastSaveFolder holds the full chosen path. Progress shows the margin scan, then the conversion,
// then an empty text before hiding.
TEST(BitmapExport, WritesTheTrimmedFileAndRemembersTheFolder) {
    QTemporaryDir dir;
    ExportRig rig;
    rig.doc.CurrentFilePath = QStringLiteral("/data/exercises/k12.hm");
    rig.doc.LastSaveFolder = dir.path() + QStringLiteral("/earlier.hm");
    rig.dialogs.answer = dir.filePath(QStringLiteral("out.bmp"));
    EXPECT_EQ(rig.Run(Margins(), true), ExportOutcome::Written);
    ASSERT_EQ(rig.dialogs.requests.size(), 1U);
    EXPECT_EQ(rig.dialogs.requests[0].FileName, QStringLiteral("k12"));
    EXPECT_EQ(rig.dialogs.requests[0].Folder, dir.path() + QStringLiteral("/earlier.hm"));
    EXPECT_EQ(rig.dialogs.requests[0].Filter, kBitmapFilter);
    EXPECT_EQ(rig.doc.LastSaveFolder, *rig.dialogs.answer);
    EXPECT_EQ(rig.progress.texts, (QStringList{QStringLiteral("上下マージン検査中"),
                                               QStringLiteral("BMP変換中"), QString()}));
    EXPECT_FALSE(rig.progress.visible);
    EXPECT_TRUE(rig.prompter.shown.isEmpty());
    QFile file(rig.written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Golden("margins_trim.bmp"));
}

// Without a current file the name comes from the classification code; an untrimmed export skips
// the margin-scan text.
TEST(BitmapExport, CancelledDialogWritesNothingAndSaysNothing) {
    ExportRig rig;
    rig.doc.LastSaveFolder = QStringLiteral("/kept");
    EXPECT_EQ(rig.Run(Stripes(800), false), ExportOutcome::Cancelled);
    EXPECT_EQ(rig.dialogs.requests[0].FileName, QStringLiteral("st02"));
    EXPECT_EQ(rig.doc.LastSaveFolder, QStringLiteral("/kept"));
    EXPECT_TRUE(rig.prompter.shown.isEmpty());
    EXPECT_EQ(rig.progress.texts, (QStringList{QStringLiteral("BMP変換中"), QString()}));
}

// Missing folders are not created: the export fails, reports once and leaves no file.
TEST(BitmapExport, UnwritableFolderShowsTheFailure) {
    QTemporaryDir dir;
    ExportRig rig;
    rig.dialogs.answer = dir.filePath(QStringLiteral("missing/folder/out.bmp"));
    EXPECT_EQ(rig.Run(Stripes(801), false), ExportOutcome::Failed);
    ASSERT_EQ(rig.prompter.shown.size(), 1);
    EXPECT_FALSE(rig.prompter.shown[0].isEmpty());
    EXPECT_FALSE(QFile::exists(*rig.dialogs.answer));
}

}  // namespace
}  // namespace quillane::print
