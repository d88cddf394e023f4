// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/zoom_feature.h"

#include <QScrollBar>
#include <algorithm>

#include "app/frame_layout.h"
#include "app/view_settings.h"
#include "editor/zoom.h"

namespace quillane::app::view {

// Each menu zoom command is registered here and goes through one shared path, and the panel's own
// Ctrl+wheel zoom gets the same freeze check and height limit. The zoom kept in the settings file
// is then applied.
ZoomFeature::ZoomFeature(ScoreWindow& window, CommandDispatcher& dispatcher, QString settingsPath,
                         Links links)
    : m_window(window), m_settingsPath(std::move(settingsPath)), m_links(std::move(links)) {
    editor::view::ScoreView* view = m_window.ScorePanel();
    // The shared path for the menu commands. When the frozen link reports true the command does
    // nothing. Otherwise next maps the current percent to the new one, and SetZoom clamps the
    // result.
    const auto turn = [this](std::function<int(int)> next) {
        if (m_links.frozen && m_links.frozen()) {
            return;
        }
        SetZoom(next(m_window.ScorePanel()->ZoomPercent()));
    };
    dispatcher.Register(QStringLiteral("mnuViewZoomIn"), [this, turn] {
        // Zoom in stops at the height limit but never lowers a zoom that is already above it. With
        // a limit of 150 and a current zoom of 200, max gives 200, so the result is at most 200
        // whatever ZoomInStep returns.
        turn([this](int z) { return std::min(editor::ZoomInStep(z), std::max(z, HeightLimit())); });
    });
    dispatcher.Register(QStringLiteral("mnuViewZoomOut"),
                        [turn] { turn([](int z) { return editor::ZoomOutStep(z); }); });
    dispatcher.Register(QStringLiteral("mnuViewZoomFull"),
                        [turn] { turn([](int) { return editor::kFullSizePercent; }); });
    dispatcher.Register(QStringLiteral("mnuViewZoomFit"),
                        [this, turn] { turn([this](int) { return FitZoom(); }); });
    // These hooks let the panel's Ctrl+wheel zoom obey the same freeze and the same height limit
    // as the menu commands.
    view->zoomAllowed = [this] { return !(m_links.frozen && m_links.frozen()); };
    view->zoomLimit = [this] { return HeightLimit(); };
    connect(view, &editor::view::ScoreView::zoomChanged, this, &ZoomFeature::ZoomChanged);

    // The status field is filled from the stored value directly, so it is right even when the
    // panel already stands at that zoom and nothing is set below.
    const int stored = StoredZoomPercent(m_settingsPath);
    m_window.StatusBar()->SetPanel(QStringLiteral("Zoom"), editor::ZoomText(stored));
    if (stored != view->ZoomPercent()) {
        view->SetZoomPercent(stored);
    }
}

void ZoomFeature::SetZoom(int percent) {
    // The percent is clamped here, so the menu lambdas may return any value.
    m_window.ScorePanel()->SetZoomPercent(editor::ClampZoom(percent));
}

// The frame's client height is split among the canvases. It is the height left after the window's
// fixed parts and one scroll bar per canvas. With a client height of 900, chrome of 200, two
// canvases and 16-pixel scroll bars, each canvas gets (900 − 200 − 32) / 2 = 334.
int ZoomFeature::AvailableCanvasHeight() const {
    const editor::view::ScoreView* view = m_window.ScorePanel();
    if (!m_links.clientHeight) {
        return 0;
    }
    // Toolbar, indicator strip and status bar stay; the scroll bar stays under each canvas.
    const int chrome = m_window.NaturalHeight() - view->minimumHeight();
    const int rows = view->AnswerCanvasVisible() ? 2 : 1;
    // The result is at least 1 whenever the frame height is known, so 0 means only that the height
    // is unknown.
    return std::max(
        1,
        (m_links.clientHeight() - chrome - rows * view->ScrollBar()->sizeHint().height()) / rows);
}

int ZoomFeature::FitZoom() const {
    return m_window.ScorePanel()->FitWidthPercent(AvailableCanvasHeight());
}

// With no known frame height, zooming in is bounded only by the maximum zoom.
int ZoomFeature::HeightLimit() const {
    const int canvasHeight = AvailableCanvasHeight();
    if (canvasHeight <= 0) {
        return editor::kMaxZoomPercent;
    }
    return std::max(editor::kFullSizePercent,
                    m_window.ScorePanel()->FitHeightPercent(canvasHeight));
}

// The new zoom is shown and stored, and the frame is told how much taller the panel became. For
// example, a panel of 300 px at the old zoom and 450 px at the new one reports 150 px converted to
// twips by kTwipsPerPixel.
void ZoomFeature::ZoomChanged(int from, int to) {
    const editor::view::ScoreView* view = m_window.ScorePanel();
    m_window.StatusBar()->SetPanel(QStringLiteral("Zoom"), editor::ZoomText(to));
    StoreZoomPercent(m_settingsPath, to);
    if (m_links.scorePanelGrew) {
        m_links.scorePanelGrew((view->PanelHeightAt(to) - view->PanelHeightAt(from)) *
                               kTwipsPerPixel);
    }
}

}  // namespace quillane::app::view
