// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ports a harmony file load talks to, answered without a window: quillane-cli loads files
// exactly as the program does, but nobody is there to see a box or choose a file.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/chord_catalogue.h"
#include "core/message_table.h"
#include "core/prompter.h"
#include "document/file_ports.h"
#include "document/score.h"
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

// How loading a harmony file without a window ended.
struct WindowlessLoad {
    bool ok = false;
    int code = 0;       // refused: the load error's number, or -1 when the file was not taken
    QStringList shown;  // refused: the texts the program would have shown, in order
};

// Loads the harmony file at the absolute `path` into `score` through the score window's own
// note editor, accidentals and file commands, as opening it in the program does, with nobody
// to see a box or choose a file.
WindowlessLoad LoadHarmonyFileWindowless(const QString& path, const QString& appFolder,
                                         const core::MessageTable& messages,
                                         const core::ChordCatalogue& catalogue,
                                         document::Score& score);

}  // namespace quillane::cli
