// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame_layout.h"

#include <algorithm>

namespace quillane::app {

void FrameLayout::Place(int frameWidth, int frameHeight, int scoreHeight) {
    m_frameWidth = frameWidth;
    m_frameHeight = frameHeight;
    m_score = {0, 0, frameWidth - 200, scoreHeight};
    // Example: frame 12000 high, score 5000, so the browser gets 12000 - 5000 - 900 = 6100.
    m_browser = {0, scoreHeight, frameWidth - 200, frameHeight - scoreHeight - 900};
    // Growth remembered from an earlier layout is dropped with the new placement.
    m_scoreShortfall = 0;
    Restack();
}

void FrameLayout::ScorePanelGrew(int twips) {
    const int wanted = twips + m_scoreShortfall;
    // Example: browser 1000, growth 1500: change 1000, shortfall 500, browser 0. Then -800: wanted
    // -300, the whole of it taken back, shortfall 0, browser 300.
    const int change = std::min(wanted, std::max(0, m_browser.height));
    m_scoreShortfall = wanted - change;
    m_score.height += change;
    m_browser.height -= change;
    Restack();
}

void FrameLayout::BarVisible(bool visible, int h) {
    // Neither the shortfall nor the browser's lower bound is considered here.
    const int change = visible ? h : -h;
    m_score.height += change;
    m_browser.height -= change;
    Restack();
}

void FrameLayout::SetBrowserOnTop(bool onTop) {
    m_browserOnTop = onTop;
    Restack();
}

void FrameLayout::Resize(int frameWidth, int frameHeight) {
    m_frameWidth = frameWidth;
    m_frameHeight = frameHeight;
    m_score.left = 0;
    m_browser.left = 0;
    m_score.width = frameWidth - 200;
    m_browser.width = frameWidth - 200;
    // The score keeps its height; the browser takes whatever height the new frame leaves.
    m_browser.height = frameHeight - m_score.height - 900;
    // A left edge below the frame width means the panel is at least partly slid in.
    if (m_panelLoaded && m_panel.left < m_frameWidth) {
        // An open panel stays docked at the new right edge.
        m_panel.left = PanelTarget();
        m_score.width = m_panel.left;
    }
    Restack();
}

void FrameLayout::SetBrowserSpan(int top, int height) {
    m_browser.top = top;
    m_browser.height = height;
}

void FrameLayout::SetTops(int scoreTop, int browserTop) {
    m_score.top = scoreTop;
    m_browser.top = browserTop;
    // The side panel stands beside the score window.
    m_panel.top = scoreTop;
}

void FrameLayout::LoadSidePanel(int width) {
    // Starting at the frame's width, the panel is fully out: SlideOutStep returns false until
    // SlideInStep has moved it.
    m_panel = {m_frameWidth, m_score.top, width, m_score.height};
    m_panelLoaded = true;
}

bool FrameLayout::SlideInStep() {
    const int target = PanelTarget();
    if (!m_panelLoaded || m_panel.left <= target) {
        return false;
    }
    // Example: frame 12000, panel 3000, target 8800: ten steps reach 9000, then the last 200 are
    // set exactly and the next call returns false.
    if (m_panel.left - target >= kSlideStep) {
        m_panel.left -= kSlideStep;
        m_score.width -= kSlideStep;
    } else {
        m_panel.left = target;
        m_score.width = target;
    }
    return true;
}

bool FrameLayout::SlideOutStep() {
    if (!m_panelLoaded || m_panel.left >= m_frameWidth) {
        return false;
    }
    // No final snap: from 8800 the steps run to 12100 before the check stops them.
    m_panel.left += kSlideStep;
    m_score.width += kSlideStep;
    return true;
}

void FrameLayout::UnloadSidePanel() {
    m_panelLoaded = false;
    // The browser's width is the frame width minus 200, the score's full width without the panel.
    m_score.width = m_browser.width;
}

void FrameLayout::Restack() {
    // With the browser on top, the score starts at the browser's height; the panel follows the
    // score either way.
    if (m_browserOnTop) {
        m_score.top = m_browser.height;
        m_browser.top = 0;
    } else {
        m_score.top = 0;
        m_browser.top = m_score.height;
    }
    // The side panel stands beside the score window.
    m_panel.top = m_score.top;
    m_panel.height = m_score.height;
}

}  // namespace quillane::app
