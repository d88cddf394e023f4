// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playback_feature.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>

#include "app/shell.h"
#include "editor/view/indicator_strip.h"

namespace quillane::app::view {

namespace {
// Fixed pixel size of each ON AIR label, which sits at (4, 4) in its pane.
constexpr int kOnAirHeight = 14;
constexpr int kOnAirWidth = 52;

// Reads the value as blue-green-red with red in the lowest byte: 0x0000FF gives `QColor(255, 0,
// 0)` and 0x007800 gives `QColor(0, 120, 0)`.
QColor ColourOf(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
}  // namespace

// The playback engine behind the play commands, made once the shell's MIDI output exists.
class PlaybackFeature::PlayerPort : public IPlayer {
public:
    // `Ready` creates the engine on its first successful call. The other methods dereference
    // `Engine()` unchecked, so they assume `Ready` has returned true.
    explicit PlayerPort(PlaybackFeature& f) : m_f(f) {}
    bool Ready() override { return m_f.Engine() != nullptr; }
    void PlayOrPause() override { m_f.Engine()->PlayOrPause(); }
    void Stop() override { m_f.Engine()->Stop(); }
    void Rewind() override { m_f.Engine()->Rewind(); }
    void EnterPlayMode() override { m_f.Engine()->EnterPlayMode(); }

private:
    PlaybackFeature& m_f;
};

PlaybackFeature::PlaybackFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                                 CommandDispatcher& dispatcher, EditorFeature& editing,
                                 std::function<Shell*()> shell)
    : m_state(state),
      m_window(window),
      m_prompter(prompter),
      m_dispatcher(dispatcher),
      m_editing(editing),
      m_shell(std::move(shell)) {
    // Each tick runs the engine's `Tick` through `Run`, so ticks are guarded by the dispatcher and
    // do nothing while there is no engine.
    m_playTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_playTimer, &QTimer::timeout, this, [this] { Run([](auto& e) { e.Tick(); }); });
    editor::view::ScoreView* view = window.ScorePanel();

    // One label per pane (canvas 0 and 1) is made as a child of that pane's viewport and stays
    // hidden until its command state shows it. The filter catches clicks on it; pane 0 is coloured
    // 0x0000FF and pane 1 0x007800.
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QStringLiteral("ON AIR"), view->Viewport(i));
        label->setObjectName(QStringLiteral("lblPlayIndicator(%1)").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        label->setAutoFillBackground(true);
        QFont font = label->font();
        font.setPixelSize(10);
        font.setBold(true);
        label->setFont(font);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        label->hide();
        // The label is kept in a `QPointer`, so `OnAirLabel` returns null once the viewport has
        // destroyed it.
        m_onAirLabels[static_cast<size_t>(i)] = label;
        // Each pane gets its own flip animation; the single hop animation made below is shared by
        // both panes.
        m_flips[static_cast<size_t>(i)] = new StepAnimation(this);
        SetIndicatorColour(i, i == 0 ? 0x0000FF : 0x007800);
    }
    m_hop = new StepAnimation(this);
    PlaceOnAirLabels();
    m_viewObject = view;
    view->installEventFilter(this);
    // The listener only reacts to the names `lblPlayIndicator(0)` and `lblPlayIndicator(1)`, and
    // raises the label so the canvas does not cover it. The returned id is kept so the destructor
    // can remove the listener.
    m_listener =
        state.commands.AddListener([this](const QString& name, const core::CommandState& s) {
            for (int i = 0; i < 2; ++i) {
                QLabel* label = OnAirLabel(i);
                if (label && name == QStringLiteral("lblPlayIndicator(%1)").arg(i)) {
                    label->setVisible(s.visible);
                    label->raise();
                }
            }
        });

    connect(view, &editor::view::ScoreView::countersChanged, window.Indicator(),
            &editor::view::IndicatorStrip::SetCounters);
    // Press, move and release only reach the engine when they hit the play-bar handle. Press and
    // release pass whether the right button was used, and move passes the x position.
    connect(view, &editor::view::ScoreView::mousePressed, this,
            [this](const editor::view::CanvasMouse& e) {
                if (e.hit.kind == editor::view::ElementKind::PlayBarHandle) {
                    const bool right = e.button == Qt::RightButton;
                    Run([right](auto& engine) { engine.HandlePressed(right); });
                }
            });
    connect(view, &editor::view::ScoreView::mouseMoved, this,
            [this](const editor::view::CanvasMouse& e) {
                if (e.hit.kind == editor::view::ElementKind::PlayBarHandle) {
                    const double x = e.pos.x();
                    Run([x](auto& engine) { engine.HandleMoved(x); });
                }
            });
    connect(view, &editor::view::ScoreView::mouseReleased, this,
            [this](const editor::view::CanvasMouse& e) {
                if (e.hit.kind == editor::view::ElementKind::PlayBarHandle) {
                    const bool right = e.button == Qt::RightButton;
                    Run([right](auto& engine) { engine.HandleReleased(right); });
                }
            });
    // Play, Stop, Head, and the play position back at the start once the edit mode's marks
    // are gone.
    m_playerPort = std::make_unique<PlayerPort>(*this);
    // The flow gets the port rather than the engine, so it can be built before the MIDI output
    // exists; the port reaches the engine lazily.
    m_flow = std::make_unique<PlaybackFlow>(dispatcher, state.session, *m_playerPort);
}

