// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quillane::editor {

namespace {

// Keeps the score panel's zoom between 50 % and 400 %, steps it along a fixed ladder of
// percentages for buttons and wheel notches, and scales lengths and points between score pixels
// and screen pixels. Each stepping function clamps its input first, so the ladder searches always
// start inside the ladder's range. The ladder must stay sorted ascending for the binary searches,
// and its ends equal the clamp limits.
constexpr std::array<int, 13> kLadder = {50,  67,  75,  90,  100, 110, 125,
                                         150, 175, 200, 250, 300, 400};

}  // namespace

int ClampZoom(int percent) {
    return std::clamp(percent, kMinZoomPercent, kMaxZoomPercent);
}

int ZoomInStep(int percent) {
    const int from = ClampZoom(percent);
    // upper_bound gives the first step strictly above the zoom, so 120 goes to 125 and 125 goes to
    // 150; at 400 it finds no step and the zoom stays at the maximum.
    const auto next = std::upper_bound(kLadder.begin(), kLadder.end(), from);
    return next == kLadder.end() ? kMaxZoomPercent : *next;
}

int ZoomOutStep(int percent) {
    const int from = ClampZoom(percent);
    // lower_bound gives the first step not below the zoom, and the one before it is strictly
    // below: 120 goes to 110, 125 goes to 110, and 50 stays at the minimum.
    const auto below = std::lower_bound(kLadder.begin(), kLadder.end(), from);
    return below == kLadder.begin() ? kMinZoomPercent : *(below - 1);
}

int ZoomAfterWheel(int percent, int notches) {
    int zoom = ClampZoom(percent);
    for (int i = 0; i < notches; ++i) {
        zoom = ZoomInStep(zoom);
    }
    for (int i = 0; i > notches; --i) {
        zoom = ZoomOutStep(zoom);
    }
    return zoom;
}

int FitWidthZoom(int panelWidth, int canvasWidth, int panelHeight, int canvasHeight) {
    if (panelWidth <= 0 || canvasWidth <= 0) {
        return kFullSizePercent;
    }
    // The 64-bit product avoids int overflow, and the division rounds down: a 800 by 600 panel on
    // a 1000 by 1000 canvas gives 80 by width and 60 by height, so 60.
    int percent = static_cast<int>(100LL * panelWidth / canvasWidth);
    if (panelHeight > 0 && canvasHeight > 0) {
        percent = std::min(percent, static_cast<int>(100LL * panelHeight / canvasHeight));
    }
    return ClampZoom(percent);
}

int ToScreen(int scorePixels, int percent) {
    if (percent == kFullSizePercent) {
        return scorePixels;
    }
    return static_cast<int>(std::lround(scorePixels * (percent / 100.0)));
}

int ToScoreLength(int screenPixels, int percent) {
    if (percent == kFullSizePercent || percent <= 0) {
        return screenPixels;
    }
    // The guard above keeps a zero or negative zoom out of the division; 100 screen pixels at 150
    // % give 66.67, rounded down to 66.
    return static_cast<int>(std::floor(screenPixels * 100.0 / percent));
}

QPointF ToScorePoint(QPointF screen, int percent) {
    if (percent == kFullSizePercent || percent <= 0) {
        return screen;
    }
    return screen / (percent / 100.0);
}

QPointF ToScreenPoint(QPointF score, int percent) {
    if (percent == kFullSizePercent) {
        return score;
    }
    return score * (percent / 100.0);
}

QString ZoomText(int percent) {
    return QString::number(percent) + QLatin1Char('%');
}

}  // namespace quillane::editor
