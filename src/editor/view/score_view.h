// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QFont>
#include <QLine>
#include <QPointF>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "core/command_state.h"
#include "core/prompter.h"
#include "document/score.h"
#include "editor/staff_layout.h"
#include "editor/status_bar.h"

class QLabel;
class QScrollBar;
class QTimer;

namespace quillane::editor::view {

class ScoreCanvas;

// What lies under the pointer on a canvas: a score element by kind and index, or the
// play-bar handle of that canvas.
enum class ElementKind { None, Note, Symbol, ChordBox, PlayBarHandle };
struct ElementHit {
    ElementKind kind = ElementKind::None;
    int index = 0;
    bool operator==(const ElementHit&) const = default;
};

// One mouse event on a canvas, in canvas pixels (the score's pixels at 100 %, whatever the
// zoom). While a button is held the element that
// received the press keeps receiving the moves and the release (mouse capture).
struct CanvasMouse {
    int canvas = 0;
    QPointF pos;
    ElementHit hit;
    Qt::MouseButton button = Qt::NoButton;  // the button that changed (press, release)
    Qt::MouseButtons buttons;               // buttons held
    Qt::KeyboardModifiers modifiers;
};

// Settings the view needs beside the score.
struct ScoreViewSettings {
    QString appFolder;                    // the data folder holding bravura.otf
    int keyNameLanguage = 2;              // for the key panel (0 German, 1 English, 2 Japanese)
    core::IPrompter* prompter = nullptr;  // reports a score that cannot be laid out
};

// The score panel: the main viewport `picBase(0)` with the main canvas `picScore(0)`, the
// answer viewport `picBase(1)` with the answer canvas `picScore(1)` (hidden until an answer
// is shown), the chord-member canvas `picScore(2)` at the left edge behind viewport 0, and the
// horizontal scroll bar under viewport 0. It draws the staves, every element of the live
// Score on its canvas, ledger lines of the notes, the play bar and the note-name panel, and
// reports raw mouse and key input in canvas pixels through signals.
//
// The zoom (50 % to 400 %) is one scale from the score's pixels to the screen: the canvases
// paint the score at 100 % geometry through it (glyphs from the music font at the zoomed
// size), and every pointer position comes back through its inverse before anything is hit
// or reported. Positions, widths and scroll places the view gives and takes are in the
// score's pixels; only the widgets' own geometry is on the screen's scale. Ctrl + wheel over
// the panel turns the zoom a step per notch.
//
// The Score is the model: whoever changes it calls Refresh(). The status bar may be null.
// The command table is read for the note-name panel option ("mnuViewNotePanel") and must
// outlive the view, as must the Score.
class ScoreView : public QWidget {
    Q_OBJECT

public:
    ScoreView(document::Score& score, core::CommandStateTable& commands, IStatusBar* statusBar,
              ScoreViewSettings settings, QWidget* parent = nullptr);
    ~ScoreView() override;

    // Lays out and draws the three canvases for the score's header (see editor::DrawStaves):
    // unloads every element, creates the staff furniture, rebuilds the key tables, scrolls
    // back to the start, hides the answer viewport and ends any drag. Returns false (nothing
    // changed) when the score cannot be laid out.
    bool DrawStaves();
    const StaffLayout& Layout() const { return m_layout; }
    bool MusicFontLoaded() const { return m_musicFontLoaded; }
    void SetKeyNameLanguage(int language) { m_settings.keyNameLanguage = language; }

    // The zoom in percent (100: the score's pixels are the screen's). Setting it lays out
    // the canvases and viewports again at the new scale and emits zoomChanged.
    int ZoomPercent() const { return m_zoom; }
    void SetZoomPercent(int percent);
    // The zoom at which the score fills the panel's width, with the canvas at most
    // maxCanvasHeight screen pixels high (0: no limit); 100 for a score without measures.
    int FitWidthPercent(int maxCanvasHeight = 0) const;
    // The largest zoom (50 % to 400 %) at which a canvas is at most `maxCanvasHeight` screen
    // pixels high.
    int FitHeightPercent(int maxCanvasHeight) const;
    // The panel's height in screen pixels at a zoom: canvas, scroll bar and, when shown, the
    // answer canvas.
    int PanelHeightAt(int percent) const;
    bool AnswerCanvasVisible() const { return m_answerVisible; }
    // Asked before the wheel turns the zoom; unset allows it.
    std::function<bool()> zoomAllowed;
    // The largest zoom the wheel may turn up to; unset allows 400 %.
    std::function<int()> zoomLimit;
    // A point of a canvas in the score's pixels on the screen, relative to the canvas widget.
    QPointF ToScreen(QPointF scorePoint) const;
    int ToScreen(int scorePixels) const;

    // The canvases (0 main, 1 answer, 2 chord members) and the main scroll bar.
    ScoreCanvas* Canvas(int index) const;
    QWidget* Viewport(int index) const;
    QScrollBar* ScrollBar() const { return m_scrollBar; }

    // Element under a canvas point: the play-bar handle if shown there, then elements brought
    // to the front (latest first), then notes, score symbols and chord boxes, each from the
    // highest index down. Only visible elements of that canvas count.
    ElementHit ElementAt(int canvas, QPointF pos) const;
    // Draws an element above the others (and finds it first) until the staves are redrawn.
    void BringToFront(ElementKind kind, int index);

    // Last pointer position over the main canvas or its elements, in canvas pixels.
    QPointF PointerPosition() const { return m_pointer; }

