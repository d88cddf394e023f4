// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/name_only_icon_provider.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quillane::ui {

NameOnlyIconProvider::NameOnlyIconProvider() {
    // A folder's own icon would be read from a file inside it.
    setOptions(DontUseCustomDirectoryIcons);
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot()) {
        return icon(Drive);
    }
    if (info.isDir()) {
        return icon(Folder);
    }
    if (info.isFile()) {
        // The name only: no path, so the file is neither examined nor opened.
        const QMimeType mime =
            m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        if (!mime.isDefault()) {
            const QIcon themed =
                QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
            if (!themed.isNull()) {
                return themed;
            }
        }
    }
    return icon(File);
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    // The kinds are named with the file dialog's own words, which Qt's catalogues translate.
    if (info.isRoot()) {
        return QCoreApplication::translate("QFileDialog", "Drive");
    }
    if (info.isDir()) {
        return QCoreApplication::translate("QFileDialog", "Folder");
    }
    if (!info.isFile()) {
        return QCoreApplication::translate("QFileDialog", "Unknown");  // FIFOs, devices, sockets
    }
    const QMimeType mime = m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (mime.isDefault()) {
        return QCoreApplication::translate("QFileDialog", "File");  // an extension of no type
    }
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

}  // namespace quillane::ui
