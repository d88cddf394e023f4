// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/author_login.h"

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <array>

namespace quillane::editor {

namespace {
const char kReferenceFileName[] = "author_password";

// sodium_init returns 0 on first success, 1 when already initialised and -1 on failure, so >= 0
// makes repeated calls from each hash and verify harmless.
bool SodiumReady() {
    return sodium_init() >= 0;
}
}  // namespace

PasswordHashLimits PasswordHashLimits::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashLimits PasswordHashLimits::Moderate() {
    return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}

AuthorPasswordStore::AuthorPasswordStore(QString configFolder, PasswordHashLimits limits)
    : m_folder(std::move(configFolder)), m_limits(limits) {
    // The fallback folder is resolved once here, so ReferencePath and SetPassword always agree on
    // the location.
    if (m_folder.isEmpty()) {
        m_folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    }
}

QString AuthorPasswordStore::ReferencePath() const {
    return QDir(m_folder).filePath(QString::fromLatin1(kReferenceFileName));
}

AuthorPasswordStore::SetResult AuthorPasswordStore::SetPassword(const QByteArray& password) const {
    // Checked before hashing, so an empty password never reaches the reference file.
    if (password.isEmpty()) {
        return SetResult::EmptyPassword;
    }
    if (!SodiumReady()) {
        return SetResult::HashFailed;
    }
    // crypto_pwhash_str writes a NUL-terminated string that fits in crypto_pwhash_STRBYTES bytes.
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str(hash.data(), password.constData(),
                          static_cast<unsigned long long>(password.size()), m_limits.opsLimit,
                          m_limits.memLimit) != 0) {
        return SetResult::HashFailed;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_folder)) {
        return SetResult::WriteFailed;
    }
    // QSaveFile writes to a temporary file and renames it over the reference only on commit().
    // This is how a failed write keeps the old reference.
    QSaveFile file(ReferencePath());
    if (!file.open(QIODevice::WriteOnly)) {
        return SetResult::WriteFailed;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QByteArray(const char*) stops at the NUL, so the line is the hash string followed by one
    // newline.
    const QByteArray line = QByteArray(hash.data()) + '\n';
    // When a write is short, commit() is skipped, and the QSaveFile destructor then discards the
    // temporary file.
    if (file.write(line) != line.size() || !file.commit()) {
        return SetResult::WriteFailed;
    }
    return SetResult::Ok;
}

AuthorPasswordStore::VerifyResult AuthorPasswordStore::Verify(const QByteArray& password) const {
    QFile file(ReferencePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return VerifyResult::NoReference;
    }
    // A hash string is short; anything longer is not a reference written by this program.
    const QByteArray reference = file.read(crypto_pwhash_STRBYTES + 2).trimmed();
    // Reading STRBYTES+2 bytes lets a hash with a CRLF through, and trimmed() removes the line
    // end. The size and prefix checks reject anything crypto_pwhash_str could not have written.
    // Sodium is initialised only after these checks pass.
    if (reference.isEmpty() || reference.size() >= static_cast<int>(crypto_pwhash_STRBYTES) ||
        !reference.startsWith(crypto_pwhash_STRPREFIX) || !SodiumReady()) {
        return VerifyResult::NoReference;
    }
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    // The size check above leaves at least one zero byte after the copied text, which gives
    // crypto_pwhash_str_verify its NUL terminator.
    std::copy(reference.begin(), reference.end(), hash.begin());
    // Any nonzero result, including a hash string it cannot parse, is reported as Mismatch.
    const int r = crypto_pwhash_str_verify(hash.data(), password.constData(),
                                           static_cast<unsigned long long>(password.size()));
    return r == 0 ? VerifyResult::Match : VerifyResult::Mismatch;
}

