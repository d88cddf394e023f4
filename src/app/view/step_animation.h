// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace quillane::app::view {

// A small animation paced by a timer instead of a busy wait: the step runs every interval
// (10 ms by default) until it answers false. Starting it again restarts it with the new
// step; stopping it leaves the animated control where the last step put it.
class StepAnimation : public QObject {
    Q_OBJECT
public:
    explicit StepAnimation(QObject* parent = nullptr, int intervalMs = 10);

    void Start(std::function<bool()> step);
    void Stop();
    // The pause between steps; 0 runs the next step as soon as pending events have run.
    void SetInterval(int intervalMs) { m_timer.setInterval(intervalMs); }
    bool Running() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<bool()> m_step;
};

// The hop of a control by h pixels: every 10 ms the offset grows by h / 5 until it is h, then
// at once back to 0. apply(offset) moves the control up by offset from where it started.
void StartHop(StepAnimation& animation, int height, std::function<void(int offset)> apply);

// The flip of a label h0 high: every 10 ms it shrinks by 2 (its top moving down by 1) while
// it is more than 1 high, then grows back by 2 (top up by 1) to h0. apply(top offset, height).
void StartFlip(StepAnimation& animation, int h0, std::function<void(int top, int height)> apply);

}  // namespace quillane::app::view
