// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/playback_engine.h"

#include "core/message_ids.h"

#include "core/numeric.h"
#include "correction/extraction.h"

namespace quillane::playback {

namespace {
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kOnAirRed = 0x0000FF;
constexpr int32_t kOffAirGreen = 0x007800;

QString PlayButton() {
    return core::CommandStateTable::ToolButton(QStringLiteral("Play"));
}
}  // namespace

PlaybackEngine::PlaybackEngine(document::Score& score, correction::PlayTables& tables,
                               MidiOutput& midi, core::CommandStateTable& commands,
                               core::IPrompter& prompter, const core::MessageTable& messages,
                               IPlaybackHost& host)
    : m_score(score),
      m_tables(tables),
      m_midi(midi),
      m_commands(commands),
      m_prompter(prompter),
      m_messages(messages),
      m_host(host) {}

int PlaybackEngine::SlotCount() const {
    // A negative slot count reads as 0.
    return std::max(0, m_score.Exercise.SlotCount());
}

bool PlaybackEngine::Playing() const {
    // The playing state is whatever the button shows. An empty image counts as not playing.
    const QString image = m_commands.Get(PlayButton()).image;
    return !image.isEmpty() && image != QStringLiteral("Play");
}

void PlaybackEngine::StopPlayback() {
    // The clock stops before any release is sent, so no tick sounds during the sweep. Clearing the
    // highlights is followed by a repaint.
    m_midi.StopPlayback([this] { m_host.StopPlayTimer(); },
                        [this] {
                            m_host.ClearSelection();
                            m_host.ScoreChanged();
                        });
}

void PlaybackEngine::ShowIdle(const QString& tooltip) {
    m_commands.SetImage(PlayButton(), QStringLiteral("Play"));
    m_host.SetPlayTooltip(tooltip);
    m_commands.SetCaption(QStringLiteral("mnuPlayPlay"), QStringLiteral("再生(&P)"));
}

void PlaybackEngine::PlayOrPause() {
    // Read before silencing. In both cases anything still sounding is released first, and a pause
    // keeps the position.
    const bool wasPlaying = Playing();
    StopPlayback();
    if (wasPlaying) {
        ShowIdle(QStringLiteral("Play"));
        return;
    }
    // Example: crowded slot 7 with 3 beats gives measure 6 / 3 + 1 = 3, beat 6 % 3 + 1 = 1.
    const int crowded = correction::CrowdedSlot(m_score);
    if (crowded != 0) {
        Stop();
        // At least 1, so the division and modulo never see zero.
        const int beats = std::max(1, static_cast<int>(m_score.Exercise.BeatsPerMeasure));
        m_prompter.Show(QString::number((crowded - 1) / beats + 1) + m_messages.Text(core::msg::kPlayMeasurePrefix) +
                        QString::number((crowded - 1) % beats + 1) + m_messages.Text(core::msg::kPlayTooManyNotes));
        return;
    }
    if (correction::MarkBarOverflow(m_score) != 0) {
        // The notes past the bar line have been marked, so the score is repainted before the
        // message.
        m_host.ScoreChanged();
        Stop();
        m_prompter.Show(m_messages.Text(core::msg::kPlayNoteOverBarline));
        return;
    }
    // The tables are built once, until EnterPlayMode clears the flag. A build that leaves the flag
    // false stops playback.
    if (!m_tables.PlayTablesReady) {
        correction::BuildPlayTables(m_score, m_onAir, m_tables, m_prompter, m_messages);
        if (!m_tables.PlayTablesReady) {
            Stop();
            return;
        }
    }
    m_commands.SetImage(PlayButton(), QStringLiteral("Pause"));
    m_host.SetPlayTooltip(QStringLiteral("Pause"));
    m_commands.SetCaption(QStringLiteral("mnuPlayPlay"), QStringLiteral("一時停止(&P)"));
    // The tempo comes from the label's caption; a caption with no number counts as tempo 1.
    m_interval =
        PlayTimerInterval(TempoOfCaption(m_host.TempoCaption()), m_score.Exercise.BeatUnit);
    m_host.FlipIndicator(m_onAir);
    m_host.StartPlayTimer(m_interval);
}

void PlaybackEngine::Stop() {
    StopPlayback();
    ShowIdle(QStringLiteral("再生"));
    // Without auto-rewind the position stays where it stopped.
    if (m_commands.IsChecked(core::CommandStateTable::ToolButton(QStringLiteral("RtnHead")))) {
        Rewind();
    }
}

void PlaybackEngine::Rewind() {
    // The silencing sweep runs only with an open output, so a rewind with no output sends no
    // notes.
    if (m_midi.MidiIsOpen()) {
        StopPlayback();
    }
    ShowIdle(QStringLiteral("Play"));
    m_pos = {0, 0};
    // During a drag the bar is not placed, because the handle is moving it.
    m_host.ShowPosition(m_pos, !m_dragging);
    m_host.SetScrollValue(0);
}

void PlaybackEngine::PaintLabels(const std::vector<int16_t>& labels, int32_t colour) {
    for (int16_t label : labels) {
        // Label 0 is the hidden template: painting it changes nothing that shows.
        if (document::Element* note = m_score.Notes.Find(label)) {
            note->ForeColor = colour;
        }
    }
}

void PlaybackEngine::Tick() {
    if (m_midi.Closed()) {
        // The program is ending: a tick that was still due sends nothing.
        m_host.StopPlayTimer();
        return;
    }
    const int slotCount = SlotCount();
    const bool repeat =
        m_commands.IsChecked(core::CommandStateTable::ToolButton(QStringLiteral("Repeat")));
    const bool autoRewind =
        m_commands.IsChecked(core::CommandStateTable::ToolButton(QStringLiteral("RtnHead")));
    // PlayTick moves m_pos on in place.
    const TickStep step = PlayTick(m_pos, m_tables, m_onAir, slotCount, repeat, autoRewind);
    if (step.boundary) {
        // Black goes before green, so a label present in both slots ends green.
        PaintLabels(step.blackLabels, kBlack);
        PaintLabels(step.greenLabels, kGreen);
        bool failed = false;
        // Releases go before the end handling and the attacks, so a note struck again in the new
        // slot is released first.
        for (int16_t note : step.releases) {
            failed |= !m_midi.midiShortMsg(note, 0);
        }
        switch (step.end) {
            case PlayEnd::Repeat:
                // Rewind leaves the button idle, so PlayOrPause sees no playback and starts again
                // from slot 0 after its checks.
                Rewind();
                PlayOrPause();
                break;
            case PlayEnd::Rewind:
                // Rewind and Stop repaint through their own silencing and strike nothing, so the
                // tick ends here.
                Rewind();
                return;
            case PlayEnd::Stop:
                Stop();
                return;
            case PlayEnd::None:
                for (const auto& [note, velocity] : step.attacks) {
                    failed |= !m_midi.midiShortMsg(note, velocity);
                }
                break;
        }
        m_host.ScoreChanged();
        if (failed) {
            // The output went away (or refuses notes): the failure has been shown once;
            // playing on would only fail again.
            Stop();
            return;
        }
    }
    // This runs on every tick, with or without a boundary.
    m_host.ShowPosition(m_pos, !m_dragging);
    if (NextSlotHasAttack(m_pos, m_tables, m_onAir, slotCount)) {
        // The lean reshapes the line whose position was just shown.
        Lean();
    }
}

void PlaybackEngine::Lean() {
    const std::optional<LineLean> lean = LeanOfPhase(m_pos.PlayPhase);
    if (!lean) {
        return;
    }
    const QLine line = m_host.PlayBarLine(m_onAir);
    // The top end stays and the bottom end moves by the offset. At phase 4 it ends at top + (-20,
    // 22).
    m_host.SetPlayBarLine(m_onAir, QLine(line.p1(), line.p1() + QPoint(lean->dx, lean->dy)));
}

void PlaybackEngine::SelectOnAirCanvas(int canvas) {
    m_host.FlipIndicator(canvas);
    m_host.SetIndicatorColour(canvas, kOnAirRed);
    // For panes 0 and 1, std::abs(canvas - 1) is the other pane.
    m_host.SetIndicatorColour(std::abs(canvas - 1), kOffAirGreen);
    m_host.ShowPlayBar(canvas, true);
    m_host.ShowPlayBar(std::abs(canvas - 1), false);
    // The pane goes on the air before the rewind, so that the bar placed at the start is the
    // one that shows.
    m_onAir = canvas;
    m_host.SetOnAirCanvas(canvas);
    Rewind();
}

void PlaybackEngine::EnterPlayMode() {
    // Marking the tables not ready makes the next Play rebuild them for the current slot count.
    m_tables.Resize(SlotCount());
    m_tables.PlayTablesReady = false;
    m_pos.PlaySlot = 0;
    SelectOnAirCanvas(0);
}

void PlaybackEngine::HandlePressed(bool rightButton) {
    if (rightButton) {
        m_host.HopHandle(m_onAir);
    }
    // m_dragging is set only after Stop, so a rewind inside Stop still places the bar.
    Stop();
    m_dragging = true;
}

void PlaybackEngine::HandleMoved(double x) {
    if (!m_dragging) {
        return;
    }
    const int lineX = core::RoundHalfEven(x);
    // During a drag the line stands upright, 32 pixels long, from its current top.
    m_host.SetPlayBarLine(m_onAir, QLine(lineX, m_host.PlayBarLine(m_onAir).y1(), lineX,
                                         m_host.PlayBarLine(m_onAir).y1() + 32));
    m_pos = DragPosition(x, SlotCount());
    // Past the right edge the view scrolls right (1), past the left edge left (0), and inside both
    // timers stop.
    if (x > m_host.VisibleRight()) {
        m_host.StartScrollTimer(1, DragScrollInterval(m_host.ScrollFactor()));
    } else if (x < m_host.VisibleLeft()) {
        m_host.StartScrollTimer(0, DragScrollInterval(m_host.ScrollFactor()));
    } else {
        m_host.StopScrollTimers();
    }
    // The bar follows the mouse, so it is not placed at the position.
    m_host.ShowPosition(m_pos, false);
}

void PlaybackEngine::HandleReleased(bool rightButton) {
    if (!m_dragging) {
        return;
    }
    const QLine line = m_host.PlayBarLine(m_onAir);
    // The line settles only beyond either end. Otherwise the position from the last move stands.
    if (const std::optional<DragSettle> settle = SettleDrag(line.x1(), SlotCount())) {
        m_host.SetPlayBarLine(m_onAir, QLine(settle->x, line.y1(), settle->x, line.y1() + 32));
        m_pos = settle->pos;
    }
    m_host.StopScrollTimers();
    m_host.ShowPosition(m_pos, false);
    // Cleared before PlayOrPause or Stop, so their rewinds place the bar again.
    m_dragging = false;
    // Releasing the right button stops; releasing the left one plays from the dragged position.
    if (rightButton) {
        Stop();
    } else {
        PlayOrPause();
        m_host.HopHandle(m_onAir);
    }
}

}  // namespace quillane::playback
