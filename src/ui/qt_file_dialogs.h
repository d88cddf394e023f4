// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "document/file_ports.h"

namespace quillane::ui {

// The common open and save dialogs of the platform behind the IFileDialogs port.
class QtFileDialogs : public document::IFileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    std::optional<QString> SaveFileName(const document::FileDialogRequest& request) override;
    std::optional<QString> OpenFileName(const document::FileDialogRequest& request) override;

    // Turns the program's "description|pattern|..." filter into the dialog's form
    // ("description (pattern);;..."). A description that already names its pattern in
    // parentheses is kept as it is.
    static QString QtFilter(const QString& filter);
    // The folder and proposed file of a request as one starting path: a folder that is a
    // file path (the last chosen file) gives its folder.
    static QString StartPath(const QString& folder, const QString& fileName);
    // The extension a saved name gets when typed without one: the first pattern of the
    // filter ("Harmony file (*.hm)|*.hm" gives "hm"); empty for a pattern like "*.*".
    static QString DefaultSuffix(const QString& filter);

private:
    QWidget* m_parent;
};

}  // namespace quillane::ui