    // Editor state the view's feedback depends on: the editing mode, and whether a note drag is in
    // progress with which note (its ledger lines are not drawn while it follows the pointer).
    void SetEditingMode(EditMode mode) { m_mode = mode; }
    void SetDragInProgress(bool drag, int movingNote = 0);
    bool DragInProgress() const { return m_drag; }
    // Sets the pointer shape of the main canvas (Unchanged does nothing).
    void SetPointerShape(PointerShape shape);
    const QCursor& NoteCursor() const { return m_noteCursor; }

    // The note-name panel `lblNoteNumber` on the main canvas.
    QLabel* NoteNamePanel() const { return m_notePanel; }

    // Scrolling. The scroll value (0..100) places canvases 0 and 1 inside their viewports.
    // The left edge, viewport width and canvas width are in the score's pixels.
    int ScrollValue() const;
    void SetScrollValue(int value);
    int CanvasLeft() const;
    int ViewportWidth() const;
    int CanvasWidth() const;
    // Continuous scrolling while the play bar is dragged past an edge: direction 0 left,
    // 1 right, one step per tick until the end; starting one direction stops the other.
    void StartContinuousScroll(int direction, int intervalMs);
    void StopContinuousScroll();
    bool ContinuousScrollRunning(int direction) const;

    // The chord-member window: while it is open viewport 0 leaves its width free at the left.
    // SetViewportLeft moves viewport 0 (the sliding animation steps through it).
    void SetChordMemberWindowOpen(bool open);
    void SetViewportLeft(int left);
    // The answer viewport below the scroll bar.
    void SetAnswerCanvasVisible(bool visible);

    // The play bar of canvas 0 or 1: shown in the play mode on the active canvas.
    void SetPlayBarVisible(int canvas, bool visible);
    bool PlayBarVisible(int canvas) const;
    // Puts both ends of the line at x (upright from kPlayBarTop) and centres the handle.
    void SetPlayBarX(int canvas, int x);
    // Sets the line's ends (the lean while playing); the handle follows the top end.
    void SetPlayBarLine(int canvas, QLine line);
    QLine PlayBarLine(int canvas) const;
    void SetActivePlayCanvas(int canvas) { m_activePlayCanvas = canvas; }
    int ActivePlayCanvas() const { return m_activePlayCanvas; }
    // Shows the play position (slot, phase 0..7) in the counters (countersChanged) and,
    // when placeBar is set (no drag under way), puts the play bar of the active canvas at it
    // and pages the view to follow it.
    void CalcIndicator(int slot, int phase, bool placeBar = true);

public slots:
    // Repaints every canvas from the Score.
    void Refresh();
    // Re-fits viewport and scroll bar to the panel's width (also run on every resize);
    // scrolls back to the start.
    void FormResize();

signals:
    void mousePressed(const quillane::editor::view::CanvasMouse& event);
    void mouseMoved(const quillane::editor::view::CanvasMouse& event);
    void mouseReleased(const quillane::editor::view::CanvasMouse& event);
    void mouseDoubleClicked(const quillane::editor::view::CanvasMouse& event);
    // A key pressed while the main canvas has the focus (keypad keys carry
    // Qt::KeypadModifier).
    void keyPressed(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);
    // The pointer moved over the viewport outside the canvas or the panel background.
    void pointerLeftScore();
    void countersChanged(int measure, int beat, int phase);
    void stavesDrawn();
    void scrollValueChanged(int value);
    void zoomChanged(int fromPercent, int toPercent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ScoreCanvas;

    // Mouse handling shared by the canvases.
    void CanvasMouseEvent(int canvas, QMouseEvent* event, int type);
    void OverBackground();
    void ShowPointerFeedback(QPointF pos);
    void ApplyScroll(int value);
    void ApplyScrollBar(const ScrollBarState& state);
    void PlaceCanvases();
    void ContinuousScrollStep(int direction);
    void SizeCanvases();
    // The panel's width in the score's pixels.
    int InnerScoreWidth() const;

    document::Score& m_score;
    core::CommandStateTable& m_commands;
    IStatusBar* m_statusBar;
    ScoreViewSettings m_settings;
    StaffLayout m_layout;
    QFont m_musicFont;
    bool m_musicFontLoaded = false;
    QCursor m_noteCursor;

    std::array<QWidget*, 2> m_viewports{};
    std::array<ScoreCanvas*, 3> m_canvases{};
    QScrollBar* m_scrollBar = nullptr;
    QLabel* m_notePanel = nullptr;
    std::array<QTimer*, 2> m_scrollTimers{};

    int m_zoom = 100;
    int m_wheelTurn = 0;  // wheel units turned towards the next notch
    // In the score's pixels: the widths of canvases 0 and 1, the left edge of viewport 0
    // (the chord-member window's slide), its width, and the left edge of the canvases in it.
    std::array<int, 2> m_canvasWidths{};
    int m_viewportLeft = 0;
    int m_viewportWidth = 0;
    int m_canvasLeft = 0;
    bool m_chordMemberOpen = false;
    bool m_answerVisible = false;

    std::vector<ElementHit> m_front;
    QPointF m_pointer;
    EditMode m_mode = EditMode::Edit;
    bool m_drag = false;
    int m_movingNote = 0;
    ElementHit m_captured;
    bool m_capturing = false;

    std::array<bool, 2> m_playBarVisible{};
    std::array<QLine, 2> m_playBar{};
    int m_activePlayCanvas = 0;
    PlayBarFollower m_follower;
};

// One canvas `picScore(i)`: paints the staves and the elements of its canvas and passes
// mouse (and, for the main canvas, key) input to the view.
class ScoreCanvas : public QWidget {
    Q_OBJECT

public:
    ScoreCanvas(ScoreView* view, int index, QWidget* parent);
    int Index() const { return m_index; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    ScoreView* m_view;
    int m_index;
};

}  // namespace quillane::editor::view
