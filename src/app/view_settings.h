// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillane::app {

// The user's view settings file, Quillane.conf in the user's configuration folder (an INI
// file beside the settings record, whose layout is fixed).
QString UserViewSettingsPath();

// The score panel's zoom kept in that file (key view/zoomPercent): 100 when the path is
// empty, the file or the key is missing or the value is not a number; otherwise within
// 50 to 400. Storing with an empty path keeps nothing.
int StoredZoomPercent(const QString& path);
void StoreZoomPercent(const QString& path, int percent);

}  // namespace quillane::app
