// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting on the content browser in widget tests: the event loop runs until a condition
// holds, and a script's result is read from a page once it has run.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <functional>

namespace quillane::testing {

// Runs the event loop until done() holds or the time is up; returns done().
inline bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

// The result of a script in a page, once it has run (invalid when it did not finish).
inline QVariant RunScript(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool finished = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        finished = true;
    });
    WaitFor([&] { return finished; }, 10000);
    return result;
}

}  // namespace quillane::testing
