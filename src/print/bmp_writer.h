// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/result.h"

namespace quillane::print {

// The monochrome bitmap of a page picture: rows packed 1 bit per pixel (white 1, every other
// colour 0), bottom row first, written as a Windows BMP with a black-and-white palette.

// A read-only view of a picture's pixels as 0xAARRGGBB words (QImage::Format_RGB32 rows).
struct PictureView {
    int width = 0;
    int height = 0;
    const uint32_t* pixels = nullptr;
    int stride = 0;  // words from one row to the next

    uint32_t Rgb(int x, int y) const { return pixels[y * stride + x] & 0xFFFFFFU; }
};

// Bytes of one packed row: the width rounded up to a multiple of 32 bits
// (4 * Int(width / 32 + 0.99)).
int BmpRowSize(int width);

// Rows to pack, from `bottom` up to `top` (bottom >= top).
struct RowRange {
    int bottom = 0;
    int top = 0;
    int Count() const { return bottom - top + 1; }
};

// Progress of a long scan: the progress bar's filled share of the strip (0..1).
using ProgressFn = std::function<void(double share)>;

// The rows the trimmed bitmap keeps: from the lowest to the highest row holding a pixel that
// is exactly black (0x000000); coloured pixels do not count. Rows are scanned from the bottom
// to the top over 8 * BmpRowSize(width) pixels (those past the right edge are not black).
// A picture without a black pixel keeps all its rows.
RowRange FindTrimRows(const PictureView& picture, const ProgressFn& progress = {});

// Packs rows bottom..top: each row BmpRowSize bytes, 8 pixels a byte, the leftmost in the
// most significant bit; exactly white (0xFFFFFF) gives 1, any other colour and the pixels
// past the right edge give 0.
QByteArray PackRows(const PictureView& picture, RowRange rows, const ProgressFn& progress = {});

// The file: BITMAPFILEHEADER and BITMAPINFOHEADER (62 bytes with the two-entry palette,
// black then white), then the packed rows. `height` is the number of packed rows.
QByteArray BmpFile(int width, int height, const QByteArray& packedRows);

// Writes a file completely or not at all: through a temporary file in the target's folder
// that replaces the target, so a longer old file is shortened and a failed write leaves the
// old file as it was and no partial file behind; a folder, FIFO or device under the name is
// refused, never replaced. Fails with the failure's description.
core::Result<void, QString> WriteFileReplacing(const QString& path, const QByteArray& bytes);

// The file name proposed for an export: the current harmony file's name without its folder
// and extension; for a score never saved the classification code, or "score" when that is
// empty too.
QString ProposedExportName(const QString& currentFilePath, const QString& classificationCode);

}  // namespace quillane::print
