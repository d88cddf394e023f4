// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/page_renderer.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "core/pitch.h"
#include "score/staff_layout.h"
#include "print/bmp_writer.h"
#include "print/handout_layout.h"
#include "render/score_glyphs.h"

namespace quillane::render {

// The page geometry comes from the print layout.
using namespace print;

namespace {

using document::Element;

// The status bar's font, used for the title and the key name.
QFont TextFont(bool smooth) {
    // Uses the same family list as the handout, at 12 pixels.
    QFont font(QStringList{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")});
    font.setPixelSize(12);
    // For the bitmap the text is drawn without anti-aliasing, so its pixels stay pure black and
    // white.
    if (!smooth) {
        font.setStyleStrategy(QFont::NoAntialias);
    }
    return font;
}

// The chord boxes' font, as the score canvas draws their captions.
QFont ChordFont(const Element& box, bool smooth) {
    QFont font = TextFont(smooth);
    // A box with no positive FontSize uses 9 points. Points × 4/3 gives pixels at 96 dpi, so 9
    // gives 12 px and 10 gives 13.33, rounded to 13.
    const int points = box.FontSize > 0 ? box.FontSize : 9;
    font.setPixelSize(static_cast<int>(std::lround(points * 4.0 / 3.0)));
    return font;
}

// A line of the page covers the pixel row (or column) below (right of) its coordinate, as
// on the picture. On a printer or a PDF the page is enlarged: there the line becomes a band of
// whole device pixels, as wide as one enlarged pixel rounded (at least one device pixel) and
// starting on the device pixel nearest to its place. Every line then prints equally dark and
// equally wide, wherever the enlargement puts it between two device pixels.
void DrawLine(QPainter& painter, const PageLine& line, bool smooth) {
    if (!smooth) {
        // In the picture the line is drawn in page coordinates with the flat-capped 1.0 pen and no
        // smoothing.
        painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
        return;
    }
    const QTransform toDevice = painter.combinedTransform();
    // The band's width is the length of one page unit along x on the device, rounded and at least
    // 1. A scale of 4.17 gives 4 device pixels, and 0.4 gives 1.
    const double width = std::max(1.0, std::round(std::hypot(toDevice.m11(), toDevice.m12())));
    const double left = std::min(line.x1, line.x2);
    const double top = std::min(line.y1, line.y2);
    const QPointF start = toDevice.map(QPointF(left, top));
    const double x = std::round(start.x());
    const double y = std::round(start.y());
    QRectF band;
    if (line.y1 == line.y2) {
        // Along the row, from its first pixel to the end of its last one.
        const double right =
            std::round(toDevice.map(QPointF(std::max(line.x1, line.x2) + 1, top)).x());
        band = QRectF(x, y, right - x, width);
    } else {
        const double bottom =
            std::round(toDevice.map(QPointF(left, std::max(line.y1, line.y2) + 1)).y());
        band = QRectF(x, y, width, bottom - y);
    }
    painter.save();
    // The band is already in device pixels, so the transform is dropped and the band is filled
    // with the pen's colour. Its integer edges leave no anti-aliased fringe.
    painter.resetTransform();
    painter.fillRect(band, painter.pen().color());
    painter.restore();
}

// Bar numbers: a smaller text above the treble clef.
QFont BarNumberFont(bool smooth) {
    QFont font = TextFont(smooth);
    font.setPixelSize(10);
    return font;
}
// Bar numbers are drawn this far below the system's top.
constexpr double kBarNumberY = 44;

void DrawTopLeft(QPainter& painter, double x, double y, const QString& text) {
    painter.drawText(QRectF(x, y, 2000, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     text);
}

bool InRange(int system, int first, int last) {
    // Both bounds are inclusive.
    return system >= first && system <= last;
}

}  // namespace

QString KeyNameOfScore(const document::ExerciseRecord& exercise, int language) {
    const QString keyText = core::KeyText(exercise.KeySignature, exercise.IsMinor());
    return core::KeyDisplayName(keyText, language) + QStringLiteral(" :");
}

void PaintPage(QPainter& painter, const PageLayout& layout, const PageInput& input, int first,
               int last) {
    // A negative `last` means through the final system.
    if (last < 0) {
        last = layout.Systems() - 1;
    }
    // The picture is drawn without smoothing: its pixels become the bitmap.
    const bool smooth = painter.device()->devType() != QInternal::Image;
    QFont music = MusicFont(input.musicFamily);
    if (!smooth) {
        // NoFontMerging is added only when a music family is named, so the glyphs are not replaced
        // by another font's.
        music.setStyleStrategy(
            input.musicFamily.isEmpty()
                ? QFont::NoAntialias
                : QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    const QPen linePen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(linePen);

    auto systemOfLine = [](const PageLine& line) {
        // A line belongs to the system its upper end falls in; a top y of 2.5 system heights gives
        // system 2.
        return static_cast<int>(std::floor(std::min(line.y1, line.y2) / kSystemHeight));
    };
    for (const PageLine& line : StaffLines(layout)) {
        if (InRange(systemOfLine(line), first, last)) {
            DrawLine(painter, line, smooth);
        }
    }
    for (const PageLine& line : BarLines(layout)) {
        if (InRange(systemOfLine(line), first, last)) {
            DrawLine(painter, line, smooth);
        }
    }

    const document::ExerciseRecord& ex = input.exercise;
    for (int n = std::max(first, 0); n <= last; ++n) {
        for (const Element& symbol :
             SystemFurniture(layout, n, ex.KeySignature, ex.BeatsPerMeasure, ex.BeatUnit)) {
            DrawGlyphElement(painter, symbol, music);
        }
        painter.save();
        // The brace is drawn with the system's top as origin, shifted by the page's staff left
        // minus the score's staff left.
        painter.translate(layout.StaffLeft() - score::kStaffLeft, layout.SystemTop(n));
        DrawBrace(painter, music);
        painter.restore();
    }

    // The key name and the title belong to system 0, so they appear only on the page that holds
    // it.
    if (InRange(0, first, last) && layout.Systems() > 0) {
        painter.setPen(Qt::black);
        painter.setFont(TextFont(smooth));
        DrawTopLeft(
            painter,
            KeyNameX(layout, ex.KeySignature, input.keyName, input.keyNameLanguage, ex.IsMinor()),
            kKeyNameY, input.keyName);
        if (layout.margins.title) {
            // The code and the title are joined by a full-width space; with no title, the code
            // stands alone.
            DrawTopLeft(painter, kTitleX, kTitleY,
                        input.title.isEmpty()
                            ? ex.ClassificationCode
                            : ex.ClassificationCode + QStringLiteral("　") + input.title);
        }
    }
    if (input.barNumbers) {
        painter.setPen(Qt::black);
        painter.setFont(BarNumberFont(smooth));
        // This loop is also bounded by Systems(), and each system is labelled with its first
        // measure.
        for (int n = std::max(first, 0); n <= last && n < layout.Systems(); ++n) {
            DrawTopLeft(painter, layout.StaffLeft(), layout.SystemTop(n) + kBarNumberY,
                        QString::number(FirstMeasureOfSystem(layout, n)));
        }
    }

    // Symbols are drawn first, then notes with their ledger lines, then chord names, so later
    // kinds paint over earlier ones.
    const PageElements page = PlaceElements(layout, input.collection);
    for (const PlacedElement& p : page.symbols) {
        if (InRange(p.system, first, last)) {
            painter.save();
            painter.translate(p.dx, p.dy);
            DrawGlyphElement(painter, *p.element, music);
            painter.restore();
        }
    }
    for (const PlacedElement& p : page.notes) {
        if (!InRange(p.system, first, last)) {
            continue;
        }
        painter.save();
        painter.translate(p.dx, p.dy);
        DrawGlyphElement(painter, *p.element, music);
        painter.restore();
        // The line pen is set again before each note's ledger lines, so they match the staff lines
        // whatever pen the glyph drawing left.
        painter.setPen(linePen);
        for (const PageLine& line : LedgerLines(p.element->Left + p.dx, layout.SystemTop(p.system),
                                                p.element->AbsNoteNum)) {
            DrawLine(painter, line, smooth);
        }
    }
    for (const PlacedElement& p : page.chordNames) {
        if (InRange(p.system, first, last)) {
            painter.setFont(ChordFont(*p.element, smooth));
            // Each chord name takes the colour stored in its ForeColor.
            painter.setPen(ColourOfValue(p.element->ForeColor));
            DrawTopLeft(painter, p.element->Left + p.dx, p.element->Top + p.dy, p.element->Caption);
        }
    }
    painter.restore();
}

QImage RenderPicture(const PageLayout& layout, const PageInput& input) {
    // Each side is at least 1 pixel, so an empty layout still gives a valid white image.
    QImage image(std::max(layout.pictureWidth, 1), std::max(layout.pictureHeight, 1),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, layout, input);
    return image;
}

bool RenderPrinterPages(QPagedPaintDevice& device, const PageLayout& layout, const PageInput& input,
                        bool paged, core::IPrompter* prompter) {
    // An unpaged print of more than kMaxPrintedSystems systems is refused. The prompter is
    // optional; without one the refusal is silent.
    if (!paged && layout.Systems() > kMaxPrintedSystems) {
        if (prompter != nullptr) {
            prompter->Show(QStringLiteral("現在この長さの楽譜印刷には対応しておりません。"),
                           core::IPrompter::Icon::Information, core::IPrompter::Buttons::Ok,
                           QStringLiteral("ご迷惑をおかけします。"));
        }
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        if (prompter != nullptr) {
            prompter->Show(QStringLiteral("印刷を開始できません。"));
        }
        return false;
    }
    // The device pixels per page unit are kPrintScale times the ratio of the device's dpi to
    // kPrintResolution.
    const double dpiScale = kPrintScale * device.logicalDpiY() / kPrintResolution;
    const double pageWidth = device.width();
    const double pageHeight = device.height();
    // The page is the preview enlarged; a preview wider than the paper is fitted to it.
    const double scale = std::min(dpiScale, pageWidth / std::max(layout.pictureWidth, 1));
    // The picture is centred across the page in page units; a picture as wide as the page gets 0.
    const double left = std::max(0.0, (pageWidth / scale - layout.pictureWidth) / 2);
    const int perPage = paged ? SystemsPerPage(pageHeight / scale) : layout.Systems();
    // At least one system is counted, so an empty layout still prints one page.
    const int systems = std::max(layout.Systems(), 1);
    // Stepping by at least 1 keeps a page that fits no system from looping for ever.
    for (int first = 0; first < systems; first += std::max(perPage, 1)) {
        const int last = std::min(first + std::max(perPage, 1), systems) - 1;
        if (first > 0 && !device.newPage()) {
            return false;
        }
        painter.save();
        painter.scale(scale, scale);
        // Later pages start just above their first system.
        const double top = first == 0 ? 0 : SystemBandTop(first) - 8;
        painter.translate(left, -top);
        if (paged) {
            // The clip keeps out anything from systems outside this page that reaches into its
            // band.
            painter.setClipRect(QRectF(0, SystemBandTop(first), layout.pictureWidth,
                                       SystemBandBottom(last) - SystemBandTop(first)));
        }
        PaintPage(painter, layout, input, first, last);
        painter.restore();
    }
    // The page count is not returned; the result reports only whether the painter could finish.
    return painter.end();
}

PageInput TitledPdfPage(PageInput input) {
    // The input is taken by value, so the title and bar numbers are set on a copy only.
    input.title = ExerciseTitle(input.exercise);
    input.barNumbers = true;
    return input;
}

core::Result<void, QString> WritePdf(const QString& path, const PageLayout& layout,
                                     const PageInput& input) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Quillane"));
        // The PDF's title metadata is the classification code.
        writer.setTitle(input.exercise.ClassificationCode);
        writer.setResolution(kPrintResolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        // The PDF is paged and has no prompter, so every failure becomes the one message below.
        if (!RenderPrinterPages(writer, layout, input, true, nullptr)) {
            return core::Fail(QStringLiteral("PDFを作成できません。"));
        }
    }
    return WriteFileReplacing(path, bytes);
}

}  // namespace quillane::render
