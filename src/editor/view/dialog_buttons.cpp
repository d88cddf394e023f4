// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/view/dialog_buttons.h"

namespace quillane::editor::view {

// Builds the shared OK/Cancel row. A stretch pushes both buttons to the right, and OK is made the
// default button. The returned layout has no parent, so the caller must add it to its own layout.
OkCancelButtons MakeOkCancelButtons(QWidget* parent) {
    auto* ok = new QPushButton(QStringLiteral("OK"), parent);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), parent);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return {ok, cancel, row};
}

}  // namespace quillane::editor::view
