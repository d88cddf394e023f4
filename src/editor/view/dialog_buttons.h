// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHBoxLayout>
#include <QPushButton>

namespace quillane::editor::view {

// The OK and Cancel buttons of the program's dialogs, right-aligned in one row; OK is the
// default button (Enter).
struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
    QHBoxLayout* row;
};
OkCancelButtons MakeOkCancelButtons(QWidget* parent);

}  // namespace quillane::editor::view
