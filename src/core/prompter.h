// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillane::core {

// The logic talks to the user only through this port: a message box with an icon and a set
// of buttons, and the system beep. The Qt layer implements it; tests record what is shown.
class IPrompter {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~IPrompter() = default;
    // Shows a modal box; an empty title means the frame caption.
    virtual Answer Show(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
                        const QString& title = QString()) = 0;
    virtual void Beep() = 0;
};

}  // namespace quillane::core
