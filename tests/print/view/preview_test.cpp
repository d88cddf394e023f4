// SPDX-License-Identifier: GPL-3.0-or-later
// The preview window offscreen, and the PDF export rendered back with pdftoppm.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

#include "document/harmony_file.h"
#include "print/view/pdf_export_worker.h"
#include "print/view/preview_window.h"
#include "render/page_renderer.h"
#include "render/score_glyphs.h"

namespace quillane::print::view {
namespace {

using render::KeyNameOfScore;
using render::kPrintResolution;
using render::kPrintScale;
using render::PageInput;
using render::RenderPrinterPages;
using render::WritePdf;

QApplication& App() {
    static int argc = 1;
    static char name[] = "print_view_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class NoDialogs : public document::IFileDialogs {
public:
    std::optional<QString> SaveFileName(const document::FileDialogRequest&) override { return {}; }
    std::optional<QString> OpenFileName(const document::FileDialogRequest&) override { return {}; }
};

class RecordingPrompter : public core::IPrompter {
public:
    Answer Show(const QString& text, Icon icon, Buttons, const QString& title) override {
        shown << text;
        titles << title;
        icons.push_back(icon);
        return Answer::Ok;
    }
    void Beep() override {}
    QStringList shown;
    QStringList titles;
    std::vector<Icon> icons;
};

// The start exercise st01 (4 measures of 2/2, C major) as the page sees it.
PageInput StartExercise() {
    App();
    PageInput input;
    const auto read = document::ReadHarmonyFile(QStringLiteral(QUILLANE_APP_DATA_DIR "/st01.hm"));
    EXPECT_TRUE(read.has_value()) << read.error().text.toStdString();
    if (!read) {
        return input;
    }
    input.collection = read->Elements;
    input.exercise = read->Exercise;
    input.keyNameLanguage = 2;
    input.keyName = KeyNameOfScore(input.exercise, 2);
    input.musicFamily = render::LoadMusicFont(QStringLiteral(QUILLANE_APP_DATA_DIR "/bravura.otf"));
    EXPECT_FALSE(input.musicFamily.isEmpty());
    return input;
}

bool Black(const QImage& image, int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFF) == 0;
}

// Pure black pixels in a rectangle.
int BlackIn(const QImage& image, QRect area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += Black(image, x, y) ? 1 : 0;
        }
    }
    return count;
}

struct PreviewRig {
    QApplication& app = App();
    document::DocumentState doc;
    RecordingPrompter prompter;
    NoDialogs dialogs;
    PreviewWindow window{doc, prompter, dialogs, QIcon()};
};

TEST(PreviewWindow, ShowsTheStartExerciseAsAPage) {
    const PageInput input = StartExercise();
    PreviewRig rig;
    rig.window.Open(input, PreviewWindow::Tag::Print);
    const QImage& picture = rig.window.Picture();
    const int width = rig.window.Viewport()->width();
    EXPECT_EQ(picture.size(), QSize(width, 250));  // one system of 8 slots
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("プレビュー"));
    EXPECT_EQ(rig.window.CommandButton()->text(), QStringLiteral("印刷(&P)"));

    // Staff lines from the margin to the right end, white between them.
    for (const int y : {70, 78, 86, 94, 102, 158, 166, 174, 182, 190}) {
        EXPECT_TRUE(Black(picture, 31, y)) << y;
        EXPECT_TRUE(Black(picture, width - 46, y)) << y;
        EXPECT_FALSE(Black(picture, width - 60, y + 4)) << y;
    }
    EXPECT_FALSE(Black(picture, 29, 70));  // left of the margin
    EXPECT_FALSE(Black(picture, width - 44, 70));
    EXPECT_GT(BlackIn(picture, QRect(30, 8, 60, 16)), 10);  // the title

    // Every note head of the exercise is drawn in its cell on its staff position.
    const PageLayout& layout = rig.window.Layout();
    const PageElements page = PlaceElements(layout, input.collection);
    ASSERT_FALSE(page.notes.empty());
    for (const PlacedElement& note : page.notes) {
        const int left = static_cast<int>(note.element->Left + note.dx);
        const int centre = static_cast<int>(note.element->CentreY() + note.dy);
        EXPECT_GT(BlackIn(picture, QRect(left + 7, centre - 3, 10, 2)), 0)
            << note.element->Caption.toStdString() << " at slot " << note.element->AbsTime;
    }
    EXPECT_FALSE(rig.window.VerticalBar()->isVisible());
    EXPECT_FALSE(rig.window.HorizontalBar()->isVisible());
}

