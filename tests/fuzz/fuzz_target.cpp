// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_target.h"

#include <cstdio>
#include <cstdlib>

#include <QString>
#include <QtGlobal>

namespace quillane::fuzz {

void Violated(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

namespace {

// Qt's warnings about what it is handed (a file name with a zero byte, a malformed address)
// come at every other input and would fill the run's log with millions of lines and slow the
// run; only critical and fatal messages are printed.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}

[[maybe_unused]] const QtMessageHandler previousHandler = qInstallMessageHandler(QuietMessages);

}  // namespace

}  // namespace quillane::fuzz
