// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/hint_command.h"

#include "core/message_ids.h"

namespace quillane::app {

QString HintTextOfAdvice(const QString& advice, const core::MessageTable& hints,
                         const core::MessageTable& messages) {
    if (advice.isEmpty()) {
        return messages.Text(core::msg::kHintMissing);
    }
    bool number = false;
    // Example: " 12 " shows hint 12; "12a" or whitespace alone fails the conversion and is shown
    // as written.
    const int n = advice.trimmed().toInt(&number);
    return number ? hints.Text(n) : advice;
}

void RunHintCommand(int measureCount, const QString& advice, const core::MessageTable& hints,
                    const core::MessageTable& messages, IHintSidePanel& panel) {
    if (measureCount < 1) {
        return;
    }
    // A panel showing another tag is closed first; if it is then no longer in use, the hint is
    // shown below instead of only being focused.
    if (panel.InUse() && panel.Tag() != QLatin1String("Hint")) {
        panel.CloseSidePanel();
    }
    if (panel.InUse()) {
        panel.Focus();
        return;
    }
    panel.ShowEnabled(HintTextOfAdvice(advice, hints, messages), QStringLiteral("Hint"));
}

}  // namespace quillane::app
