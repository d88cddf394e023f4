// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "ui/name_only_icon_provider.h"

namespace quillane::ui {

// For example, "Harmony file|*.hm|All files|*.*" becomes "Harmony file (*.hm);;All files (*.*)".
QString QtFileDialogs::QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in description–pattern pairs; the condition stops before a final part that
    // has no partner.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        out << (description.contains(QLatin1Char('('))
                    ? description
                    : description + QStringLiteral(" (") + pattern + QStringLiteral(")"));
    }
    // A final unpaired part is kept as a filter of its own, unless it is empty, as after a
    // trailing "|".
    if (parts.size() % 2 == 1 && !parts.back().isEmpty()) {
        out << parts.back();
    }
    return out.join(QStringLiteral(";;"));
}

QString QtFileDialogs::StartPath(const QString& folder, const QString& fileName) {
    QString dir = folder;
    if (!dir.isEmpty()) {
        const QFileInfo info(dir);
        // A path that is not an existing folder, such as "/home/u/T01.hm", is replaced by its
        // parent folder, "/home/u".
        if (!info.isDir()) {
            dir = info.absolutePath();
        }
    }
    if (fileName.isEmpty()) {
        return dir;
    }
    // With no folder, the bare file name is the starting path.
    return dir.isEmpty() ? fileName : QDir(dir).filePath(fileName);
}

namespace {

// What both dialogs share: listing a folder never opens a file in it (a kernel or device file
// could block the read, and the whole program with it).
void ListByNameOnly(QFileDialog& dialog, QFileIconProvider& icons) {
    // The option is set on the dialog as well as in the provider.
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setIconProvider(&icons);
}

}  // namespace

std::optional<QString> QtFileDialogs::SaveFileName(const document::FileDialogRequest& request) {
    // Declared before the dialog, so it is destroyed after it, since locals are destroyed in
    // reverse order.
    NameOnlyIconProvider icons;  // outlives the dialog, which lists through it
    QFileDialog dialog(m_parent, request.Title, StartPath(request.Folder, request.FileName),
                       QtFilter(request.Filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
    ListByNameOnly(dialog, icons);
    // A name typed without an extension gets the filter's one ("T01" is saved as "T01.hm").
    dialog.setDefaultSuffix(DefaultSuffix(request.Filter));
    // A cancelled dialog and an empty selection both come back as no answer.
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
    // Only the first pattern of the first pair counts: "*.hm;*.hmx" gives "*.hm".
    const QString pattern = parts[1].section(QLatin1Char(';'), 0, 0).trimmed();
    // A pattern with a second '*', as "*.*", or one not starting with "*.", gives no suffix.
    if (!pattern.startsWith(QStringLiteral("*.")) || pattern.indexOf(QLatin1Char('*'), 2) >= 0) {
        return QString();
    }
    return pattern.mid(2);
}

std::optional<QString> QtFileDialogs::OpenFileName(const document::FileDialogRequest& request) {
    NameOnlyIconProvider icons;
    QFileDialog dialog(m_parent, request.Title, StartPath(request.Folder, request.FileName),
                       QtFilter(request.Filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only one file that already exists can be chosen.
    dialog.setFileMode(QFileDialog::ExistingFile);
    ListByNameOnly(dialog, icons);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace quillane::ui
