#pragma once

#include <QString>

namespace quillane::core {

// Result of reading a whole text file at the file boundary.
struct TextFileResult {
    bool exists = false;
    bool readable = false;
    QString text;  // decoded from CP932
};

// Reads a CP932 text file completely.
TextFileResult ReadCp932TextFile(const QString& path);

}  // namespace quillane::core
