// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/view/score_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "document/coordinates.h"
#include "editor/zoom.h"
#include "render/score_glyphs.h"

namespace quillane::editor::view {

using document::Element;

namespace {

enum MouseEventType { kPress, kMove, kRelease, kDoubleClick };

constexpr int32_t kNotePanelColour = 0xB4F0FF;
constexpr int32_t kPlayBarColour = 0x00C000;

// A small quarter note whose head is the hot spot.
QCursor MakeNoteCursor() {
    // Draws a 32 by 32 cursor on a transparent pixmap: the stem runs from y 18 up to y 3 at x
    // 19.5, and the head is an ellipse centred at (15, 19), so the hot spot given at the end sits
    // on the head's centre.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(19.5, 18), QPointF(19.5, 3));
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    // Moving the origin to the head's centre lets the rotation turn the ellipse about that centre,
    // so the head stays on the hot spot whatever the angle.
    p.translate(15, 19);
    p.rotate(-20);
    p.drawEllipse(QRectF(-5, -3.5, 10, 7));
    p.end();
    return QCursor(pixmap, 15, 19);
}

// Maps a document list type to a hit kind; any type other than notes and score symbols yields
// ChordBox.
ElementKind KindOfLabelType(int labelType) {
    switch (labelType) {
        case document::kNoteElement:
            return ElementKind::Note;
        case document::kScoreSymbol:
            return ElementKind::Symbol;
        default:
            return ElementKind::ChordBox;
    }
}

// The reverse mapping: every kind other than Note and Symbol, None and PlayBarHandle included,
// yields the chord-box list type.
int LabelTypeOfKind(ElementKind kind) {
    switch (kind) {
        case ElementKind::Note:
            return document::kNoteElement;
        case ElementKind::Symbol:
            return document::kScoreSymbol;
        default:
            return document::kChordBox;
    }
}

// Half-open box: the left and top edges are inside, the right and bottom ones are not. For
// example, Left 10 with Width 20 covers x from 10 up to but not including 30. An element with zero
// width or height never contains a point.
bool Contains(const Element& e, QPointF pos) {
    return pos.x() >= e.Left && pos.x() < e.Left + e.Width && pos.y() >= e.Top &&
           pos.y() < e.Top + e.Height;
}

// A square of kPlayBarHandleSize at the fixed top kPlayBarHandleTop, centred on the line's first
// end x1 whatever the line's lean. With integer halving, a size of 9 at x 100 spans 96 to 104.
QRect HandleRect(const QLine& line) {
    return {line.x1() - kPlayBarHandleSize / 2, kPlayBarHandleTop, kPlayBarHandleSize,
            kPlayBarHandleSize};
}

}  // namespace

ScoreView::ScoreView(document::Score& score, core::CommandStateTable& commands,
                     IStatusBar* statusBar, ScoreViewSettings settings, QWidget* parent)
    : QWidget(parent),
      m_score(score),
      m_commands(commands),
      m_statusBar(statusBar),
      m_settings(std::move(settings)) {
    // An empty family name means the font failed to load; it is recorded below, and the music font
    // is still built from that name.
    const QString family =
        render::LoadMusicFont(m_settings.appFolder + QStringLiteral("/bravura.otf"));
    m_musicFontLoaded = !family.isEmpty();
    m_musicFont = render::MusicFont(family);
    m_noteCursor = MakeNoteCursor();
    // Tracking lets moves without a held button reach mouseMoveEvent, which resets the cursor over
    // the bare panel.
    setMouseTracking(true);

    // The chord-member canvas is a direct child of the view; lower() below keeps it beneath the
    // viewports, so it is seen only where viewport 0 has moved right of it.
    m_canvases[2] = new ScoreCanvas(this, document::kChordMemberCanvas, this);
    m_canvases[2]->setGeometry(0, 0, kChordMemberCanvasWidth, kCanvasHeight);
    for (int i = 0; i < 2; ++i) {
        auto* viewport = new QWidget(this);
        viewport->setMouseTracking(true);
        viewport->setAutoFillBackground(false);
        m_viewports[static_cast<size_t>(i)] = viewport;
        // Canvases 0 and 1 are children of their viewports, so a viewport clips its canvas and
        // moving the canvas inside it scrolls the score.
        m_canvases[static_cast<size_t>(i)] = new ScoreCanvas(this, i, viewport);
        // Keys always reach the main canvas's key handler.
        viewport->setFocusProxy(m_canvases[0]);
        // The filter lets eventFilter see moves over a viewport's own area, which it treats as
        // leaving the score.
        viewport->installEventFilter(this);
    }
    // Set after the canvases' constructor, which gives every canvas NoFocus; the main canvas is
    // the only one that takes the focus.
    m_canvases[0]->setFocusPolicy(Qt::StrongFocus);
    m_viewports[1]->hide();
    m_canvases[2]->lower();

    m_scrollBar = new QScrollBar(Qt::Horizontal, this);
    // This range holds until ApplyScrollBar sets the one from a layout or a resize.
    m_scrollBar->setRange(0, 100);
    m_scrollBar->hide();
    // ApplyScrollBar blocks this signal and calls ApplyScroll itself, so a layout change places
    // the canvases once and not for each setter.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &ScoreView::ApplyScroll);

    // As a child of canvas 0, the panel's move() is in that canvas's screen coordinates and the
    // panel scrolls with it.
    m_notePanel = new QLabel(m_canvases[0]);
    m_notePanel->setFrameShape(QFrame::Box);
    m_notePanel->setAutoFillBackground(true);
    QPalette palette = m_notePanel->palette();
    palette.setColor(QPalette::Window, render::ColourOfValue(kNotePanelColour));
    palette.setColor(QPalette::WindowText, Qt::black);
    m_notePanel->setPalette(palette);
    // Mouse events pass through the panel to the canvas beneath, so moving onto the panel does not
    // cut off the canvas's move events.
    m_notePanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_notePanel->hide();

    // The timer's slot is its direction (0 left, 1 right); each lambda captures its own d, so each
    // tick steps the right way.
    for (int d = 0; d < 2; ++d) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, d] { ContinuousScrollStep(d); });
        m_scrollTimers[static_cast<size_t>(d)] = timer;
    }
    for (int i = 0; i < 2; ++i) {
        m_playBar[static_cast<size_t>(i)] =
            QLine(80, kPlayBarTop, 80, kPlayBarTop + kPlayBarLength);
    }
    // Canvas plus scroll bar at 100 %; PlaceCanvases later sets the minimum from PanelHeightAt at
    // the current zoom.
    setMinimumHeight(kCanvasHeight + m_scrollBar->sizeHint().height());
}