// The timer is stopped so no tick reaches a half-destroyed feature, and the listener is removed so
// the command table no longer calls into it.
PlaybackFeature::~PlaybackFeature() {
    m_playTimer.stop();
    m_state.commands.RemoveListener(m_listener);
}

// The engine is made once, on the first call after the shell exists, and kept from then on. Until
// then every call returns null.
playback::PlaybackEngine* PlaybackFeature::Engine() {
    if (!m_engine) {
        Shell* shell = m_shell ? m_shell() : nullptr;
        if (!shell) {
            return nullptr;
        }
        m_engine = std::make_unique<playback::PlaybackEngine>(m_state.score, m_tables,
                                                              shell->Midi(), m_state.commands,
                                                              m_prompter, m_state.messages, *this);
    }
    return m_engine.get();
}

// `Run` does nothing while there is no engine; otherwise the action runs inside the dispatcher's
// guard.
void PlaybackFeature::Run(const std::function<void(playback::PlaybackEngine&)>& action) {
    if (playback::PlaybackEngine* engine = Engine()) {
        m_dispatcher.Guard([&] { action(*engine); });
    }
}

// A press on a pane's label selects that pane for playing and is consumed, so the label itself
// never sees it. A resize or layout request on the view re-places both labels and still passes on.
bool PlaybackFeature::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched == m_onAirLabels[static_cast<size_t>(i)].data() &&
            event->type() == QEvent::MouseButtonPress) {
            Run([i](auto& e) { e.SelectOnAirCanvas(i); });
            return true;
        }
    }
    if (watched == m_viewObject &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        PlaceOnAirLabels();
    }
    return QObject::eventFilter(watched, event);
}

// Both labels are reset to (4, 4) at their fixed size and raised above the canvas; a label that is
// already gone is skipped.
void PlaybackFeature::PlaceOnAirLabels() {
    for (int i = 0; i < 2; ++i) {
        QLabel* label = OnAirLabel(i);
        if (!label) {
            continue;
        }
        label->setGeometry(4, 4, kOnAirWidth, kOnAirHeight);
        label->raise();
    }
}

// --- IPlaybackHost ----------------------------------------------------------------------

void PlaybackFeature::StartPlayTimer(int intervalMs) {
    // An interval of 0 or below becomes 1 ms, e.g. 0 starts the timer at 1 ms.
    m_playTimer.start(std::max(1, intervalMs));
}

void PlaybackFeature::StopPlayTimer() {
    m_playTimer.stop();
}

void PlaybackFeature::ClearSelection() {
    m_editing.Editor().ClearSelection(true);
}

void PlaybackFeature::ScoreChanged() {
    m_window.ScorePanel()->Refresh();
}

void PlaybackFeature::ShowPosition(const playback::PlayPosition& pos, bool placeBar) {
    m_window.ScorePanel()->CalcIndicator(pos.PlaySlot, pos.PlayPhase, placeBar);
}

