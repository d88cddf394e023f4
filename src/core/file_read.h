// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "core/result.h"

namespace quillane::core {

// Why a file that came from outside the program could not be read.
struct FileReadError {
    enum class Status {
        Missing,     // no such file
        NotAFile,    // a folder, a FIFO, a device or another thing that is not a plain file
        Unreadable,  // the file exists but cannot be opened or read
        TooLarge,    // larger than the reader's limit; nothing of it was read
    };
    Status status = Status::Unreadable;
    QString text;  // names the problem (Japanese, for the user)
};

// Reads a plain file completely, at most maxBytes of it. Never blocks on a FIFO or a device
// and never reads a folder: the file is opened without waiting and checked to be a plain file
// before a byte is read. A file larger than maxBytes is refused from its size, before any
// buffer of that size is allocated; one that grows past the limit while it is read is refused
// the same way. Gives the whole file's bytes.
Result<QByteArray, FileReadError> ReadRegularFile(const QString& path, qint64 maxBytes);

// Opens a plain file for reading line by line, with the same care: a FIFO, a device or a
// folder is refused (with the reason) without waiting. The file is then read through `file`,
// which owns the opened handle.
Result<void, FileReadError> OpenRegularFile(QFile& file, const QString& path);

}  // namespace quillane::core