bool AcceptLogin(const AuthorPasswordStore& store, const QByteArray& typed,
                 core::IPrompter& prompter) {
    switch (store.Verify(typed)) {
        case AuthorPasswordStore::VerifyResult::Match:
            return true;
        case AuthorPasswordStore::VerifyResult::NoReference:
            prompter.Show(QStringLiteral("パスワードの照合が出来ませんでした。"));
            return false;
        case AuthorPasswordStore::VerifyResult::Mismatch:
            prompter.Show(QStringLiteral("ﾊﾟｽﾜｰﾄﾞが正しくありません。もう一度入力してください !"),
                          core::IPrompter::Icon::None, core::IPrompter::Buttons::Ok,
                          QStringLiteral("ﾛｸﾞｵﾝ"));
            return false;
    }
    // Keeps a return on every path for values outside the enum.
    return false;
}

void CancelLogin(const core::MessageTable& messages, core::IPrompter& prompter) {
    messages.Show(prompter, 106);
}

void WipePassword(QByteArray& password) {
    // sodium_memzero is used because a plain memset just before clear() could be dropped by the
    // compiler as a dead store. clear() alone would release the bytes without overwriting them.
    if (!password.isEmpty()) {
        sodium_memzero(password.data(), static_cast<size_t>(password.size()));
    }
    password.clear();
}

bool ReadPasswordWithoutEcho(std::FILE* in, QByteArray* password) {
    const int fd = fileno(in);
    termios saved{};
    // tcgetattr must also succeed; otherwise there are no saved settings to restore, and echo is
    // left as it is.
    const bool terminal = isatty(fd) != 0 && tcgetattr(fd, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        // Clearing ECHO hides the typed characters, while ECHONL still echoes the newline so the
        // next prompt starts on its own line.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        // TCSAFLUSH discards input typed before the change, so earlier keystrokes do not become
        // part of the password.
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    password->clear();
    bool gotAny = false;
    // Reads byte by byte up to a newline or EOF. gotAny separates an empty line (true) from end of
    // input with nothing read (false).
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
        gotAny = true;
        if (c == '\n') {
            break;
        }
        password->append(static_cast<char>(c));
    }
    if (terminal) {
        tcsetattr(fd, TCSAFLUSH, &saved);
    }
    // Removes the carriage return of a CRLF line end, so "abc\r\n" yields "abc".
    if (password->endsWith('\r')) {
        password->chop(1);
    }
    return gotAny;
}

int SetAuthorPasswordInteractively(const AuthorPasswordStore& store, std::FILE* in,
                                   std::FILE* out) {
    QByteArray first;
    QByteArray second;
    std::fputs("New author password: ", out);
    std::fflush(out);
    const bool readFirst = ReadPasswordWithoutEcho(in, &first);
    std::fputs("Repeat the password: ", out);
    std::fflush(out);
    // The second read is skipped when the first hit end of input; the second prompt is still
    // printed.
    const bool readSecond = readFirst && ReadPasswordWithoutEcho(in, &second);
    // The exit code stays 1 for every outcome except a written reference.
    int code = 1;
    if (!readSecond) {
        std::fputs("No password was read; the reference is unchanged.\n", out);
    } else if (first != second) {
        std::fputs("The two entries differ; the reference is unchanged.\n", out);
    } else {
        // Two empty entries match each other, but SetPassword still refuses them here.
        switch (store.SetPassword(first)) {
            case AuthorPasswordStore::SetResult::Ok:
                std::fprintf(out, "The author password reference was written to %s\n",
                             qPrintable(store.ReferencePath()));
                code = 0;
                break;
            case AuthorPasswordStore::SetResult::EmptyPassword:
                std::fputs("An empty password is not accepted; the reference is unchanged.\n", out);
                break;
            case AuthorPasswordStore::SetResult::HashFailed:
                std::fputs("The password could not be hashed; the reference is unchanged.\n", out);
                break;
            case AuthorPasswordStore::SetResult::WriteFailed:
                std::fprintf(out, "Could not write %s; the reference is unchanged.\n",
                             qPrintable(store.ReferencePath()));
                break;
        }
    }
    // Both buffers are overwritten on every path, failures included.
    WipePassword(first);
    WipePassword(second);
    return code;
}

}  // namespace quillane::editor
