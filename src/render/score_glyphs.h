// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <cstdint>

#include "document/element.h"

class QPainter;

namespace quillane::render {

// The music font and how the glyph characters of score elements are drawn with it.

// Loads the music font file (bravura.otf) into the application's font database once and
// returns its family name. Returns an empty string when the file is missing or unreadable;
// glyphs are then drawn as their plain characters in a text font.
QString LoadMusicFont(const QString& fontFile);

// The font for notes and score symbols: pixel size 32, no hinting, no font merging.
QFont MusicFont(const QString& family);

// Text to draw for an element caption: each glyph character mapped to its code point of the
// music font (digits to time-signature digits). Characters without a glyph are kept.
QString MusicTextOfCaption(const QString& caption);

// Canvas colour of a 0x00BBGGRR value.
QColor ColourOfValue(int32_t bbggrr);

// Where the glyph of a note or score symbol is drawn: the baseline origin for
// QPainter::drawText. Note glyphs start at fixed offsets inside the 25 px cell so that stems
// land on whole pixels; time-signature digits stand at the right of their cell; other glyphs
// are centred. The baseline is the cell's vertical centre
// + 0.5 px (a note head on a staff line sits on the line); staff furniture snaps to the
// nearest staff position, and the bass clef hangs on its F line.
QPointF GlyphOrigin(const document::Element& element, const QFont& font);

// Draws a note or score-symbol element (its caption in its colour).
void DrawGlyphElement(QPainter& painter, const document::Element& element, const QFont& font);

// Draws a chord box: border, opaque background and the centred caption.
void DrawChordBox(QPainter& painter, const document::Element& element);

// Draws the brace glyph scaled uniformly to fit from kSystemTop to kSystemBottom, ending at
// the left system line.
void DrawBrace(QPainter& painter, const QFont& musicFont);

}  // namespace quillane::render