ScoreView::~ScoreView() = default;

// Returns null for an index outside 0 to 2; Viewport below allows only 0 and 1.
ScoreCanvas* ScoreView::Canvas(int index) const {
    return index >= 0 && index < 3 ? m_canvases[static_cast<size_t>(index)] : nullptr;
}

QWidget* ScoreView::Viewport(int index) const {
    return index >= 0 && index < 2 ? m_viewports[static_cast<size_t>(index)] : nullptr;
}

// width() is on the screen's scale, so it is taken back through the zoom to get score pixels.
int ScoreView::InnerScoreWidth() const {
    return editor::ToScoreLength(width(), m_zoom);
}

QPointF ScoreView::ToScreen(QPointF scorePoint) const {
    return editor::ToScreenPoint(scorePoint, m_zoom);
}

int ScoreView::ToScreen(int scorePixels) const {
    return editor::ToScreen(scorePixels, m_zoom);
}

void ScoreView::SizeCanvases() {
    const int height = ToScreen(kCanvasHeight);
    for (int i = 0; i < 2; ++i) {
        m_canvases[static_cast<size_t>(i)]->resize(ToScreen(m_canvasWidths[static_cast<size_t>(i)]),
                                                   height);
    }
    // The chord-member canvas keeps its fixed score width at the view's origin; only its screen
    // size follows the zoom.
    m_canvases[2]->setGeometry(0, 0, ToScreen(kChordMemberCanvasWidth), height);
}

void ScoreView::SetZoomPercent(int percent) {
    // The clamp comes first, so a request that clamps to the current zoom changes nothing and
    // emits nothing.
    const int zoom = editor::ClampZoom(percent);
    if (zoom == m_zoom) {
        return;
    }
    const int from = m_zoom;
    m_zoom = zoom;
    // The panel's place was worked out at the old scale, so it is hidden until the next pointer
    // move places it again.
    m_notePanel->hide();
    SizeCanvases();
    if (m_chordMemberOpen) {
        // Puts viewport 0 fully right of an open chord-member window at the new scale, even when a
        // slide was midway.
        m_viewportLeft = kChordMemberCanvasWidth;
    }
    FormResize();
    Refresh();
    emit zoomChanged(from, zoom);
}

int ScoreView::FitWidthPercent(int maxCanvasHeight) const {
    // Without measures there is no score width to fit, so 100 % is returned.
    if (m_layout.measures <= 0) {
        return editor::kFullSizePercent;
    }
    // The chord-member window is drawn at the same zoom beside the viewport.
    const int scoreWidth = m_canvasWidths[0] + (m_chordMemberOpen ? kChordMemberCanvasWidth : 0);
    return editor::FitWidthZoom(width(), scoreWidth, maxCanvasHeight, kCanvasHeight);
}