TEST(PreviewWindow, ResizingReflowsTheSlotsAndShowsTheScrollBar) {
    PreviewRig rig;
    rig.window.Open(StartExercise(), PreviewWindow::Tag::Print);
    const double wideSlot = rig.window.Layout().slotWidth[0];
    rig.window.resize(500, 200);
    rig.window.Render();
    EXPECT_EQ(rig.window.Picture().width(), 500);
    EXPECT_LT(rig.window.Layout().slotWidth[0], wideSlot);
    QScrollBar* bar = rig.window.VerticalBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 250 - rig.window.Viewport()->height());
    bar->setValue(40);
    EXPECT_EQ(rig.window.Drawing()->y(), -40);
}

TEST(PreviewWindow, BitmapTagsShowTheConversionButtonAndTheTrimmedPage) {
    PreviewRig rig;
    rig.window.Open(StartExercise(), PreviewWindow::Tag::BmpT);
    EXPECT_EQ(rig.window.CommandButton()->text(), QStringLiteral("BMP変換(&B)"));
    EXPECT_TRUE(rig.window.CommandButton()->icon().isNull());
    const QImage& picture = rig.window.Picture();
    EXPECT_EQ(picture.width(), rig.window.Viewport()->width() - 41);
    EXPECT_EQ(BlackIn(picture, QRect(0, 0, picture.width(), 30)), 0);  // no title
    EXPECT_TRUE(Black(picture, 10, 70));
}

// A grey page read back from pdftoppm's PGM output.
struct GreyPage {
    int width = 0;
    int height = 0;
    QByteArray pixels;
    int At(int x, int y) const {
        return static_cast<unsigned char>(pixels[static_cast<qsizetype>(y) * width + x]);
    }
};

