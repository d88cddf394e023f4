// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/step_animation.h"

#include <memory>

namespace quillane::app::view {

// The timer repeats until the step answers false or there is no step; a precise timer keeps the
// ticks close to the interval.
StepAnimation::StepAnimation(QObject* parent, int intervalMs) : QObject(parent) {
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // An empty step stops the timer at its first tick.
        if (!m_step || !m_step()) {
            m_timer.stop();
        }
    });
}

void StepAnimation::Start(std::function<bool()> step) {
    // Replaces the step and restarts the timer, so a slide still running continues only with the
    // new step.
    m_step = std::move(step);
    m_timer.start();
}

void StepAnimation::Stop() {
    m_timer.stop();
}

void StartHop(StepAnimation& animation, int height, std::function<void(int)> apply) {
    auto offset = std::make_shared<int>(0);
    // The step is at least 1, so small heights still progress. Height 20 gives offsets 4, 8, 12
    // and 16; then 20 reaches the height, so 0 is applied and the hop stops.
    const int step = std::max(1, height / 5);
    animation.Start([offset, step, height, apply = std::move(apply)] {
        *offset += step;
        if (*offset >= height) {
            // At the top: straight back down.
            apply(0);
            return false;
        }
        apply(*offset);
        return true;
    });
}

void StartFlip(StepAnimation& animation, int h0, std::function<void(int, int)> apply) {
    struct State {
        int top = 0;
        int height = 0;
        bool closing = true;
    };
    // The counters live in a shared pointer so the copied step lambda keeps them between ticks.
    auto s = std::make_shared<State>();
    s->height = h0;
    animation.Start([s, h0, apply = std::move(apply)] {
        if (s->closing) {
            // For h0 6 the heights go 4, 2, 0 with the top at 1, 2, 3. Next come 2, 4, 6 with the
            // top at 2, 1, 0, and the following tick ends the flip.
            if (s->height > 1) {
                s->height -= 2;
                s->top += 1;
            } else {
                s->closing = false;
            }
        } else if (s->height < h0) {
            s->height += 2;
            s->top -= 1;
        } else {
            // The last tick sets exactly top 0 and height h0 again.
            apply(0, h0);
            return false;
        }
        apply(s->top, std::max(0, s->height));
        return true;
    });
}

}  // namespace quillane::app::view
