// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/zoom.h"

#include <gtest/gtest.h>

namespace quillane::editor {
namespace {

TEST(Zoom, StepsClimbAndDescendTheLadderAndStopAtItsEnds) {
    struct Case {
        int from;
        int in;
        int out;
    };
    const Case cases[] = {
        {100, 110, 90},
        {50, 67, 50},
        {400, 400, 300},
        {67, 75, 50},
        // Between two steps (a fitted zoom): the next step in either direction.
        {163, 175, 150},
        {312, 400, 300},
        {51, 67, 50},
        // Outside the range: clamped first.
        {20, 67, 50},
        {900, 400, 300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomInStep(c.from), c.in) << c.from;
        EXPECT_EQ(ZoomOutStep(c.from), c.out) << c.from;
    }
    // Every step up comes back down to where it started.
    for (int zoom = 50; zoom < 400; zoom = ZoomInStep(zoom)) {
        EXPECT_EQ(ZoomOutStep(ZoomInStep(zoom)), zoom);
    }
    EXPECT_EQ(ZoomAfterWheel(100, 3), 150);
    EXPECT_EQ(ZoomAfterWheel(100, -2), 75);
    EXPECT_EQ(ZoomAfterWheel(100, 40), 400);
    EXPECT_EQ(ZoomAfterWheel(175, 0), 175);
}

TEST(Zoom, FittingFillsTheWidthWithinTheHeightAndTheRange) {
    struct Case {
        int panelWidth;
        int canvasWidth;
        int panelHeight;
        int expected;
    };
    const Case cases[] = {
        {1600, 482, 0, 331},    // a four-measure exercise on a wide screen
        {1600, 482, 600, 240},  // the frame's height is the limit
        {1600, 3000, 0, 53},    // a long score shrinks
        {1600, 10000, 0, 50},   // not below 50 %
        {4000, 482, 0, 400},    // not above 400 %
        {1600, 0, 0, 100},      // nothing to fill
        {0, 482, 0, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitWidthZoom(c.panelWidth, c.canvasWidth, c.panelHeight, 249), c.expected)
            << c.panelWidth << " " << c.canvasWidth;
    }
    // The fitted canvas never overflows the panel.
    for (int width : {482, 555, 777, 1355}) {
        const int zoom = FitWidthZoom(1580, width);
        EXPECT_LE(ToScreen(width, zoom), 1580) << width;
    }
}

TEST(Zoom, ScreenAndScorePixelsMapBothWays) {
    for (int zoom : {50, 67, 100, 175, 250, 400}) {
        for (double x : {0.0, 1.0, 130.5, 249.0, 1355.0}) {
            const QPointF score(x, x / 2);
            const QPointF back = ToScorePoint(ToScreenPoint(score, zoom), zoom);
            EXPECT_NEAR(back.x(), score.x(), 1e-9) << zoom;
            EXPECT_NEAR(back.y(), score.y(), 1e-9) << zoom;
        }
        // A screen length covers no more score pixels than it shows.
        for (int screen : {1, 99, 1580}) {
            EXPECT_LE(ToScreen(ToScoreLength(screen, zoom), zoom), screen) << zoom;
        }
    }
    EXPECT_EQ(ToScreen(249, 175), 436);
    EXPECT_EQ(ToScreen(-80, 250), -200);
    EXPECT_EQ(ToScoreLength(1580, 175), 902);
    EXPECT_EQ(ZoomText(175), QStringLiteral("175%"));
}

}  // namespace
}  // namespace quillane::editor
