// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one application object the widget tests share (another suite of this program may have
// made it already).

#include <QApplication>

namespace quillane::app::testing {

inline QApplication& App() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *existing;
    }
    static int argc = 1;
    static char name[] = "app_widget_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace quillane::app::testing
