// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "app/command_dispatcher.h"
#include "app/view/score_window.h"

namespace quillane::app::view {

// The zoom of the score panel in the running program: the View menu's 拡大, 縮小, 100% and
// 幅に合わせる (mnuViewZoomIn, mnuViewZoomOut, mnuViewZoomFull, mnuViewZoomFit), Ctrl + wheel
// over the score (the panel turns the zoom itself), the status bar's "Zoom" field, and the
// zoom kept in the user's view settings file. While the zoom changes the score window's
// height follows the panel's.
class ZoomFeature : public QObject {
public:
    struct Links {
        // The score panel grew by this many twips (negative: shrank).
        std::function<void(int twips)> scorePanelGrew;
        // The height in pixels the frame gives its children (the most the score window may
        // take when the zoom is fitted).
        std::function<int()> clientHeight;
        // The zoom stays as it is (the browser fills the frame).
        std::function<bool()> frozen;
    };

    ZoomFeature(ScoreWindow& window, CommandDispatcher& dispatcher, QString settingsPath,
                Links links);

    // Turns the zoom (clamped to 50 % .. 400 %), shows it and keeps it.
    void SetZoom(int percent);
    // The zoom at which the score fills the panel's width, no taller than the frame.
    int FitZoom() const;
    // The largest zoom whose canvases still fit the frame's height (never below 100 %):
    // zooming in stops there, so that no part of the staves is cut off below the frame.
    int HeightLimit() const;

private:
    // The height in pixels one canvas may take in the frame; 0 when the frame is not known.
    int AvailableCanvasHeight() const;
    void ZoomChanged(int from, int to);

    ScoreWindow& m_window;
    QString m_settingsPath;
    Links m_links;
};

}  // namespace quillane::app::view