int ScoreView::FitHeightPercent(int maxCanvasHeight) const {
    // The 64-bit product avoids overflow, and the truncating division rounds down, so the canvas
    // is not taller than the limit unless ClampZoom raises the zoom to its minimum.
    return editor::ClampZoom(static_cast<int>(100LL * maxCanvasHeight / kCanvasHeight));
}

int ScoreView::PanelHeightAt(int percent) const {
    const int canvas = editor::ToScreen(kCanvasHeight, percent);
    // The answer canvas adds a second canvas height only while it is shown.
    return canvas + m_scrollBar->sizeHint().height() + (m_answerVisible ? canvas : 0);
}

bool ScoreView::DrawStaves() {
    // The panel may not have been shown (and resized) yet.
    m_viewportWidth = std::max(
        0, m_chordMemberOpen ? InnerScoreWidth() - kChordMemberCanvasWidth : InnerScoreWidth());
    DrawStavesInput input;
    input.mainCanvasWidth = m_canvasWidths[0];
    input.viewportWidth = m_viewportWidth;
    input.keyNameLanguage = m_settings.keyNameLanguage;
    const auto layout = editor::DrawStaves(m_score, input, m_statusBar, m_settings.prompter);
    // On failure the method returns before any state is touched, so the old layout and drawing
    // remain.
    if (!layout) {
        return false;
    }
    m_layout = *layout;
    // The note-name panel named a place of the score that was just removed.
    m_notePanel->hide();
    m_notePanel->clear();
    m_drag = false;
    m_movingNote = 0;
    m_front.clear();
    // Without this a release after a redraw would be sent to an element captured before it.
    m_capturing = false;
    for (int i = 0; i < 2; ++i) {
        // The widths are copied before SizeCanvases, which reads them.
        m_canvasWidths[static_cast<size_t>(i)] = m_layout.canvases[static_cast<size_t>(i)].width;
    }
    SizeCanvases();
    SetAnswerCanvasVisible(false);
    // SetAnswerCanvasVisible already placed the canvases, but this places them again with the
    // layout's scroll state.
    ApplyScrollBar(m_layout.scrollBar);
    Refresh();
    emit stavesDrawn();
    return true;
}

void ScoreView::Refresh() {
    for (ScoreCanvas* canvas : m_canvases) {
        canvas->update();
    }
}

void ScoreView::FormResize() {
    ResizeInput input;
    input.innerWidth = InnerScoreWidth();
    input.chordMemberWindowOpen = m_chordMemberOpen;
    input.viewportHeight = kCanvasHeight;
    input.scrollBarHeight = m_scrollBar->sizeHint().height();
    // Without measures the empty staves fill the pane.
    if (m_layout.measures <= 0) {
        const int paneWidth =
            std::max(0, input.chordMemberWindowOpen ? input.innerWidth - kChordMemberCanvasWidth
                                                    : input.innerWidth);
        for (int i = 0; i < 2; ++i) {
            CanvasFrame& frame = m_layout.canvases[static_cast<size_t>(i)];
            frame.width = paneWidth;
            frame.staffRight = paneWidth - 45;
            m_canvasWidths[static_cast<size_t>(i)] = paneWidth;
        }
        SizeCanvases();
    }
    // Read after the branch above, so an empty score fits the widths it was just given.
    input.canvasWidth = m_canvasWidths[0];
    const ResizeLayout fitted = editor::FormResize(input);
    m_viewportWidth = fitted.viewportWidth;
    if (m_chordMemberOpen) {
        m_viewportLeft = kChordMemberCanvasWidth;
    }
    ApplyScrollBar(fitted.scrollBar);
}

void ScoreView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every resize refits the viewport and scroll bar and, with them, the scroll position.
    FormResize();
}

void ScoreView::ApplyScrollBar(const ScrollBarState& state) {
    // The blocker keeps valueChanged from placing the canvases while the range and value are half
    // set; ApplyScroll at the end does it once.
    const QSignalBlocker block(m_scrollBar);
    m_scrollBar->setRange(state.minimum, state.maximum);
    m_scrollBar->setPageStep(state.largeChange);
    m_scrollBar->setSingleStep(state.smallChange);
    // The value is set after the range, so the range in force clamps it.
    m_scrollBar->setValue(state.value);
    m_scrollBar->setVisible(state.visible);
    ApplyScroll(state.value);
}

