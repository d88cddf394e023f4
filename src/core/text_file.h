// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/file_read.h"
#include "core/result.h"

namespace quillane::core {

// The largest data text file read (message, hint and chord files hold some kilobytes).
inline constexpr qint64 kMaxDataTextFileBytes = 16 * 1024 * 1024;

// Reads a CP932 text file completely and gives its decoded text. A missing file fails with
// FileReadError::Status::Missing; a folder, a FIFO or a device under the name, or a file
// larger than kMaxDataTextFileBytes, exists but is not readable (any other status).
Result<QString, FileReadError> ReadCp932TextFile(const QString& path);

}  // namespace quillane::core
