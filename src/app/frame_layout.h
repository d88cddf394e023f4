// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillane::app {

// A window rectangle in twips (15 twips per pixel).
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect&) const = default;
};

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kScoreWindowHeightTwips = 5000;

// Where the score window and the content browser sit in the frame window, in twips. The
// frame's size is its outer size: the children leave 200 twips of width and 900 of height
// for its borders, caption and menu.
class FrameLayout {
public:
    // The placement at load: score window at the top left, the browser below it across the
    // frame.
    void Place(int frameWidth, int frameHeight, int scoreHeight = kScoreWindowHeightTwips);

    // A bar of the score window (toolbar or status bar, h twips high) was shown or hidden: the
    // score window grows or shrinks by h, the browser the opposite; the two are restacked.
    void BarVisible(bool visible, int h);
    // The score panel grew (or, negative, shrank) by `twips` as its zoom changed: the score
    // window follows and the browser takes what is left. The browser never goes below
    // nothing; growth the frame has no room for is remembered and is the first to go when the
    // panel shrinks again, so that a zoom and its way back leave the layout as it was.
    void ScorePanelGrew(int twips);
    // Swaps the stacking (browser on top or below).
    void SetBrowserOnTop(bool onTop);
    // The frame was resized: the children take the new width, the browser the new height.
    void Resize(int frameWidth, int frameHeight);

    // The browser's place while the all-display mode animates (other edges unchanged).
    void SetBrowserSpan(int top, int height);
    // Both tops while the flip animates; SetBrowserOnTop settles the stacking at its end.
    void SetTops(int scoreTop, int browserTop);
    int FrameHeight() const { return m_frameHeight; }

    const TwipsRect& Score() const { return m_score; }
    const TwipsRect& Browser() const { return m_browser; }
    bool BrowserOnTop() const { return m_browserOnTop; }

    // The side panel (hint panel or correction window) docked right of the score window. It
    // is loaded just beyond the frame's right edge at the score window's top and height, and
    // slides in and out in steps of 300 twips while the score window narrows or widens.
    static constexpr int kSlideStep = 300;
    void LoadSidePanel(int width);
    // One step in: the panel 300 to the left and the score window 300 narrower; within 300 of
    // the final place (frame width - panel width - 200) both are set exactly. False (nothing
    // moved) once the panel is in place.
    bool SlideInStep();
    // One step out: the panel 300 to the right and the score window 300 wider. False (nothing
    // moved) once the panel's left edge has reached the frame's width.
    bool SlideOutStep();
    // The panel is gone: the score window takes the browser's width again.
    void UnloadSidePanel();
    bool SidePanelLoaded() const { return m_panelLoaded; }
    const TwipsRect& Panel() const { return m_panel; }
    int FrameWidth() const { return m_frameWidth; }

private:
    void Restack();
    int PanelTarget() const { return m_frameWidth - m_panel.width - 200; }

    int m_frameWidth = 0;
    int m_frameHeight = 0;
    TwipsRect m_score;
    TwipsRect m_browser;
    bool m_browserOnTop = false;
    TwipsRect m_panel;
    bool m_panelLoaded = false;
    int m_scoreShortfall = 0;  // growth of the score panel the frame had no room for
};

}  // namespace quillane::app
