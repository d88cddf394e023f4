// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/bmp_writer.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

namespace quillane::print {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
// 14 bytes of file header, 40 of info header and two 4-byte palette entries: 14 + 40 + 8 = 62.
constexpr int kHeaderSize = 62;

// BMP fields are little-endian: the low byte goes first.
void Put16(QByteArray& out, int offset, uint16_t v) {
    out[offset] = static_cast<char>(v & 0xFF);
    out[offset + 1] = static_cast<char>(v >> 8);
}

void Put32(QByteArray& out, int offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// Columns from picture.width up to scanWidth lie past the right edge and count as not black, so
// only the first min(scanWidth, width) columns are read.
bool RowHasBlack(const PictureView& picture, int y, int scanWidth) {
    const int inside = std::min(scanWidth, picture.width);
    for (int x = 0; x < inside; ++x) {
        if (picture.Rgb(x, y) == kBlack) {
            return true;
        }
    }
    return false;
}

}  // namespace

int BmpRowSize(int width) {
    // Rounds the width in bits up to whole 32-bit words: width 100 gives floor(3.125 + 0.99) = 4
    // words, 16 bytes; width 64 gives floor(2.99) = 2 words, 8 bytes. Any width just past a
    // multiple of 32 adds at least 1/32, more than the missing 0.01, so it still rounds up.
    return 4 * static_cast<int>(std::floor(width / 32.0 + 0.99));
}

RowRange FindTrimRows(const PictureView& picture, const ProgressFn& progress) {
    const int last = picture.height - 1;
    int bottom = 0;
    int top = last;
    bool found = false;
    const int scanWidth = 8 * BmpRowSize(picture.width);
    // Rows are read from the bottom up so the share grows: y = last reports 0 and y = 0 reports 1.
    for (int y = last; y >= 0; --y) {
        if (RowHasBlack(picture, y, scanWidth)) {
            found = true;
            bottom = std::max(bottom, y);
            top = std::min(top, y);
        }
        if (progress) {
            progress(last > 0 ? 1.0 - static_cast<double>(y) / last : 1.0);
        }
    }
    // Without black the range is last..0, every row; a picture of height 0 gives {-1, 0}, whose
    // Count is 0.
    if (!found) {
        return {last, 0};
    }
    return {bottom, top};
}

QByteArray PackRows(const PictureView& picture, RowRange rows, const ProgressFn& progress) {
    const int rowSize = BmpRowSize(picture.width);
    // A range with bottom below top has a Count of 0 or less, clamped to no bytes. The bytes start
    // at zero, so each pixel is black until set and the padding bits stay 0.
    QByteArray out(static_cast<qsizetype>(rowSize) * std::max(rows.Count(), 0), '\0');
    char* row = out.data();
    const int span = rows.bottom - rows.top;
    for (int y = rows.bottom; y >= rows.top; --y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.Rgb(x, y) == kWhite) {
                // x = 10 sets byte 1 with mask 0x80 >> 2 = 0x20.
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        row += rowSize;
        if (progress) {
            // With rows 10..0 the share is 0 after row 10 and 1 after row 0.
            progress(span > 0 ? 1.0 - static_cast<double>(y - rows.top) / span : 1.0);
        }
    }
    return out;
}

QByteArray BmpFile(int width, int height, const QByteArray& packedRows) {
    QByteArray out(kHeaderSize, '\0');
    // 0x4D42 stored little-endian gives the bytes 'B', 'M'.
    Put16(out, 0, 0x4D42);
    Put32(out, 2, static_cast<uint32_t>(packedRows.size() + kHeaderSize));
    Put32(out, 10, kHeaderSize);
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<uint32_t>(width));
    // A positive height marks the rows as stored bottom first, the order PackRows writes them.
    Put32(out, 22, static_cast<uint32_t>(height));
    Put16(out, 26, 1);
    // One bit per pixel; the bytes left at zero mean no compression and no resolution or colour
    // counts.
    Put16(out, 28, 1);
    Put32(out, 34, static_cast<uint32_t>(packedRows.size()));
    // Palette entry 0 is black and entry 1 white, so a set bit shows white.
    Put32(out, 54, 0x00000000);
    Put32(out, 58, 0x00FFFFFF);
    out += packedRows;
    return out;
}

core::Result<void, QString> WriteFileReplacing(const QString& path, const QByteArray& bytes) {
    // A folder, FIFO or device under the chosen name is never replaced by the picture.
    const QFileInfo target(path);
    // A path that does not exist yet passes; an existing regular file is replaced.
    if (target.exists() && !target.isFile()) {
        return core::Fail((target.isDir()
                               ? QStringLiteral("保存先はフォルダーです: ")
                               : QStringLiteral("保存先は通常のファイルではありません: ")) +
                          path);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return core::Fail(file.errorString());
    }
    // flush() before commit(): a write that fails while the buffer is emptied (a full disk)
    // must cancel, and commit() alone would rename the short file over the target.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        // Cancelling drops the temporary file, so commit is never reached and the target is
        // unchanged.
        file.cancelWriting();
        return core::Fail(error);
    }
    // The temporary file replaces the target only here; a failed commit leaves the old file.
    if (!file.commit()) {
        return core::Fail(file.errorString());
    }
    return {};
}

QString ProposedExportName(const QString& currentFilePath, const QString& classificationCode) {
    if (currentFilePath.isEmpty()) {
        return classificationCode.isEmpty() ? QStringLiteral("score") : classificationCode;
    }
    // Only '/' is searched for; without one lastIndexOf gives -1 and mid(0) keeps the whole path.
    QString name = currentFilePath.mid(currentFilePath.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // dot > 0 keeps a name starting with a dot, such as ".bmp", whole; "a/song.v2.txt" gives
    // "song.v2".
    if (dot > 0) {
        name.truncate(dot);
    }
    return name;
}

}  // namespace quillane::print
