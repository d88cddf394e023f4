// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quillane::core {

namespace {

Failure<FileReadError> Refused(FileReadError::Status status, const QString& text) {
    return Fail(FileReadError{status, text});
}

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    // Takes ownership of fd; a negative value, as open gives on failure, is kept but never passed
    // to close.
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

Result<QByteArray, FileReadError> ReadRegularFile(const QString& path, qint64 maxBytes) {
    using Status = FileReadError::Status;
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    Descriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) {
        const int error = errno;
        // ENOTDIR means some part of the path is not a folder, so the file cannot exist and is
        // reported as missing.
        if (error == ENOENT || error == ENOTDIR) {
            return Refused(Status::Missing, path + QStringLiteral("が見つかりません｡"));
        }
        return Refused(Status::Unreadable,
                       QStringLiteral("ファイルを開けません: ") + SystemError(error));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return Refused(Status::Unreadable,
                       QStringLiteral("ファイルを調べられません: ") + SystemError(errno));
    }
    // The type is checked on the opened descriptor rather than on the path, so the object checked
    // is the one that is read.
    if (!S_ISREG(info.st_mode)) {
        return Refused(Status::NotAFile, S_ISDIR(info.st_mode)
                                             ? QStringLiteral("ファイルではなくフォルダーです")
                                             : QStringLiteral("通常のファイルではありません"));
    }
    // st_size sizes the first buffer, so the limit is enforced before that buffer is allocated.
    if (info.st_size > maxBytes) {
        return Refused(Status::TooLarge,
                       QStringLiteral("ファイルが大きすぎます (%1 バイト、上限 %2 バイト)")
                           .arg(static_cast<qint64>(info.st_size))
                           .arg(maxBytes));
    }
    // A plain file never blocks; reading in the normal mode keeps short reads simple.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    // If F_GETFL fails the descriptor stays non-blocking; reads from a plain file do not wait in
    // either mode.
    if (flags >= 0) {
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    }

    QByteArray bytes;
    // The buffer starts at the reported size; for a file reported empty it starts at 0 and the
    // loop below grows it.
    bytes.resize(static_cast<qsizetype>(info.st_size));
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) {
            // Room for one more byte tells a file that grew since fstat from one that ended.
            if (total >= maxBytes + 1) {
                return Refused(Status::TooLarge,
                               QStringLiteral("ファイルが読み込み中に大きくなりました"));
            }
            // Growth never passes maxBytes + 1. With maxBytes 10000 and a file reported empty, the
            // buffer grows 0, 4096, 8192, 10001; filling all 10001 bytes triggers the refusal
            // above, while a file of exactly 10000 bytes ends with a read of 0.
            bytes.resize(static_cast<qsizetype>(
                std::min<qint64>(maxBytes + 1, std::max<qint64>(total * 2, 4096))));
        }
        const ssize_t n =
            ::read(fd.Get(), bytes.data() + total, static_cast<size_t>(bytes.size() - total));
        if (n < 0) {
            // A read interrupted by a signal is retried at the same offset.
            if (errno == EINTR) {
                continue;
            }
            return Refused(Status::Unreadable,
                           QStringLiteral("ファイルを読めません: ") + SystemError(errno));
        }
        // A read of 0 is the end of the file; a short read only advances total and the loop reads
        // again.
        if (n == 0) {
            break;
        }
        total += n;
    }
    if (total > maxBytes) {
        return Refused(Status::TooLarge, QStringLiteral("ファイルが読み込み中に大きくなりました"));
    }
    // Shrinks to the bytes actually read, so a file that shrank after fstat returns only what it
    // still holds.
    bytes.resize(static_cast<qsizetype>(total));
    return bytes;
}

Result<void, FileReadError> OpenRegularFile(QFile& file, const QString& path) {
    using Status = FileReadError::Status;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        return error == ENOENT
                   ? Refused(Status::Missing, path + QStringLiteral("が見つかりません｡"))
                   : Refused(Status::Unreadable,
                             QStringLiteral("ファイルを開けません: ") + SystemError(error));
    }
    struct stat info {};
    // If fstat fails, info stays zeroed, S_ISDIR is false, and the text says the path is not a
    // plain file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return Refused(Status::NotAFile, folder ? QStringLiteral("ファイルではなくフォルダーです")
                                                : QStringLiteral("通常のファイルではありません"));
    }
    // Blocking mode is restored before QFile takes the descriptor, so its line reads wait for data
    // instead of failing.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    file.setFileName(path);
    // With AutoCloseHandle the QFile owns fd once it is open; fd is closed here only when open
    // fails.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Refused(Status::Unreadable,
                       QStringLiteral("ファイルを開けません: ") + file.errorString());
    }
    return {};
}

}  // namespace quillane::core
