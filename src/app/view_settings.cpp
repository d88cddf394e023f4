// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view_settings.h"

#include <QSettings>
#include <QStandardPaths>

#include "editor/zoom.h"

namespace quillane::app {

namespace {
// The key lives under the INI file's "view" section.
const QString kZoomKey = QStringLiteral("view/zoomPercent");
}  // namespace

QString UserViewSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/Quillane.conf");
}

int StoredZoomPercent(const QString& path) {
    // An empty path stands for "no settings file": reading yields 100 and storing writes nothing.
    if (path.isEmpty()) {
        return editor::kFullSizePercent;
    }
    const QSettings settings(path, QSettings::IniFormat);
    bool ok = false;
    const int percent = settings.value(kZoomKey, editor::kFullSizePercent).toInt(&ok);
    // A value that is missing or not a number falls back to 100. Anything else is clamped, so a
    // hand-edited 900 reads as the maximum.
    return ok ? editor::ClampZoom(percent) : editor::kFullSizePercent;
}

void StoreZoomPercent(const QString& path, int percent) {
    if (path.isEmpty()) {
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(kZoomKey, editor::ClampZoom(percent));
    // Each value is written to the file at once instead of waiting for the settings object to be
    // destroyed.
    settings.sync();
}

}  // namespace quillane::app
