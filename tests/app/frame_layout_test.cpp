#include <gtest/gtest.h>

#include "app/frame_layout.h"

namespace quillane::app {
namespace {

TEST(FrameLayout, BarsMoveTwipsBetweenScoreAndBrowserAndRestack) {
    FrameLayout layout;
    layout.Place(24000, 15000);
    EXPECT_EQ(layout.Score(), (TwipsRect{0, 0, 23800, 5000}));
    EXPECT_EQ(layout.Browser(), (TwipsRect{0, 5000, 23800, 9100}));

    // Hiding the score toolbar gives its 650 twips to the browser, which moves up.
    layout.BarVisible(false, 650);
    EXPECT_EQ(layout.Score(), (TwipsRect{0, 0, 23800, 4350}));
    EXPECT_EQ(layout.Browser(), (TwipsRect{0, 4350, 23800, 9750}));

    // With the browser on top the score window sits below it.
    layout.SetBrowserOnTop(true);
    EXPECT_EQ(layout.Browser().top, 0);
    EXPECT_EQ(layout.Score().top, 9750);
    layout.BarVisible(true, 300);
    EXPECT_EQ(layout.Score().height, 4650);
    EXPECT_EQ(layout.Browser().height, 9450);
    EXPECT_EQ(layout.Score().top, 9450);

    // A new frame size keeps the score height and gives the rest to the browser.
    layout.SetBrowserOnTop(false);
    layout.Resize(30000, 20000);
    EXPECT_EQ(layout.Score(), (TwipsRect{0, 0, 29800, 4650}));
    EXPECT_EQ(layout.Browser(), (TwipsRect{0, 4650, 29800, 14450}));
}

}  // namespace
}  // namespace quillane::app
