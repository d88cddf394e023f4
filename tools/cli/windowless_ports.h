#pragma once

// The ports a harmony file load talks to, answered without a window: quillane-cli loads files
// exactly as the program does, but nobody is there to see a box or choose a file.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/prompter.h"
#include "document/file_ports.h"
#include "editor/file_commands.h"

namespace quillane::cli {

// Answers every box as a user who says no (OK where OK is the only button) and keeps the
// texts that were shown, so that a refusal can be reported.
class WindowlessPrompter : public core::IPrompter {
public:
    Answer Show(const QString& text, Icon, Buttons buttons, const QString&) override {
        shown << text;
        return buttons == Buttons::Ok         ? Answer::Ok
               : buttons == Buttons::OkCancel ? Answer::Cancel
                                              : Answer::No;
    }
    void Beep() override {}
    QStringList shown;
};

// No dialog is ever opened by a load; any request is cancelled.
class NoDialogs : public document::IFileDialogs {
public:
    std::optional<QString> SaveFileName(const document::FileDialogRequest&) override { return {}; }
    std::optional<QString> OpenFileName(const document::FileDialogRequest&) override { return {}; }
};

// A score window that is not there.
class WindowlessHost : public editor::IScoreWindowHost {};

}  // namespace quillane::cli
