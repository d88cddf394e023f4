// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QString>

namespace quillane::editor {

// The zoom of the score panel in percent. The score keeps its geometry in pixels at 100 %;
// the panel multiplies it by the zoom on the way to the screen and divides the screen's
// points by it on the way back.
inline constexpr int kMinZoomPercent = 50;
inline constexpr int kMaxZoomPercent = 400;
inline constexpr int kFullSizePercent = 100;

// The zoom within 50 % to 400 %.
int ClampZoom(int percent);
// The next step of the zoom ladder above / below percent (a zoom between two steps goes to
// the nearer one in that direction); the ends stay where they are.
int ZoomInStep(int percent);
int ZoomOutStep(int percent);
// The zoom after whole wheel notches (120 units each, positive away from the user) have
// turned: one ladder step per notch.
int ZoomAfterWheel(int percent, int notches);

// The zoom at which a canvas `canvasWidth` score pixels wide fills `panelWidth` screen pixels,
// no taller than `panelHeight` screen pixels for a canvas `canvasHeight` high (0: no limit),
// clamped to 50 % to 400 %. Without a width to fill it is 100 %.
int FitWidthZoom(int panelWidth, int canvasWidth, int panelHeight = 0, int canvasHeight = 0);

// Score pixels to screen pixels (rounded half away from zero) and back (the score pixels a
// screen length covers completely, rounded down).
int ToScreen(int scorePixels, int percent);
int ToScoreLength(int screenPixels, int percent);
QPointF ToScorePoint(QPointF screen, int percent);
QPointF ToScreenPoint(QPointF score, int percent);

// "150%": the text of the status bar's zoom field.
QString ZoomText(int percent);

}  // namespace quillane::editor
