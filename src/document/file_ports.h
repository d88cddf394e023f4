// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace quillane::document {

// One request for a file dialog. The filter uses the "description|pattern" pairs of the
// program's texts ("Harmony file (*.hm)|*.hm").
struct FileDialogRequest {
    QString Title;
    QString FileName;  // proposed name, "" for none
    QString Folder;    // starting folder (or a path inside it)
    QString Filter;
    bool OverwritePrompt = false;  // save dialogs: ask before replacing an existing file
};

// The common open and save dialogs. The Qt layer implements them; tests answer as scripted.
class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> SaveFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> OpenFileName(const FileDialogRequest& request) = 0;
};

}  // namespace quillane::document
