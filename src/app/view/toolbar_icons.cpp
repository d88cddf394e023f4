// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/toolbar_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace quillane::app::view {

// Each key is loaded once. The result is cached even when the file is missing or unreadable, so a
// bad picture is not retried and keeps giving a null icon.
QIcon ToolbarIcons::Icon(const QString& key) {
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.constEnd()) {
        return *cached;
    }
    QIcon icon;
    QSvgRenderer renderer(m_appFolder + QStringLiteral("icons/") + key + QStringLiteral(".svg"));
    if (renderer.isValid()) {
        // Rendered at the toolbar size and at twice that for high-density screens.
        for (const int size : {24, 48}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter);
            painter.end();
            // The ratio is 1 for the 24 px pixmap and 2 for the 48 px one, so both have the same
            // logical size and Qt can choose the sharper one on dense screens.
            pixmap.setDevicePixelRatio(size / 24.0);
            icon.addPixmap(pixmap);
        }
    }
    m_cache.insert(key, icon);
    return icon;
}

}  // namespace quillane::app::view