void ScoreView::ApplyScroll(int value) {
    // CanvasLeftOfScroll turns the scroll value into the canvas's left edge in score pixels;
    // scrollValueChanged is emitted even when the value is the old one.
    m_canvasLeft = CanvasLeftOfScroll(value, m_viewportWidth, m_canvasWidths[0]);
    PlaceCanvases();
    emit scrollValueChanged(value);
}

void ScoreView::PlaceCanvases() {
    const int scrollHeight = m_scrollBar->sizeHint().height();
    // All geometry is kept in score pixels and only scaled here. Viewport 0, the scroll bar and
    // viewport 1 stack downwards, sharing one left edge and width.
    const int left = ToScreen(m_viewportLeft);
    // At 100 % the viewport is the score's width; zoomed it reaches the panel's right edge
    // (the score's width rounds down to whole score pixels).
    const int viewportWidth =
        m_zoom == editor::kFullSizePercent
            ? std::max(0, m_viewportWidth)
            : std::max(0, std::max(ToScreen(m_viewportWidth), width() - left));
    const int canvasHeight = ToScreen(kCanvasHeight);
    m_viewports[0]->setGeometry(left, 0, viewportWidth, canvasHeight);
    m_scrollBar->setGeometry(left, canvasHeight, viewportWidth, scrollHeight);
    m_viewports[1]->setGeometry(left, canvasHeight + scrollHeight, viewportWidth, canvasHeight);
    for (int i = 0; i < 2; ++i) {
        // Both canvases move by the same left edge, so the answer canvas scrolls with the main
        // one; the chord-member canvas does not scroll.
        m_canvases[static_cast<size_t>(i)]->move(ToScreen(m_canvasLeft), 0);
    }
    // The minimum height is refreshed here because the answer viewport or the zoom may have
    // changed.
    setMinimumHeight(PanelHeightAt(m_zoom));
}

int ScoreView::ScrollValue() const {
    return m_scrollBar->value();
}

void ScoreView::SetScrollValue(int value) {
    // setValue with the current value emits no valueChanged, so ApplyScroll is called directly to
    // still place the canvases and emit scrollValueChanged.
    if (value == m_scrollBar->value()) {
        ApplyScroll(value);
    } else {
        m_scrollBar->setValue(value);
    }
}

int ScoreView::CanvasLeft() const {
    return m_canvasLeft;
}
int ScoreView::ViewportWidth() const {
    return m_viewportWidth;
}
int ScoreView::CanvasWidth() const {
    return m_canvasWidths[0];
}

void ScoreView::StartContinuousScroll(int direction, int intervalMs) {
    // Any direction other than 0 or 1 is ignored; the interval is raised to at least 1 ms.
    if (direction < 0 || direction > 1) {
        return;
    }
    // 1 - direction is the opposite timer, so scrolling never runs both ways at once.
    m_scrollTimers[static_cast<size_t>(1 - direction)]->stop();
    m_scrollTimers[static_cast<size_t>(direction)]->start(std::max(1, intervalMs));
}

void ScoreView::StopContinuousScroll() {
    for (QTimer* timer : m_scrollTimers) {
        timer->stop();
    }
}

bool ScoreView::ContinuousScrollRunning(int direction) const {
    return direction >= 0 && direction < 2 &&
           m_scrollTimers[static_cast<size_t>(direction)]->isActive();
}

void ScoreView::ContinuousScrollStep(int direction) {
    // ContinuousScrollTick judges from the current value; when it says stop, only this direction's
    // timer is stopped.
    const ScrollTick tick = ContinuousScrollTick(direction, m_scrollBar->value());
    if (tick.stop) {
        m_scrollTimers[static_cast<size_t>(direction)]->stop();
        return;
    }
    SetScrollValue(tick.value);
}

void ScoreView::SetChordMemberWindowOpen(bool open) {
    m_chordMemberOpen = open;
    // FormResize recomputes the viewport width without the chord-member window's width.
    FormResize();
}

void ScoreView::SetViewportLeft(int left) {
    m_viewportLeft = left;
    // Only moves the widgets without refitting widths, so each step of a slide stays cheap.
    PlaceCanvases();
}

void ScoreView::SetAnswerCanvasVisible(bool visible) {
    m_answerVisible = visible;
    m_viewports[1]->setVisible(visible);
    PlaceCanvases();
}

void ScoreView::SetPlayBarVisible(int canvas, bool visible) {
    // Only canvases 0 and 1 have a play bar; others are ignored, and only the affected canvas is
    // repainted.
    if (canvas < 0 || canvas > 1) {
        return;
    }
    m_playBarVisible[static_cast<size_t>(canvas)] = visible;
    m_canvases[static_cast<size_t>(canvas)]->update();
}

