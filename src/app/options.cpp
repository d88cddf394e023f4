// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include "core/pitch.h"

namespace quillane::app {

// Only the exercise's measure count decides whether a score counts as open; with fewer than one
// measure the panel text stays empty.
QString KeyPanelTextForLanguage(const document::Score& score, KeyNameLanguage language) {
    const document::ExerciseRecord& e = score.Exercise;
    if (e.MeasureCount < 1) {
        return {};
    }
    const QString keyText = core::KeyText(e.KeySignature, e.IsMinor());
    // The enum's value is passed as a plain index (German 0, English 1, Japanese 2), so the enum's
    // numbering must match what KeyDisplayName expects.
    return core::KeyDisplayName(keyText, static_cast<int>(language)) + QStringLiteral(" :");
}

}  // namespace quillane::app
