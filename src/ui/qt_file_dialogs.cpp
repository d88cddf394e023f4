#include "ui/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace quillane::ui {

QString QtFileDialogs::QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        out << (description.contains(QLatin1Char('('))
                    ? description
                    : description + QStringLiteral(" (") + pattern + QStringLiteral(")"));
    }
    if (parts.size() % 2 == 1 && !parts.back().isEmpty()) {
        out << parts.back();
    }
    return out.join(QStringLiteral(";;"));
}

QString QtFileDialogs::StartPath(const QString& folder, const QString& fileName) {
    QString dir = folder;
    if (!dir.isEmpty()) {
        const QFileInfo info(dir);
        if (!info.isDir()) {
            dir = info.absolutePath();
        }
    }
    if (fileName.isEmpty()) {
        return dir;
    }
    return dir.isEmpty() ? fileName : QDir(dir).filePath(fileName);
}

std::optional<QString> QtFileDialogs::SaveFileName(const document::FileDialogRequest& request) {
    QFileDialog::Options options;
    if (!request.OverwritePrompt) {
        options |= QFileDialog::DontConfirmOverwrite;
    }
    QFileDialog dialog(m_parent, request.Title, StartPath(request.Folder, request.FileName),
                       QtFilter(request.Filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOptions(options);
    // A name typed without an extension gets the filter's one ("T01" is saved as "T01.hm").
    dialog.setDefaultSuffix(DefaultSuffix(request.Filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

QString QtFileDialogs::DefaultSuffix(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() < 2) {
        return QString();
    }
    const QString pattern = parts[1].section(QLatin1Char(';'), 0, 0).trimmed();
    if (!pattern.startsWith(QStringLiteral("*.")) || pattern.indexOf(QLatin1Char('*'), 2) >= 0) {
        return QString();
    }
    return pattern.mid(2);
}

std::optional<QString> QtFileDialogs::OpenFileName(const document::FileDialogRequest& request) {
    QString selected;
    const QString path = QFileDialog::getOpenFileName(m_parent, request.Title,
                                                      StartPath(request.Folder, request.FileName),
                                                      QtFilter(request.Filter), &selected);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace quillane::ui
