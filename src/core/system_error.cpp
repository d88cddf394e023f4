// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system_error.h"

#include <locale.h>

#include <cerrno>
#include <cstring>

namespace quillane::core {

namespace {

// The C library's message in Japanese, or empty when no Japanese locale or translation is
// installed (its text is then the English original, plain ASCII).
QString LibraryText(int error) {
    // Created once, on the first call, by trying two spellings of the Japanese UTF-8 locale name;
    // a default-constructed locale_t stands for no Japanese locale found.
    static const locale_t japanese = [] {
        for (const char* name : {"ja_JP.UTF-8", "ja_JP.utf8"}) {
            if (const locale_t l = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, name, nullptr)) {
                return l;
            }
        }
        return locale_t{};
    }();
    // Without the locale the empty result makes SystemErrorText fall back to this program's own
    // text.
    if (japanese == locale_t{}) {
        return QString();
    }
    const QString text = QString::fromUtf8(strerror_l(error, japanese));
    // Only a message with at least one non-ASCII character counts as translated; an all-ASCII text
    // is taken as the untranslated English original and dropped.
    for (const QChar c : text) {
        if (c.unicode() > 0x7F) {
            return text;
        }
    }
    return QString();
}

}  // namespace

QString OwnSystemErrorText(int error) {
    switch (error) {
        case ENOSPC:
            return QStringLiteral("ディスクに空きがありません");
        case EFBIG:
            return QStringLiteral("ファイルが大きすぎます");
        case EDQUOT:
            return QStringLiteral("ディスクの使用量の上限を超えます");
        case EROFS:
            return QStringLiteral("読み取り専用のファイルシステムです");
        case EACCES:
        case EPERM:
            return QStringLiteral("書き込みの許可がありません");
        case ENOENT:
            return QStringLiteral("ファイルまたはフォルダーが存在しません");
        case EISDIR:
            return QStringLiteral("フォルダーです");
        case ENOTDIR:
            return QStringLiteral("途中の名前がフォルダーではありません");
        case ENAMETOOLONG:
            return QStringLiteral("ファイル名が長すぎます");
        case EIO:
            return QStringLiteral("入出力エラーが起きました");
        default:
            // Every errno without its own text still gives a non-empty message, carrying the
            // number.
            return QStringLiteral("システムのエラーです（番号 %1）").arg(error);
    }
}

QString SystemErrorText(int error) {
    // The library's translation wins whenever there is one; OwnSystemErrorText is never empty, so
    // neither is the result.
    const QString library = LibraryText(error);
    return library.isEmpty() ? OwnSystemErrorText(error) : library;
}

}  // namespace quillane::core