bool ScoreView::PlayBarVisible(int canvas) const {
    return canvas >= 0 && canvas < 2 && m_playBarVisible[static_cast<size_t>(canvas)];
}

void ScoreView::SetPlayBarX(int canvas, int x) {
    SetPlayBarLine(canvas, QLine(x, kPlayBarTop, x, kPlayBarTop + kPlayBarLength));
}

void ScoreView::SetPlayBarLine(int canvas, QLine line) {
    if (canvas < 0 || canvas > 1) {
        return;
    }
    m_playBar[static_cast<size_t>(canvas)] = line;
    m_canvases[static_cast<size_t>(canvas)]->update();
}

QLine ScoreView::PlayBarLine(int canvas) const {
    return canvas >= 0 && canvas < 2 ? m_playBar[static_cast<size_t>(canvas)] : QLine();
}

void ScoreView::CalcIndicator(int slot, int phase, bool placeBar) {
    ScrollView view;
    // The scroll state is read from the widgets, so the hidden scroll bar and the current left
    // edge both feed the decision whether to page.
    view.scrollBarVisible = !m_scrollBar->isHidden();
    view.value = m_scrollBar->value();
    view.canvasLeft = m_canvasLeft;
    view.canvasWidth = m_canvasWidths[0];
    view.viewportWidth = m_viewportWidth;
    const PlayBarUpdate update =
        editor::CalcIndicator(slot, phase, m_layout.beats, placeBar, view, m_follower);
    // The counters are emitted on every call; the bar and the scroll position change only when the
    // update says placed.
    emit countersChanged(update.counters.measure, update.counters.beat, update.counters.phase);
    if (update.placed) {
        SetPlayBarX(m_activePlayCanvas, update.x);
        if (update.scrollValue) {
            SetScrollValue(*update.scrollValue);
        }
    }
}

void ScoreView::SetDragInProgress(bool drag, int movingNote) {
    m_drag = drag;
    // The moving note is cleared when a drag ends, so its ledger lines are drawn again; the
    // refresh applies that at once.
    m_movingNote = drag ? movingNote : 0;
    Refresh();
}

void ScoreView::SetPointerShape(PointerShape shape) {
    // Only the main canvas's cursor is set; OverBackground sets the cursors of the view and
    // viewports.
    switch (shape) {
        case PointerShape::Unchanged:
            break;
        case PointerShape::Arrow:
            m_canvases[0]->setCursor(Qt::ArrowCursor);
            break;
        case PointerShape::NoteCursor:
            m_canvases[0]->setCursor(m_noteCursor);
            break;
        case PointerShape::NoDrop:
            m_canvases[0]->setCursor(Qt::ForbiddenCursor);
            break;
    }
}

ElementHit ScoreView::ElementAt(int canvas, QPointF pos) const {
    // The handle is tested first, with the point rounded to whole pixels, and only on canvas 0 or
    // 1 while its bar is shown.
    if (canvas >= 0 && canvas < 2 && m_playBarVisible[static_cast<size_t>(canvas)] &&
        HandleRect(m_playBar[static_cast<size_t>(canvas)]).contains(pos.toPoint())) {
        return {ElementKind::PlayBarHandle, canvas};
    }
    // An element counts only if it exists in its list, is visible, lies on this canvas and
    // contains the point; front entries whose element has gone are skipped, not removed.
    const auto usable = [&](ElementKind kind, int index) {
        const Element* e = m_score.List(LabelTypeOfKind(kind)).Find(index);
        return e != nullptr && e->IsVisible() && e->Canvas() == canvas && Contains(*e, pos);
    };
    // The front list is searched from its end, so the element brought forward last is found first.
    for (auto it = m_front.rbegin(); it != m_front.rend(); ++it) {
        if (usable(it->kind, it->index)) {
            return *it;
        }
    }
    // Notes, then symbols, then chord boxes, each from the last index back: of two overlapping
    // notes at 3 and 7, note 7 is hit unless note 3 was brought to the front. Nothing found gives
    // kind None with index 0.
    for (int type : {document::kNoteElement, document::kScoreSymbol, document::kChordBox}) {
        const std::vector<int> indices = m_score.List(type).Indices();
        for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
            if (usable(KindOfLabelType(type), *it)) {
                return {KindOfLabelType(type), *it};
            }
        }
    }
    return {};
}

void ScoreView::BringToFront(ElementKind kind, int index) {
    const ElementHit hit{kind, index};
    // An earlier entry for the same element is removed first, so each element appears once and the
    // latest is at the end.
    m_front.erase(std::remove(m_front.begin(), m_front.end(), hit), m_front.end());
    m_front.push_back(hit);
    Refresh();
}

