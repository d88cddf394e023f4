// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/score_glyphs.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "score/staff_layout.h"

namespace quillane::render {

namespace {

// Built once on first use as a function-local static and shared by every later call. Only the
// characters listed here are replaced; any other character passes through MusicTextOfCaption
// unchanged.
const QHash<QChar, char16_t>& GlyphTable() {
    static const QHash<QChar, char16_t> table{
        {u'$', 0xE050}, {u'?', 0xE062}, {u'{', 0xE000}, {u'.', 0xE1E7}, {u'w', 0xE1D2},
        {u'h', 0xE1D3}, {u'H', 0xE1D4}, {u'q', 0xE1D5}, {u'Q', 0xE1D6}, {u'e', 0xE1D7},
        {u'E', 0xE1D8}, {u'#', 0xE262}, {u'b', 0xE260}, {u'n', 0xE261}, {u'N', 0xE263},
        {u'/', 0xE264}, {u'k', 0xE268}, {u'l', 0xE267},
    };
    return table;
}

// Offset of a note glyph's origin inside its 25 px cell.
bool NoteOffset(const QString& caption, double* offset) {
    // Only single-character captions listed here get a fixed offset. Any other caption returns
    // false and leaves *offset untouched, so GlyphOrigin falls back to placing the glyph by its
    // ink box.
    static const QHash<QString, double> offsets{
        {QStringLiteral("w"), 5.0},  {QStringLiteral("h"), 7.09}, {QStringLiteral("q"), 7.38},
        {QStringLiteral("e"), 7.38}, {QStringLiteral("H"), 7.0},  {QStringLiteral("Q"), 7.0},
        {QStringLiteral("E"), 7.0},
    };
    const auto it = offsets.constFind(caption);
    if (it == offsets.constEnd()) {
        return false;
    }
    *offset = *it;
    return true;
}

// Staff positions lie on y = 2 (mod 4): lines at 70 + 8n, spaces between them.
double NearestStaffPosition(double y) {
    // Rounds to the nearest value of the form 4k + 2. For example, y = 71 gives 69 / 4 = 17.25,
    // which rounds to 17, giving 70. y = 72 gives 17.5, which std::round takes away from zero to
    // 18, giving 74.
    return std::round((y - 2.0) / 4.0) * 4.0 + 2.0;
}

}  // namespace

QString LoadMusicFont(const QString& fontFile) {
    // Maps a font file to its family, so each file is added to the font database at most once per
    // process. A failed load is not cached, so a later call with the same file tries again.
    static QHash<QString, QString> loaded;
    const auto it = loaded.constFind(fontFile);
    if (it != loaded.constEnd()) {
        return *it;
    }
    QString family;
    // addApplicationFont returns a negative id when the file cannot be loaded; the family then
    // stays empty.
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) {
            family = families.first();
        }
    }
    if (!family.isEmpty()) {
        loaded.insert(fontFile, family);
    }
    return family;
}

QFont MusicFont(const QString& family) {
    // Without a music family, a text font draws the captions, and its characters stay readable as
    // plain text.
    QFont font(family.isEmpty() ? QStringLiteral("IPAGothic") : family);
    font.setPixelSize(32);
    font.setHintingPreference(QFont::PreferNoHinting);
    // No merging is applied only to the music font. A code point the music font lacks is then not
    // drawn from some other installed font.
    if (!family.isEmpty()) {
        font.setStyleStrategy(QFont::NoFontMerging);
    }
    return font;
}

QString MusicTextOfCaption(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    const auto& table = GlyphTable();
    for (const QChar c : caption) {
        // Only ASCII 0–9 are mapped, because isDigit alone also accepts digits of other scripts,
        // whose offset from '0' would leave the ten-digit range. For example, '7' becomes 0xE087.
        if (c.isDigit() && c.unicode() < 0x80) {
            out += QChar(static_cast<char16_t>(0xE080 + (c.unicode() - u'0')));
        } else if (const auto it = table.constFind(c); it != table.constEnd()) {
            out += QChar(*it);
        } else {
            out += c;
        }
    }
    return out;
}

