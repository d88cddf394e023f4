// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillane::core {

// The status bar of the score window as the logic sees it. Panels are named by their key
// ("Key", "File", "Text") or by their number in decimal ("1".."5"); panel 1 is the panel
// keyed "Key", so "1" and "Key" name the same panel:
//   1 / "Key"  the key of the score
//   2          note name of the selected or entered note
//   3          its position as measure/beat
//   4          note name under the pointer
//   5          the pointer position as measure/beat
// The Qt layer implements it; tests record the texts. Setting an unknown panel does nothing.
class IStatusBar {
public:
    virtual ~IStatusBar() = default;
    virtual void SetPanel(const QString& panel, const QString& text) = 0;
};

// Panel names.
inline QString StatusPanel(int number) {
    return QString::number(number);
}
inline const QString kKeyPanel = QStringLiteral("Key");

}  // namespace quillane::core
