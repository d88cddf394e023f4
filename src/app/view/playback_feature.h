// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "app/command_dispatcher.h"
#include "app/playback_flow.h"
#include "app/program_state.h"
#include "app/view/editor_feature.h"
#include "app/view/score_window.h"
#include "app/view/step_animation.h"
#include "correction/play_tables.h"
#include "playback/playback_engine.h"

class QLabel;

namespace quillane::app {
class Shell;
}

namespace quillane::app::view {

// The play mode in the running program: the playback engine over the score window, driven by
// a precise PlayTimer; the commands Play (F5), Stop (F6) and Rewind (F7); the ON AIR labels;
// the drag of the play-bar handle; the tempo slider's focus; the flip and hop animations.
class PlaybackFeature : public QObject, public playback::IPlaybackHost {
    Q_OBJECT
public:
    // The parts of the program state the feature works on.
    struct State {
        document::Score& score;
        core::CommandStateTable& commands;
        const core::MessageTable& messages;
        DocumentSession& session;
    };

    PlaybackFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                    CommandDispatcher& dispatcher, EditorFeature& editing,
                    std::function<Shell*()> shell);
    ~PlaybackFeature() override;

    // The engine once the MIDI output exists (after the shell is set), else null.
    playback::PlaybackEngine* Engine();
    // The ON AIR label of a pane; null once it has gone with the window.
    QLabel* OnAirLabel(int canvas) const {
        return qobject_cast<QLabel*>(m_onAirLabels[static_cast<size_t>(canvas)].data());
    }
    QTimer& PlayTimer() { return m_playTimer; }
    // The play tables (the answer browser marks them stale when it shows another answer).
    correction::PlayTables& Tables() { return m_tables; }

    // IPlaybackHost
    void StartPlayTimer(int intervalMs) override;
    void StopPlayTimer() override;
    void ClearSelection() override;
    void ScoreChanged() override;
    void ShowPosition(const playback::PlayPosition& pos, bool placeBar) override;
    QLine PlayBarLine(int canvas) const override;
    void SetPlayBarLine(int canvas, QLine line) override;
    void ShowPlayBar(int canvas, bool visible) override;
    void SetOnAirCanvas(int canvas) override;
    void SetIndicatorColour(int canvas, int32_t colour) override;
    void FlipIndicator(int canvas) override;
    void HopHandle(int canvas) override;
    void SetPlayTooltip(const QString& tooltip) override;
    QString TempoCaption() const override;
    void SetScrollValue(int value) override;
    int VisibleLeft() const override;
    int VisibleRight() const override;
    int ScrollFactor() const override;
    void StartScrollTimer(int direction, int intervalMs) override;
    void StopScrollTimers() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PlayerPort;
    void PlaceOnAirLabels();
    void Run(const std::function<void(playback::PlaybackEngine&)>& action);

    State m_state;
    ScoreWindow& m_window;
    core::IPrompter& m_prompter;
    CommandDispatcher& m_dispatcher;
    EditorFeature& m_editing;
    std::function<Shell*()> m_shell;
    correction::PlayTables m_tables;
    std::unique_ptr<playback::PlaybackEngine> m_engine;
    QTimer m_playTimer;
    std::array<QPointer<QWidget>, 2> m_onAirLabels{};
    int m_listener = 0;
    const QObject* m_viewObject = nullptr;  // compared only: events come during teardown too
    std::array<StepAnimation*, 2> m_flips{};
    StepAnimation* m_hop = nullptr;
    std::unique_ptr<PlayerPort> m_playerPort;
    // Holds the play commands' control flow and the session's link; goes first.
    std::unique_ptr<PlaybackFlow> m_flow;
};

}  // namespace quillane::app::view
