// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "document/score.h"

namespace quillane::app {

// The text of the status bar's "Key" panel after the key-name language has been applied: the
// score's key in that language followed by " :"; empty when no score is open (nothing is
// shown then).
QString KeyPanelTextForLanguage(const document::Score& score, int language);

}  // namespace quillane::app
