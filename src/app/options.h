// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

#include "document/score.h"

namespace quillane::app {

// The language of the key names (the status bar's "Key" panel, the key panel, the printed
// page), as the settings record keeps it.
enum class KeyNameLanguage : std::int16_t { German = 0, English = 1, Japanese = 2 };

// The text of the status bar's "Key" panel after the key-name language has been applied: the
// score's key in that language followed by " :"; empty when no score is open (nothing is
// shown then).
QString KeyPanelTextForLanguage(const document::Score& score, KeyNameLanguage language);

}  // namespace quillane::app
