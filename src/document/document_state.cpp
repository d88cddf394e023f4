// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document_state.h"

#include <QDir>

namespace quillane::document {

QString AnswerFolder(const QString& documentsFolder) {
    const QString folder = QDir(documentsFolder).filePath(kAnswerFolderName);
    // The folder path is returned whether or not mkpath succeeds.
    QDir().mkpath(folder);
    return folder;
}

QString NamePart(const QString& path) {
    // With no '/', lastIndexOf gives -1, so the whole path is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace quillane::document
