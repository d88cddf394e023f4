// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

namespace quillane::app::view {

// The toolbar image list: one SVG picture per image key, read from AppFolder + "icons/" +
// key + ".svg" and rendered with Qt SVG. A missing or unreadable picture gives a null icon
// (the button then shows its key as text).
class ToolbarIcons {
public:
    explicit ToolbarIcons(QString appFolder) : m_appFolder(std::move(appFolder)) {}

    QIcon Icon(const QString& key);

private:
    QString m_appFolder;
    QHash<QString, QIcon> m_cache;
};

}  // namespace quillane::app::view
