// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "document/harmony_file.h"

namespace quillane::editor {

// A stored note whose pitch cannot be read from the place it is stored at.
struct UnreadableNote {
    int measure = 0;
    int beat = 0;
    int storedPitch = 0;  // the pitch the file holds
    int staffPitch = 0;   // the pitch its place on the staff reads
};

// Places the elements of a harmony file on a score of its own, as loading places them, and
// lists every note that then reads another pitch than the one stored: a note stored where
// the staff cannot show it (above A5, say) or one no sign can spell there. A program that
// loaded such a file would play, correct and save a pitch the file does not hold. Empty when
// every note reads its stored pitch, or when the file's staves cannot be laid out (loading
// reports that itself).
std::vector<UnreadableNote> FindUnreadableNotes(const document::HarmonyFile& file);

// "小節 2、拍 1 の音は C6 (84) と記録されていますが、譜表上の位置では A5 (81) と読まれます。"
// The names are spelled in the key of the given signature.
QString DescribeUnreadableNote(const UnreadableNote& note, int keySignature);

}  // namespace quillane::editor
