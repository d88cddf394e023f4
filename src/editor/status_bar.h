// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The status bar port belongs to core; the editor names it in its own namespace.

#include "core/status_bar.h"

namespace quillane::editor {

using core::IStatusBar;
using core::kKeyPanel;
using core::StatusPanel;

}  // namespace quillane::editor
