// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillane::core {

// Result of reading a whole text file at the file boundary.
struct TextFileResult {
    bool exists = false;
    bool readable = false;
    QString text;   // decoded from CP932
    QString error;  // why the file could not be read
};

// The largest data text file read (message, hint and chord files hold some kilobytes).
inline constexpr qint64 kMaxDataTextFileBytes = 16 * 1024 * 1024;

// Reads a CP932 text file completely. A folder, a FIFO or a device under the name, or a file
// larger than kMaxDataTextFileBytes, exists but is not readable.
TextFileResult ReadCp932TextFile(const QString& path);

}  // namespace quillane::core
