// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <vector>

#include "core/prompter.h"
#include "playback/playback_engine.h"

namespace quillane::playback::testing {

// Keeps every shown text and counts beeps; it always answers Ok, so the engine carries on after a
// message.
class RecordingPrompter : public core::IPrompter {
public:
    Answer Show(const QString& text, Icon, Buttons, const QString&) override {
        texts << text;
        return Answer::Ok;
    }
    void Beep() override { ++beeps; }
    QStringList texts;
    int beeps = 0;
};

// The score window as the engine sees it: records the clock, the bar and the scroll timers.
class FakePlaybackHost : public IPlaybackHost {
public:
    // Both fields are set in one statement through the comma operator.
    void StartPlayTimer(int intervalMs) override { timerRunning = true, interval = intervalMs; }
    void StopPlayTimer() override { timerRunning = false; }
    void ClearSelection() override { ++clears; }
    void ScoreChanged() override {}
    // When placeBar is set, the bar of the pane on the air is placed at x = 50 × slot + 80 + (50 ×
    // phase + 4) / 8. For example, slot 1 phase 4 gives 130 + 204 / 8 = 155.
    void ShowPosition(const PlayPosition& pos, bool placeBar) override {
        shown = pos;
        if (placeBar) {
            const int x = (50 * pos.PlaySlot + 80) + (50 * pos.PlayPhase + 4) / 8;
            line[static_cast<size_t>(onAir)] = QLine(x, 32, x, 64);
        }
    }
    QLine PlayBarLine(int canvas) const override { return line[static_cast<size_t>(canvas)]; }
    void SetPlayBarLine(int canvas, QLine l) override { line[static_cast<size_t>(canvas)] = l; }
    void ShowPlayBar(int canvas, bool visible) override {
        barVisible[static_cast<size_t>(canvas)] = visible;
    }
    void SetOnAirCanvas(int canvas) override { onAir = canvas; }
    void SetIndicatorColour(int canvas, int32_t colour) override {
        indicator[static_cast<size_t>(canvas)] = colour;
    }
    void FlipIndicator(int canvas) override { flips.push_back(canvas); }
    void HopHandle(int) override { ++hops; }
    void SetPlayTooltip(const QString& t) override { tooltip = t; }
    QString TempoCaption() const override { return tempoCaption; }
    void SetScrollValue(int value) override { scroll = value; }
    int VisibleLeft() const override { return visibleLeft; }
    int VisibleRight() const override { return visibleRight; }
    // A factor of 25 gives the scroll interval of 30000 / 25² = 48 expected in the drag test.
    int ScrollFactor() const override { return 25; }
    void StartScrollTimer(int direction, int intervalMs) override {
        scrollTimer = direction, scrollInterval = intervalMs;
    }
    void StopScrollTimers() override { scrollTimer = -1; }

    bool timerRunning = false;
    int interval = 0;
    int clears = 0;
    PlayPosition shown;
    // Both bars start upright at x 80, 32 pixels tall, which the lean test compares against.
    std::array<QLine, 2> line{QLine(80, 32, 80, 64), QLine(80, 32, 80, 64)};
    std::array<bool, 2> barVisible{};
    std::array<int32_t, 2> indicator{};
    int onAir = 0;
    std::vector<int> flips;
    int hops = 0;
    QString tooltip;
    QString tempoCaption = QStringLiteral("BPM= 120");
    // -1 means no scroll value has been set yet; a rewinding stop sets it to 0.
    int scroll = -1;
    int visibleLeft = 0;
    // The visible range ends at 600, so a handle at x 700 lies past the right edge.
    int visibleRight = 600;
    // -1 means no scroll timer runs; StopScrollTimers sets it back to -1, and 1 marks scrolling to
    // the right.
    int scrollTimer = -1;
    int scrollInterval = 0;
};

}  // namespace quillane::playback::testing