void ScoreView::CanvasMouseEvent(int canvas, QMouseEvent* event, int type) {
    CanvasMouse mouse;
    mouse.canvas = canvas;
    // The point is turned into score pixels before any hit test, so hits do not depend on the
    // zoom.
    mouse.pos = editor::ToScorePoint(event->position(), m_zoom);
    mouse.button = event->button();
    mouse.buttons = event->buttons();
    mouse.modifiers = event->modifiers();
    // A press hit-tests and captures. Moves and releases during a capture reuse the captured hit
    // without testing again, so a drag keeps going to the pressed element even off it. Double
    // clicks and uncaptured moves are tested afresh.
    if (type == kPress) {
        mouse.hit = ElementAt(canvas, mouse.pos);
        m_captured = mouse.hit;
        m_capturing = true;
    } else if ((type == kMove || type == kRelease) && m_capturing) {
        mouse.hit = m_captured;
    } else {
        mouse.hit = ElementAt(canvas, mouse.pos);
    }
    // Capture ends only when no button remains held: pressing left and right, then releasing
    // right, keeps the capture.
    if (type == kRelease && event->buttons() == Qt::NoButton) {
        m_capturing = false;
    }

    if (type == kMove && canvas == document::kMainCanvas) {
        m_pointer = mouse.pos;
        const ElementKind kind = mouse.hit.kind;
        // The canvas's pointer rule applies over empty canvas or a symbol whose IsFix is false,
        // and only once measures exist; other hits leave the cursor to the signal's receivers.
        bool canvasRule = kind == ElementKind::None;
        if (kind == ElementKind::Symbol) {
            const Element* symbol = m_score.Symbols.Find(mouse.hit.index);
            canvasRule = symbol != nullptr && !symbol->IsFix();
        }
        if (canvasRule && m_layout.measures > 0) {
            SetPointerShape(CanvasPointerShape(InNoteArea(m_score, m_pointer.x(), m_pointer.y()),
                                               m_mode, m_drag));
        }
        // The note panel and status feedback follow the pointer over empty canvas, notes and
        // symbols, but not over chord boxes or the play-bar handle.
        if (kind == ElementKind::None || kind == ElementKind::Note || kind == ElementKind::Symbol) {
            ShowPointerFeedback(m_pointer);
        }
    }

    // Emitted after capture and feedback are updated, so receivers see the current pointer
    // position and capture state.
    switch (type) {
        case kPress:
            emit mousePressed(mouse);
            break;
        case kMove:
            emit mouseMoved(mouse);
            break;
        case kRelease:
            emit mouseReleased(mouse);
            break;
        default:
            emit mouseDoubleClicked(mouse);
            break;
    }
}

void ScoreView::ShowPointerFeedback(QPointF pos) {
    // The menu's check state is read on each move, so turning the option off takes effect at the
    // next move.
    const bool option = m_commands.IsChecked(QStringLiteral("mnuViewNotePanel"));
    const auto feedback = ShowPointerNote(m_score, pos.x(), pos.y(), m_mode, option, m_drag, 0);
    // With no feedback the panel and status bar are left as they were.
    if (!feedback) {
        return;
    }
    if (feedback->panelVisible) {
        m_notePanel->setText(feedback->panelCaption);
        m_notePanel->adjustSize();
        // The panel stands its own width right of the pointer.
        m_notePanel->move(ToScreen(static_cast<int>(feedback->panelLeft)) + m_notePanel->width(),
                          ToScreen(static_cast<int>(feedback->panelTop)));
        m_notePanel->raise();
        m_notePanel->show();
    } else {
        m_notePanel->hide();
        m_notePanel->clear();
    }
    // The status bar is optional, so panels 4 and 5 are set only when one was given.
    if (m_statusBar != nullptr) {
        m_statusBar->SetPanel(StatusPanel(4), feedback->panel4);
        m_statusBar->SetPanel(StatusPanel(5), feedback->panel5);
    }
}

void ScoreView::OverBackground() {
    // The view's and viewports' cursors are reset, not the canvases'; the panel is hidden but
    // keeps its text.
    setCursor(Qt::ArrowCursor);
    for (QWidget* viewport : m_viewports) {
        viewport->setCursor(Qt::ArrowCursor);
    }
    m_notePanel->hide();
    emit pointerLeftScore();
}

void ScoreView::mouseMoveEvent(QMouseEvent* event) {
    // The view's own moves come only from the panel area outside the viewports.
    OverBackground();
    QWidget::mouseMoveEvent(event);
}

