// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include "core/prompter.h"

namespace quillane::testfakes {

// A prompter that answers every box with OK and keeps the texts shown, in order.
class TextPrompter : public core::IPrompter {
public:
    Answer Show(const QString& text, Icon, Buttons, const QString&) override {
        shown << text;
        return Answer::Ok;
    }
    void Beep() override {}
    QStringList shown;
};

}  // namespace quillane::testfakes
