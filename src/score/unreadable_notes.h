// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "document/score.h"

namespace quillane::score {

// A stored note whose pitch cannot be read from the place it is stored at.
struct UnreadableNote {
    int measure = 0;
    int beat = 0;
    int storedPitch = 0;  // the pitch the file holds
    int staffPitch = 0;   // the pitch its place on the staff reads
};

// The notes of a placed score that read another pitch than the one stored: a note stored
// where the staff cannot show it (above A5, say) or one no sign can spell there. A program
// that kept such a score would play, correct and save a pitch the file does not hold.
// unspelled holds (note index, stored pitch) as placing the stored elements left them.
std::vector<UnreadableNote> UnreadableNotesOf(const document::Score& score,
                                              const std::vector<std::pair<int, int>>& unspelled);

// "小節 2、拍 1 の音は C6 (84) と記録されていますが、譜表上の位置では A5 (81) と読まれます。"
// The names are spelled in the key of the given signature.
QString DescribeUnreadableNote(const UnreadableNote& note, int keySignature);

}  // namespace quillane::score
