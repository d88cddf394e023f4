// SPDX-License-Identifier: GPL-3.0-or-later
// Process setup for the tests that run the content browser's web engine.

#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>

#if defined(__SANITIZE_ADDRESS__)
// Chromium inside the web engine frees some of its own objects through a base type with a
// sized delete; the sanitizer build must not stop on that.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif

namespace {
// As root (CI, containers) Chromium refuses its sandbox; a normal user keeps it.
const bool kSandboxSet = [] {
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    return true;
}();
}  // namespace