std::vector<GreyPage> RenderPdf(const QString& pdf, double dpi, const QString& prefix) {
    QProcess p;
    p.start(QStringLiteral(QUILLANE_PDFTOPPM), {QStringLiteral("-gray"), QStringLiteral("-r"),
                                                QString::number(dpi, 'f', 6), pdf, prefix});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<GreyPage> pages;
    QDir dir = QFileInfo(prefix).dir();
    for (const QString& name :
         dir.entryList({QFileInfo(prefix).fileName() + "*.pgm"}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // "P5\n<w> <h>\n255\n" then the pixels.
        const QList<QByteArray> head = bytes.left(40).split('\n');
        const QList<QByteArray> size = head[1].split(' ');
        GreyPage page;
        page.width = size[0].toInt();
        page.height = size[1].toInt();
        page.pixels = bytes.right(static_cast<qsizetype>(page.width) * page.height);
        pages.push_back(page);
    }
    return pages;
}

TEST(PdfExport, RenderedPageHasTheStaffLinesWhereTheLayoutPutsThem) {
    const PageInput input = StartExercise();
    const PageLayout layout =
        LayOutPage(input.exercise, kDefaultViewportWidth, PageVariant::Normal);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    ASSERT_TRUE(WritePdf(pdf, layout, input));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");

    // At 360 / 3.58 dots per inch one pixel is one pixel of the preview.
    const double dpi = kPrintResolution / kPrintScale;
    const std::vector<GreyPage> pages = RenderPdf(pdf, dpi, dir.filePath(QStringLiteral("p")));
    ASSERT_EQ(pages.size(), 1U);
    const GreyPage& page = pages[0];
    const double left = (page.width - layout.pictureWidth) / 2.0;
    const int x = static_cast<int>(left + 400);
    for (const PageLine& line : StaffLines(layout)) {
        const int y = static_cast<int>(line.y1);
        EXPECT_LT(page.At(x, y), 100) << "staff line at " << y;
        EXPECT_GT(page.At(x, y + 4), 200) << "between lines at " << y + 4;
    }
    // The staff starts at the left margin of the page picture.
    EXPECT_GT(page.At(static_cast<int>(left + 20), 70), 200);
    EXPECT_LT(page.At(static_cast<int>(left + 40), 70), 100);
}

// One staff line where a column of the page crosses it: its ink (the darkness of its rows
// added up, in rows of full black) and its darkest grey.
struct LineInk {
    double ink = 0;
    int darkest = 255;
};

// The lines crossing column x from the top of the page down to `bottom`; empty when a run of
// dark rows is too long for a staff line (a bar line or a glyph stands in the column).
std::vector<LineInk> LinesAt(const GreyPage& page, int x, int bottom) {
    std::vector<LineInk> lines;
    int run = 0;
    for (int y = 0; y < std::min(bottom, page.height); ++y) {
        const int grey = page.At(x, y);
        if (grey < 250) {
            if (run == 0) {
                lines.emplace_back();
            }
            ++run;
            lines.back().ink += (255 - grey) / 255.0;
            lines.back().darkest = std::min(lines.back().darkest, grey);
            if (run > 12) {
                return {};
            }
        } else {
            run = 0;
        }
    }
    return lines;
}

// The bass staff prints as dark and as wide as the treble staff, every line on whole pixels
// of the device (360 dots per inch), whether the page prints at 3.58 or is fitted to the
// paper: read back at the device's resolution (and at twice it) each line is a band of full
// black rows of one width. A viewer at a lower resolution rounds each band to its own
// pixels; there every line must still show in black.
TEST(PdfExport, BothStavesPrintTheirLinesEquallyDarkAtEveryScale) {
    PageInput input = StartExercise();
    input.collection.clear();  // staves only: every column between the bar lines is clean
    struct Case {
        int viewportWidth;  // 809 prints at 3.58, 1400 is fitted to the paper (about 2.1)
        double dpi;
    };
    for (const Case c : {Case{kDefaultViewportWidth, 360}, Case{kDefaultViewportWidth, 720},
                         Case{kDefaultViewportWidth, 150}, Case{1400, 360}, Case{1400, 150}}) {
        SCOPED_TRACE(testing::Message()
                     << "viewport " << c.viewportWidth << ", " << c.dpi << " dpi");
        const bool devicePixels = c.dpi >= kPrintResolution;
        const PageLayout layout = LayOutPage(input.exercise, c.viewportWidth, PageVariant::Normal);
        ASSERT_EQ(layout.Systems(), 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("staves.pdf"));
        ASSERT_TRUE(WritePdf(pdf, layout, input));
        const std::vector<GreyPage> pages =
            RenderPdf(pdf, c.dpi, dir.filePath(QStringLiteral("p")));
        ASSERT_EQ(pages.size(), 1U);
        const GreyPage& page = pages[0];

        // Columns across the middle of the page, clear of the bar lines.
        double trebleInk = 0;
        double bassInk = 0;
        int trebleDarkest = 0;
        int bassDarkest = 0;
        int columns = 0;
        for (int i = -20; i <= 20; ++i) {
            const int x = page.width / 2 + i * page.width / 100;
            const std::vector<LineInk> lines = LinesAt(page, x, page.height / 3);
            if (lines.empty()) {
                continue;
            }
            ASSERT_EQ(lines.size(), 10U) << "column " << x;
            ++columns;
            for (size_t k = 0; k < lines.size(); ++k) {
                if (devicePixels) {
                    // Every line of the page has the ink of the first one.
                    EXPECT_NEAR(lines[k].ink, lines[0].ink, 0.05)
                        << "line " << k << " in column " << x;
                }
                EXPECT_LT(lines[k].darkest, 8) << "line " << k << " in column " << x;
                (k < 5 ? trebleInk : bassInk) += lines[k].ink / 5;
                (k < 5 ? trebleDarkest : bassDarkest) += lines[k].darkest;
            }
        }
        ASSERT_GT(columns, 20);
        trebleInk /= columns;
        bassInk /= columns;
        std::printf(
            "viewport %d at %.0f dpi: treble ink %.2f rows, darkest grey %.1f; "
            "bass ink %.2f rows, darkest grey %.1f\n",
            c.viewportWidth, c.dpi, trebleInk, trebleDarkest / (5.0 * columns), bassInk,
            bassDarkest / (5.0 * columns));
        if (devicePixels) {
            EXPECT_NEAR(bassInk, trebleInk, 0.01);
            // As wide as one enlarged pixel of the page, rounded to whole device pixels (an
            // A4 page is 2976 of them across; a wider page is fitted to it).
            const double scale = std::min(kPrintScale, 2976.0 / layout.pictureWidth);
            EXPECT_NEAR(trebleInk, std::round(scale) * c.dpi / kPrintResolution, 0.05)
                << "scale " << scale;
        }
    }
}

TEST(PdfExport, LongScoresBreakBetweenSystemsOntoFurtherPages) {
    PageInput input = StartExercise();
    input.collection.clear();
    input.exercise.MeasureCount = 30;
    input.exercise.BeatsPerMeasure = 4;
    input.exercise.BeatUnit = 4;
    const PageLayout layout =
        LayOutPage(input.exercise, kDefaultViewportWidth, PageVariant::Normal);
    ASSERT_EQ(layout.Systems(), 8);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    ASSERT_TRUE(WritePdf(pdf, layout, input));
    const std::vector<GreyPage> pages = RenderPdf(pdf, 30, dir.filePath(QStringLiteral("p")));
    ASSERT_EQ(pages.size(), 2U);

    // Printing the same score is refused without drawing.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    RecordingPrompter prompter;
    EXPECT_FALSE(RenderPrinterPages(writer, layout, input, false, &prompter));
    EXPECT_EQ(prompter.shown,
              QStringList{QStringLiteral("現在この長さの楽譜印刷には対応しておりません。")});
    EXPECT_EQ(prompter.titles, QStringList{QStringLiteral("ご迷惑をおかけします。")});
    EXPECT_EQ(prompter.icons[0], core::IPrompter::Icon::Information);
}

TEST(PdfExport, TheExportThreadWritesThePagesWritePdfWrites) {
    App();
    PageInput input = StartExercise();
    input.exercise.MeasureCount = 30;
    input.exercise.BeatsPerMeasure = 4;
    input.exercise.BeatUnit = 4;
    const PageLayout layout =
        LayOutPage(input.exercise, kDefaultViewportWidth, PageVariant::Normal);
    QTemporaryDir dir;
    const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
    const QString threaded = dir.filePath(QStringLiteral("threaded.pdf"));
    ASSERT_TRUE(WritePdf(direct, layout, input));

    std::optional<QString> error;
    QThread* doneOn = nullptr;
    {
        PdfExportWorker worker;
        worker.Start(threaded, layout, input, [&](const core::Result<void, QString>& e) {
            error = e ? QString() : e.error();
            doneOn = QThread::currentThread();
        });
        const QDeadlineTimer deadline(30000);
        while (!error && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    ASSERT_TRUE(error.has_value()) << "the export never reported back";
    EXPECT_EQ(*error, QString());
    EXPECT_EQ(doneOn, QThread::currentThread());

    // Read back: both files render to the same pages, pixel for pixel.
    const std::vector<GreyPage> a = RenderPdf(direct, 40, dir.filePath(QStringLiteral("a")));
    const std::vector<GreyPage> b = RenderPdf(threaded, 40, dir.filePath(QStringLiteral("b")));
    ASSERT_EQ(a.size(), 2U);
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(b[i].pixels, a[i].pixels) << "page " << i + 1;
    }

    // A file that cannot be written is reported through `done` as well.
    std::optional<QString> refused;
    PdfExportWorker worker;
    worker.Start(
        dir.filePath(QStringLiteral("missing/folder/x.pdf")), layout, input,
        [&](const core::Result<void, QString>& e) { refused = e ? QString() : e.error(); });
    const QDeadlineTimer deadline(30000);
    while (!refused && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->isEmpty());
}

// Answers the save dialog with one path.
class OneFileDialogs : public document::IFileDialogs {
public:
    explicit OneFileDialogs(QString path) : m_path(std::move(path)) {}
    std::optional<QString> SaveFileName(const document::FileDialogRequest&) override {
        ++asked;
        return m_path;
    }
    std::optional<QString> OpenFileName(const document::FileDialogRequest&) override { return {}; }
    int asked = 0;

private:
    QString m_path;
};

TEST(PreviewWindow, TheBitmapIsPackedOffTheWindowsThreadAndWrittenAsTheFlowWritesIt) {
    const PageInput input = StartExercise();
    QTemporaryDir dir;
    for (const PreviewWindow::Tag tag : {PreviewWindow::Tag::Bmp, PreviewWindow::Tag::BmpT}) {
        const QString path = dir.filePath(tag == PreviewWindow::Tag::BmpT ? "t.bmp" : "n.bmp");
        document::DocumentState doc;
        RecordingPrompter prompter;
        OneFileDialogs dialogs(path);
        PreviewWindow window(doc, prompter, dialogs, QIcon());
        window.Open(input, tag);

        // What the export flow writes for the same picture, in one go.
        const QImage picture = window.Picture().convertToFormat(QImage::Format_RGB32);
        const PictureView view{picture.width(), picture.height(),
                               reinterpret_cast<const uint32_t*>(picture.constBits()),
                               static_cast<int>(picture.bytesPerLine() / 4)};
        class NoStrip : public IProgressStrip {
        public:
            void Show() override {}
            void SetText(const QString&) override {}
            void SetShare(double) override {}
            void Hide() override {}
        } strip;
        document::DocumentState doc2;
        OneFileDialogs dialogs2(dir.filePath(QStringLiteral("expected.bmp")));
        ASSERT_EQ(ExportBitmap(view, tag == PreviewWindow::Tag::BmpT, doc2, QString(), dialogs2,
                               prompter, strip),
                  ExportOutcome::Written);

        window.CommandButton()->click();
        // The dialog comes only once the packing thread has handed its rows back.
        const QDeadlineTimer deadline(30000);
        while (dialogs.asked == 0 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_EQ(dialogs.asked, 1);
        EXPECT_FALSE(window.PackingBitmap());
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join('\n').toStdString();
        QFile written(path);
        QFile expected(dir.filePath(QStringLiteral("expected.bmp")));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), expected.readAll());
        EXPECT_TRUE(window.ProgressStrip()->isHidden());
    }
}

}  // namespace
}  // namespace quillane::print::view