// The low byte is red, the next is green and the third is blue; the top byte is ignored. For
// example, 0x0000FF gives (255, 0, 0).
QColor ColourOfValue(int32_t bbggrr) {
    return QColor(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}

QPointF GlyphOrigin(const document::Element& element, const QFont& font) {
    const QString text = MusicTextOfCaption(element.Caption);
    double centreY = element.CentreY();
    // Only fixed elements are snapped to staff positions; notes keep their own centre.
    if (element.IsFix()) {
        centreY = NearestStaffPosition(centreY);
        if (element.Caption == QStringLiteral("?")) {
            centreY -= 8.0;  // the bass clef's origin is its F line
        }
    }
    double x = 0;
    // For example, a "q" note with Left 100 is drawn from x = 107.38. The element type is checked
    // first, so a symbol with a note's caption is still centred.
    if (element.LabelType == document::kNoteElement && NoteOffset(element.Caption, &x)) {
        x += element.Left;
    } else if (element.IsFix() && !element.Caption.isEmpty() && element.Caption.at(0).isDigit()) {
        // Time-signature digits stand at the right of their cell, clear of a key signature
        // whose last accidental reaches into the cell.
        const QRectF ink = QFontMetricsF(font).boundingRect(text);
        // Puts the right edge of the digits' ink 1 px inside the cell's right edge, whatever the
        // digit's side bearings.
        x = element.Left + element.Width - 1.0 - ink.right();
    } else {
        const QRectF ink = QFontMetricsF(font).boundingRect(text);
        // Centres the ink box itself, not the advance width, on the cell's horizontal centre.
        x = element.Left + element.Width / 2.0 - (ink.left() + ink.width() / 2.0);
    }
    return {x, centreY + 0.5};
}

void DrawGlyphElement(QPainter& painter, const document::Element& element, const QFont& font) {
    // An empty caption draws nothing, and the painter's font and pen are left as they were.
    if (element.Caption.isEmpty()) {
        return;
    }
    painter.setFont(font);
    painter.setPen(ColourOfValue(element.ForeColor));
    painter.drawText(GlyphOrigin(element, font), MusicTextOfCaption(element.Caption));
}

void DrawChordBox(QPainter& painter, const document::Element& element) {
    const QRectF rect(element.Left, element.Top, element.Width, element.Height);
    // The background is filled only when BackStyle is nonzero. The border is shrunk by 1 px so
    // that a 1 px pen keeps the right and bottom edges inside the cell.
    if (element.BackStyle != 0) {
        painter.fillRect(rect, ColourOfValue(element.BackColor));
    }
    if (element.BorderStyle != 0) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    QFont font(QStringList{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")});
    // Converts points to pixels at 4/3 (96 per 72); for example, 9 pt becomes 12 px. A zero or
    // negative size falls back to 9 pt.
    const int points = element.FontSize > 0 ? element.FontSize : 9;
    font.setPixelSize(static_cast<int>(std::lround(points * 4.0 / 3.0)));
    painter.setFont(font);
    painter.setPen(ColourOfValue(element.ForeColor));
    painter.drawText(rect, Qt::AlignCenter, element.Caption);
}

void DrawBrace(QPainter& painter, const QFont& musicFont) {
    QPainterPath path;
    // The brace is built as a path, not drawn as text, so it can be scaled to any size and filled
    // with antialiasing.
    path.addText(0, 0, musicFont, MusicTextOfCaption(QStringLiteral("{")));
    const QRectF box = path.boundingRect();
    // When the font has no ink for the brace, nothing is drawn; this also keeps the scale below
    // from dividing by zero.
    if (box.height() <= 0) {
        return;
    }
    const double height = score::kSystemBottom - score::kSystemTop;
    // Taking the smaller ratio keeps the glyph's proportions while it fits both the system height
    // and kBraceWidth − 1 px of width.
    const double scale = std::min(height / box.height(), (score::kBraceWidth - 1) / box.width());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Moves the scaled ink box so its right edge lands at kStaffLeft − 1 and it sits centred in
    // the system height. Subtracting box.top() * scale cancels the path's baseline origin at y =
    // 0.
    painter.translate(score::kStaffLeft - 1 - box.right() * scale,
                      score::kSystemTop + (height - box.height() * scale) / 2 - box.top() * scale);
    painter.scale(scale, scale);
    painter.fillPath(path, Qt::black);
    painter.restore();
}

}  // namespace quillane::render
