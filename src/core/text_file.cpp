// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_file.h"

#include "core/cp932.h"

namespace quillane::core {

Result<QString, FileReadError> ReadCp932TextFile(const QString& path) {
    // Anything over the size cap fails here, before decoding; any read failure is passed on
    // unchanged as the error.
    const Result<QByteArray, FileReadError> file = ReadRegularFile(path, kMaxDataTextFileBytes);
    if (!file) {
        return Fail(file.error());
    }
    return DecodeCp932(*file);
}

}  // namespace quillane::core
