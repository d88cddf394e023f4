// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/message_table.h"

namespace quillane::app {

// The text the hint panel shows for an exercise's advice: the hint of that number when the
// advice is a number, the advice itself when it is another text, message 50 when it is empty.
QString HintTextOfAdvice(const QString& advice, const core::MessageTable& hints,
                         const core::MessageTable& messages);

// The hint panel beside the score as the hint command uses it.
class IHintSidePanel {
public:
    virtual ~IHintSidePanel() = default;
    // What the panel shows: "Hint", "Chord", "" (file details), or nothing when closed.
    virtual QString Tag() const = 0;
    // Enabled and open: the panel is in use.
    virtual bool InUse() const = 0;
    virtual void Focus() = 0;
    // Closes the side panel (CloseSidePanel).
    virtual void CloseSidePanel() = 0;
    // Enables the panel, sets its tag and text and slides it in.
    virtual void ShowEnabled(const QString& text, const QString& tag) = 0;
};

// The hint command: nothing without a score; a panel showing something else is closed
// first; a panel already showing the advice only takes the focus; otherwise the advice is
// shown.
void RunHintCommand(int measureCount, const QString& advice, const core::MessageTable& hints,
                    const core::MessageTable& messages, IHintSidePanel& panel);

}  // namespace quillane::app
