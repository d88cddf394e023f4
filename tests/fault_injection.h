// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real file-system faults for tests, made in the test process itself, so the code under test
// meets the errors the system gives (no mock of the file calls):
// - FileSizeLimit: every write past n bytes of a file fails as on a full disk (EFBIG);
// - WithoutFileOverride: permission bits hold even when the tests run as root (the
//   capabilities that bypass them are dropped from this thread's effective set);
// - MakeFifo / MakeSparseFile: a FIFO, and a huge file that costs no disk space.

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace quillane::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing us
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Ok() const { return m_ok; }

private:
    rlimit m_old{};
    sighandler_t m_oldHandler;
    bool m_ok = false;
};

class WithoutFileOverride {
public:
    WithoutFileOverride() {
        if (::geteuid() != 0) {
            m_ok = true;  // permission bits already hold
            return;
        }
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0) {
            return;
        }
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            reduced[cap / 32].effective &= ~(1U << (cap % 32));
        }
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
        m_ok = m_dropped;
    }
    ~WithoutFileOverride() {
        if (m_dropped) {
            ::syscall(SYS_capset, &m_header, m_saved);
        }
    }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;
    bool Ok() const { return m_ok; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
    bool m_ok = false;
};

inline bool MakeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// A file of `size` bytes that starts with `head`; the rest is a hole of zeros.
inline bool MakeSparseFile(const QString& path, const QByteArray& head, qint64 size) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() && file.resize(size);
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Names in a folder, hidden ones included: a failed save must leave no temporary file.
inline QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace quillane::testing
