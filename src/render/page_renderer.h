// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "core/prompter.h"
#include "core/result.h"
#include "document/element.h"
#include "document/records.h"
#include "print/page_layout.h"

class QPainter;
class QPagedPaintDevice;

namespace quillane::render {

// What a page shows: the score's element collection, its exercise record (metre, key,
// classification code) and the key name as the score window's status bar shows it.
struct PageInput {
    std::vector<document::Element> collection;
    document::ExerciseRecord exercise;
    QString keyName;
    int keyNameLanguage = 2;  // 0 German, 1 English, 2 Japanese
    QString musicFamily;      // family of the loaded music font; "" for a text font
    // Printed pages: the exercise's title after the code on the title line, and the number
    // of its first measure above the start of every system.
    QString title;
    bool barNumbers = false;
};

// The key name of a score as the status bar shows it ("ハ長調 :").
QString KeyNameOfScore(const document::ExerciseRecord& exercise, int language);

// Draws the page laid out by `layout` with the painter's current transform: staff lines, bar
// lines, clefs, key and time signatures, brace, key name, title (normal page), notes with
// their accidentals, dots and ledger lines, and chord names. Only the systems from `first` to
// `last` (inclusive) are drawn; -1 for all.
void PaintPage(QPainter& painter, const print::PageLayout& layout, const PageInput& input,
               int first = 0, int last = -1);

// The preview picture at scale 1: white, layout.pictureWidth x layout.pictureHeight, drawn
// without smoothing so that every pixel of the music is exactly black (or the element's
// colour), as the bitmap export needs.
QImage RenderPicture(const print::PageLayout& layout, const PageInput& input);

// Scale of the printed page: the preview enlarged 3.58 times at 360 dots per inch.
constexpr double kPrintScale = 3.58;
constexpr int kPrintResolution = 360;

// Draws the page on a printer or PDF device (A4 portrait, full page, prepared by the caller):
// the preview enlarged kPrintScale times (less when the page is wider than the paper),
// centred across the paper. `paged`: systems continue on further pages, breaking between
// systems. Not paged: more than kMaxPrintedSystems systems are refused with the message
// "現在この長さの楽譜印刷には対応しておりません。" and nothing is drawn (returns false).
// The device must not yet have an active painter.
bool RenderPrinterPages(QPagedPaintDevice& device, const print::PageLayout& layout,
                        const PageInput& input, bool paged, core::IPrompter* prompter);

// The page as the PDF export writes it: the exercise's title (print::ExerciseTitle) beside
// its code, and bar numbers.
PageInput TitledPdfPage(PageInput input);

// Writes the page as a vector PDF on A4 pages (all systems, paged). The file is replaced
// completely or not at all. Fails with the failure's description.
core::Result<void, QString> WritePdf(const QString& path, const print::PageLayout& layout,
                                     const PageInput& input);

}  // namespace quillane::render
