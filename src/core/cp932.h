// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quillane::core {

// Text in files is code page 932 (Shift-JIS with the Windows extensions); inside the program
// it is UTF-16/UTF-8. These two functions are the only place where the conversion happens.

// Decodes CP932 bytes. Invalid sequences become U+FFFD.
QString DecodeCp932(const QByteArray& bytes);

// Encodes to CP932. Characters that CP932 cannot hold (for example U+266E natural sign), or
// that would read back as other characters, make the result empty: callers refuse to write
// rather than store a mangled text.
std::optional<QByteArray> EncodeCp932(const QString& text);

}  // namespace quillane::core
