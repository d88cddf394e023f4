// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace quillane::ui {

// Icons and type texts of the file dialogs' listings, told from a file's name and kind alone.
// The standard provider reads a file's first bytes when its name says nothing of its type;
// for a kernel or device file in the listed folder that read can wait for good, and the
// dialog with it. This one never opens a file: folders and drives get their standard icon,
// files the icon and description of the type their extension names, or the plain file icon.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    NameOnlyIconProvider();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase m_types;
};

}  // namespace quillane::ui
