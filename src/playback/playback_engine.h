// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLine>
#include <QString>

#include "core/command_state.h"
#include "core/message_table.h"
#include "core/prompter.h"
#include "correction/play_tables.h"
#include "document/score.h"
#include "playback/midi_output.h"
#include "playback/play_tick.h"

namespace quillane::playback {

// What the playback engine asks of the score window. The Qt layer implements it; tests fake
// it.
class IPlaybackHost {
public:
    virtual ~IPlaybackHost() = default;
    // The play clock PlayTimer: started with an interval, stopped; never busy.
    virtual void StartPlayTimer(int intervalMs) = 0;
    virtual void StopPlayTimer() = 0;
    // Clears the note selection and all highlighting (notes black, chord boxes normal).
    virtual void ClearSelection() = 0;
    // Note colours of the score changed: repaint.
    virtual void ScoreChanged() = 0;
    // Shows the position in the counters and, when placeBar is set, puts the play bar of the
    // pane on the air at it and pages the view after it.
    virtual void ShowPosition(const PlayPosition& pos, bool placeBar) = 0;
    // The play line of a pane (the handle follows its top end).
    virtual QLine PlayBarLine(int canvas) const = 0;
    virtual void SetPlayBarLine(int canvas, QLine line) = 0;
    virtual void ShowPlayBar(int canvas, bool visible) = 0;
    virtual void SetOnAirCanvas(int canvas) = 0;
    // The ON AIR label of a pane: its back colour and the flip animation.
    virtual void SetIndicatorColour(int canvas, int32_t colour) = 0;
    virtual void FlipIndicator(int canvas) = 0;
    // The hop of the play-bar handle (height 20).
    virtual void HopHandle(int canvas) = 0;
    // The "Play" button's tooltip.
    virtual void SetPlayTooltip(const QString& tooltip) = 0;
    // The caption of lblTempo ("BPM= 120").
    virtual QString TempoCaption() const = 0;
    // The main pane's horizontal scroll position (0..100).
    virtual void SetScrollValue(int value) = 0;
    // The visible part of the main canvas in canvas pixels and the f of the auto-scroll
    // interval (read from the scroll bar).
    virtual int VisibleLeft() const = 0;
    virtual int VisibleRight() const = 0;
    virtual int ScrollFactor() const = 0;
    // The continuous scrolling of the score while the handle is held past an edge:
    // direction 0 left, 1 right.
    virtual void StartScrollTimer(int direction, int intervalMs) = 0;
    virtual void StopScrollTimers() = 0;
};

// The play mode's engine: transport (PlayOrPause, Stop, Rewind), the tick of the play clock,
// the choice of the pane on the air and the drag of the play-bar handle. It plays the play
// tables of the correction through the MIDI layer, paints the sounding notes green in the
// score and keeps the "Play" button, its menu entry and the position in step.
class PlaybackEngine {
public:
    PlaybackEngine(document::Score& score, correction::PlayTables& tables, MidiOutput& midi,
                   core::CommandStateTable& commands, core::IPrompter& prompter,
                   const core::MessageTable& messages, IPlaybackHost& host);

    // Play (F5): pauses when playing; otherwise checks the score (a fifth note in a slot:
    // measure, message 51, beat, message 52; notes past the bar line: painted red and
    // message 53; tables built when not ready) and starts the clock at the label's tempo.
    void PlayOrPause();
    // Stop (F6): silences and keeps the position, or rewinds when auto-rewind is on.
    void Stop();
    // Rewind (F7): silences (when the output is open), returns to slot 0 and scrolls to the
    // start.
    void Rewind();
    // The timer's tick.
    void Tick();
    // The click on an ON AIR label: that pane plays from the start.
    void SelectOnAirCanvas(int canvas);
    // Entering the play mode: tables sized and not ready, slot 0, the main pane on the air.
    void EnterPlayMode();

    // The play-bar handle of the pane on the air: pressed (any button; the right one hops
    // first), moved to canvas x, released.
    void HandlePressed(bool rightButton);
    void HandleMoved(double x);
    void HandleReleased(bool rightButton);

    // Silences through the MIDI layer: clock off, notes 41..83 released, highlights cleared.
    void StopPlayback();

    bool Playing() const;
    const PlayPosition& Position() const { return m_pos; }
    void SetPosition(const PlayPosition& pos) { m_pos = pos; }
    int OnAirCanvas() const { return m_onAir; }
    bool Dragging() const { return m_dragging; }
    int TimerInterval() const { return m_interval; }

private:
    int SlotCount() const;
    void ShowIdle(const QString& tooltip);
    void PaintLabels(const std::vector<int16_t>& labels, int32_t colour);
    void Lean();

    document::Score& m_score;
    correction::PlayTables& m_tables;
    MidiOutput& m_midi;
    core::CommandStateTable& m_commands;
    core::IPrompter& m_prompter;
    const core::MessageTable& m_messages;
    IPlaybackHost& m_host;
    PlayPosition m_pos;
    int m_onAir = 0;
    bool m_dragging = false;
    int m_interval = 0;
};

}  // namespace quillane::playback
