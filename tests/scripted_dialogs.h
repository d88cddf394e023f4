// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file dialog that answers from a script: each save or open request is recorded and takes
// the next scripted answer (a path, or nullopt for Cancel); with the script used up it
// cancels.

#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "document/file_ports.h"

namespace quillane::testfakes {

class ScriptedDialogs : public document::IFileDialogs {
public:
    std::optional<QString> SaveFileName(const document::FileDialogRequest& r) override {
        requests.push_back(r);
        return Next();
    }
    std::optional<QString> OpenFileName(const document::FileDialogRequest& r) override {
        requests.push_back(r);
        return Next();
    }
    std::deque<std::optional<QString>> answers;
    std::vector<document::FileDialogRequest> requests;

private:
    std::optional<QString> Next() {
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<QString> a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace quillane::testfakes
