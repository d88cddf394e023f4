// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the content browser in widget tests: a script's result, once it has run.
#pragma once

#include <QVariant>
#include <QWebEnginePage>
#include <functional>

#include "event_wait.h"

namespace quillane::testing {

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
