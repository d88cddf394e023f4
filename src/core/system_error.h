// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillane::core {

// The reason of a failed system call (an errno value) in Japanese, for the user: the C
// library's own text when it has a Japanese translation installed, otherwise a Japanese text
// of this program for the common reasons of a failed save (no space, the file too large,
// over the quota, a read-only file system, no permission, not found, a folder) and a general
// one, with the number, for the rest. Never empty.
QString SystemErrorText(int error);

// This program's own Japanese text for the same errors, without the C library.
QString OwnSystemErrorText(int error);

}  // namespace quillane::core