QLine PlaybackFeature::PlayBarLine(int canvas) const {
    return m_window.ScorePanel()->PlayBarLine(canvas);
}

void PlaybackFeature::SetPlayBarLine(int canvas, QLine line) {
    m_window.ScorePanel()->SetPlayBarLine(canvas, line);
}

void PlaybackFeature::ShowPlayBar(int canvas, bool visible) {
    // Both command entries of the pane's play bar, the line and the image, get the same
    // visibility, and so does the view's own bar.
    m_state.commands.SetVisible(QStringLiteral("linPlayBar(%1)").arg(canvas), visible);
    m_state.commands.SetVisible(QStringLiteral("imgPlayBar(%1)").arg(canvas), visible);
    m_window.ScorePanel()->SetPlayBarVisible(canvas, visible);
}

void PlaybackFeature::SetOnAirCanvas(int canvas) {
    m_window.ScorePanel()->SetActivePlayCanvas(canvas);
}

void PlaybackFeature::SetIndicatorColour(int canvas, int32_t colour) {
    QLabel* label = OnAirLabel(canvas);
    if (!label) {
        return;
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ColourOf(colour));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
}

// The flip animates the label's top offset and height from a top of 4 over the label's full
// height. A step is skipped if the label has gone in the meantime.
void PlaybackFeature::FlipIndicator(int canvas) {
    QLabel* label = OnAirLabel(canvas);
    if (!label) {
        return;
    }
    const int top = 4;
    StartFlip(*m_flips[static_cast<size_t>(canvas)], kOnAirHeight,
              [this, canvas, top](int offset, int height) {
                  if (QLabel* l = OnAirLabel(canvas)) {
                      l->setGeometry(l->x(), top + offset, l->width(), height);
                  }
              });
}

void PlaybackFeature::HopHandle(int canvas) {
    editor::view::ScoreView* view = m_window.ScorePanel();
    const QLine start = view->PlayBarLine(canvas);
    // Example: `start.y1()` is 100, the offset is 5 and the bar now begins at y 98; then dy = 100
    // - 5 - 98 = -3 and the bar's top moves to 95, keeping its current x.
    StartHop(*m_hop, 20, [view, canvas, start](int offset) {
        // The bar may have moved on since the hop began: only its height is animated.
        const QLine now = view->PlayBarLine(canvas);
        const int dy = start.y1() - offset - now.y1();
        view->SetPlayBarLine(canvas, now.translated(0, dy));
    });
}

void PlaybackFeature::SetPlayTooltip(const QString& tooltip) {
    if (QAction* action = m_window.ToolAction(QStringLiteral("Play"))) {
        action->setToolTip(tooltip);
    }
}

// The caption is the text of the `lblTempo` label when there is one; otherwise it is "BPM= " with
// the slider's value, or 120 when there is no slider.
QString PlaybackFeature::TempoCaption() const {
    if (const auto* label = m_window.findChild<QLabel*>(QStringLiteral("lblTempo"))) {
        return label->text();
    }
    const QSlider* slider = m_window.TempoSlider();
    return QStringLiteral("BPM= ") + QString::number(slider ? slider->value() : 120);
}

void PlaybackFeature::SetScrollValue(int value) {
    m_window.ScorePanel()->SetScrollValue(value);
}

// With the canvas at left -300 and a viewport 800 wide, the visible range is 300 to 1100.
int PlaybackFeature::VisibleLeft() const {
    return -m_window.ScorePanel()->CanvasLeft();
}

int PlaybackFeature::VisibleRight() const {
    return -m_window.ScorePanel()->CanvasLeft() + m_window.ScorePanel()->ViewportWidth();
}

// The engine's scroll factor is the score view's scroll bar page step.
int PlaybackFeature::ScrollFactor() const {
    return m_window.ScorePanel()->ScrollBar()->pageStep();
}

void PlaybackFeature::StartScrollTimer(int direction, int intervalMs) {
    m_window.ScorePanel()->StartContinuousScroll(direction, intervalMs);
}

void PlaybackFeature::StopScrollTimers() {
    m_window.ScorePanel()->StopContinuousScroll();
}

}  // namespace quillane::app::view
