// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting in widget tests: the event loop runs (timers, animations, queued calls) until a
// condition holds.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

namespace quillane::testing {

// Runs the event loop until done() holds or `ms` milliseconds are up; returns done().
inline bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

}  // namespace quillane::testing
