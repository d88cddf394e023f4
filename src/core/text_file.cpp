// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_file.h"

#include "core/cp932.h"
#include "core/file_read.h"

namespace quillane::core {

TextFileResult ReadCp932TextFile(const QString& path) {
    TextFileResult result;
    const FileReadResult file = ReadRegularFile(path, kMaxDataTextFileBytes);
    result.exists = file.status != FileReadResult::Status::Missing;
    result.readable = file.Ok();
    result.error = file.error;
    if (file.Ok()) {
        result.text = DecodeCp932(file.bytes);
    }
    return result;
}

}  // namespace quillane::core
