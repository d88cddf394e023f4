// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdio>

#include "core/message_table.h"
#include "core/prompter.h"

namespace quillane::editor {

// Work limits of the Argon2id hash. The program uses the "moderate" limits; tests use the
// "interactive" ones so that they stay fast.
struct PasswordHashLimits {
    unsigned long long opsLimit;
    size_t memLimit;
    static PasswordHashLimits Interactive();
    static PasswordHashLimits Moderate();
};

// The author password reference: an Argon2id hash string in a file of the user's
// configuration folder. The program keeps no password of its own, and never the password
// itself on disk.
class AuthorPasswordStore {
public:
    // configFolder: where the reference lives; empty means the application's configuration
    // folder (QStandardPaths::AppConfigLocation).
    explicit AuthorPasswordStore(QString configFolder = QString(),
                                 PasswordHashLimits limits = PasswordHashLimits::Moderate());

    QString ReferencePath() const;

    enum class SetResult { Ok, EmptyPassword, HashFailed, WriteFailed };
    // Hashes the password and replaces the reference (a failed write keeps the old one). The
    // file is readable by its owner only.
    SetResult SetPassword(const QByteArray& password) const;

    enum class VerifyResult { Match, Mismatch, NoReference };
    // Compares a typed password with the reference. NoReference when the file is missing,
    // unreadable or holds no hash string; otherwise Match or Mismatch, and nothing else is
    // told about the reference.
    VerifyResult Verify(const QByteArray& password) const;

private:
    QString m_folder;
    PasswordHashLimits m_limits;
};

// OK of the login window. Shows "パスワードの照合が出来ませんでした。" when there is no
// reference, or the wrong-password text with the title "ﾛｸﾞｵﾝ" on a mismatch; the typed
// text is never shown. Returns true when the password matches (the window then closes).
bool AcceptLogin(const AuthorPasswordStore& store, const QByteArray& typed,
                 core::IPrompter& prompter);

// Cancel of the login window: message 106.
void CancelLogin(const core::MessageTable& messages, core::IPrompter& prompter);

// Overwrites a password buffer before it is released.
void WipePassword(QByteArray& password);

// Reads one line from a terminal without echoing it (plain read when `in` is not a
// terminal). The line end is dropped. Returns false at end of input.
bool ReadPasswordWithoutEcho(std::FILE* in, QByteArray* password);

// The --set-author-password flow: asks twice on `out`, reads without echo from `in`, and
// stores the reference. Returns the process exit code (0 on success) and tells the outcome
// on `out` without ever writing the password.
int SetAuthorPasswordInteractively(const AuthorPasswordStore& store, std::FILE* in, std::FILE* out);

}  // namespace quillane::editor