void ScoreView::wheelEvent(QWheelEvent* event) {
    // The canvases and viewports leave the wheel to the panel.
    if (!(event->modifiers() & Qt::ControlModifier) || (zoomAllowed && !zoomAllowed())) {
        m_wheelTurn = 0;
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    // One notch is 120 units, so a wheel sending 40 per event zooms on every third event. The
    // remainder is kept, and the division truncates towards zero: -130 gives -1 notch with -10
    // left.
    m_wheelTurn += event->angleDelta().y();
    const int notches = m_wheelTurn / 120;
    if (notches != 0) {
        m_wheelTurn -= notches * 120;
        int zoom = editor::ZoomAfterWheel(m_zoom, notches);
        if (notches > 0 && zoomLimit) {
            // Zooming in stops where the canvas would no longer fit; a zoom already beyond
            // it (a smaller window) stays.
            zoom = std::min(zoom, std::max(m_zoom, zoomLimit()));
        }
        SetZoomPercent(zoom);
    }
}

bool ScoreView::eventFilter(QObject* watched, QEvent* event) {
    // The canvases handle their own moves, so this reacts to moves over the bare parts of a
    // viewport; the event is not consumed.
    if (event->type() == QEvent::MouseMove &&
        (watched == m_viewports[0] || watched == m_viewports[1])) {
        OverBackground();
    }
    return QWidget::eventFilter(watched, event);
}

// --- ScoreCanvas ---

ScoreCanvas::ScoreCanvas(ScoreView* view, int index, QWidget* parent)
    : QWidget(parent), m_view(view), m_index(index) {
    setMouseTracking(true);
    // paintEvent fills the whole rectangle white first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // Canvases 0 and 1 start with no width until SizeCanvases gives them their layout width.
    resize(index == document::kChordMemberCanvas ? kChordMemberCanvasWidth : 0, kCanvasHeight);
}

void ScoreCanvas::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const document::Score& score = m_view->m_score;
    const CanvasFrame& frame = m_view->m_layout.canvases[static_cast<size_t>(m_index)];
    p.fillRect(rect(), Qt::white);

    // The score is drawn in its own pixels; zoomed, one scale takes them to the screen and
    // the lines thicken with it (never below a screen pixel).
    const int zoom = m_view->m_zoom;
    // A zero-width pen is one screen pixel. Zoomed, the cosmetic pen is not scaled again, its
    // width being the rounded scale and at least 1: 250 % gives 3 pixels, 140 % gives 1.
    QPen linePen(Qt::black, 0);
    if (zoom != editor::kFullSizePercent) {
        p.scale(zoom / 100.0, zoom / 100.0);
        linePen = QPen(Qt::black, std::max(1.0, std::round(zoom / 100.0)));
        linePen.setCosmetic(true);
    }

    // Staff lines, bar lines, measure numbers and the brace: 1 px black lines on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(linePen);
    const int right = frame.staffRight;
    // A staff right edge left of kStaffLeft, as in a very narrow empty pane, draws no staff lines.
    if (right >= kStaffLeft) {
        for (int y : kTrebleLineYs) {
            p.drawLine(kStaffLeft, y, right, y);
        }
        for (int y : kBassLineYs) {
            p.drawLine(kStaffLeft, y, right, y);
        }
    }
    for (int x : frame.verticalLines) {
        p.drawLine(x, kSystemBottom, x, kSystemTop);
    }
    if (!frame.measureNumbers.empty()) {
        // The first font family listed is preferred; the 11-pixel size is in score pixels and
        // scales with the painter.
        QFont numberFont(QStringList{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")});
        numberFont.setPixelSize(11);
        p.setFont(numberFont);
        const QFontMetrics metrics(numberFont);
        for (const MeasureNumberLabel& number : frame.measureNumbers) {
            // drawText takes a baseline, so adding the ascent makes the label's top sit at
            // number.top.
            p.drawText(number.left, number.top + metrics.ascent(), number.text);
        }
    }

    // Ledger lines of the notes that stand in the note area (not of a note being dragged).
    for (int index : score.Notes.Indices()) {
        const Element& note = *score.Notes.Find(index);
        // Ledger lines are skipped for hidden notes, notes of another canvas, the note being
        // dragged and notes outside the note area.
        if (!note.IsVisible() || note.Canvas() != m_index ||
            (m_view->m_drag && index == m_view->m_movingNote) ||
            !InNoteArea(score, note.CentreX(), note.CentreY())) {
            continue;
        }
        // The note's left edge is rounded to a whole pixel, so each ledger line runs crisply from
        // 2 to 22 pixels right of it.
        const int left = static_cast<int>(std::lround(note.Left));
        for (int y : LedgerLineYs(document::RawStepOfY(note.CentreY()))) {
            p.drawLine(left + 2, y, left + 22, y);
        }
    }

    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (frame.braceVisible) {
        render::DrawBrace(p, m_view->m_musicFont);
    }

    // Elements: chord boxes, score symbols, notes; those brought to the front last.
    const auto& front = m_view->m_front;
    const auto drawElement = [&](ElementKind kind, const Element& e) {
        if (kind == ElementKind::ChordBox) {
            // Chord boxes are drawn without antialiasing, which is turned back on for the glyphs
            // after them.
            p.setRenderHint(QPainter::Antialiasing, false);
            render::DrawChordBox(p, e);
            p.setRenderHint(QPainter::Antialiasing, true);
        } else {
            render::DrawGlyphElement(p, e, m_view->m_musicFont);
        }
    };
    // Painted in the reverse of ElementAt's search order, so the element on top is the one found
    // first. Front elements are skipped here and drawn after, in list order, the latest on top.
    for (int type : {document::kChordBox, document::kScoreSymbol, document::kNoteElement}) {
        const ElementKind kind = KindOfLabelType(type);
        const document::ElementList& list = score.List(type);
        for (int index : list.Indices()) {
            const Element& e = *list.Find(index);
            if (!e.IsVisible() || e.Canvas() != m_index ||
                std::find(front.begin(), front.end(), ElementHit{kind, index}) != front.end()) {
                continue;
            }
            drawElement(kind, e);
        }
    }
    for (const ElementHit& hit : front) {
        const Element* e = score.List(LabelTypeOfKind(hit.kind)).Find(hit.index);
        if (e != nullptr && e->IsVisible() && e->Canvas() == m_index) {
            drawElement(hit.kind, *e);
        }
    }

    // The play bar and its handle.
    if (m_index < 2 && m_view->m_playBarVisible[static_cast<size_t>(m_index)]) {
        const QLine line = m_view->m_playBar[static_cast<size_t>(m_index)];
        const QColor green = render::ColourOfValue(kPlayBarColour);
        p.setPen(QPen(green, 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(line);
        const QRectF handle = HandleRect(line);
        // A downward triangle: its top edge is 6 pixels below the handle's top and 4 pixels in
        // from each side, its tip at the bottom centre.
        QPainterPath arrow;
        arrow.moveTo(handle.left() + 4, handle.top() + 6);
        arrow.lineTo(handle.right() - 4, handle.top() + 6);
        arrow.lineTo(handle.center().x(), handle.bottom());
        arrow.closeSubpath();
        p.setPen(QPen(Qt::darkGreen, 1));
        p.setBrush(green);
        p.drawPath(arrow);
    }
}

void ScoreCanvas::mousePressEvent(QMouseEvent* event) {
    // Each mouse handler only passes the canvas index and event type; the view converts, hit-tests
    // and emits.
    m_view->CanvasMouseEvent(m_index, event, kPress);
}

void ScoreCanvas::mouseMoveEvent(QMouseEvent* event) {
    m_view->CanvasMouseEvent(m_index, event, kMove);
}

void ScoreCanvas::mouseReleaseEvent(QMouseEvent* event) {
    m_view->CanvasMouseEvent(m_index, event, kRelease);
}

void ScoreCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    m_view->CanvasMouseEvent(m_index, event, kDoubleClick);
}

void ScoreCanvas::keyPressEvent(QKeyEvent* event) {
    // Only the main canvas reports keys; the others never take the focus.
    if (m_index == document::kMainCanvas) {
        emit m_view->keyPressed(event->key(), event->modifiers(), event->text());
    }
}

void ScoreCanvas::keyReleaseEvent(QKeyEvent* event) {
    if (m_index == document::kMainCanvas) {
        emit m_view->keyReleased(event->key(), event->modifiers());
    }
}

bool ScoreCanvas::event(QEvent* event) {
    // In the play mode the keypad's + and - (with Ctrl too) set the tempo: they do not reach
    // the zoom's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && m_view->m_mode == EditMode::Play) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::KeypadModifier) &&
            (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus)) {
            // Accepting the override makes Qt deliver the key as a normal key press, so
            // keyPressEvent emits keyPressed and the shortcut does not fire.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// Returning false keeps the focus where it is and lets Tab and Backtab go on to keyPressEvent.
bool ScoreCanvas::focusNextPrevChild(bool /*next*/) {
    // Tab belongs to the score's key handler, not to focus navigation.
    return false;
}

}  // namespace quillane::editor::view
