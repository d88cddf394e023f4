// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/link_rule.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace quillane::browser {

namespace {

const QString kOpenMarker = QStringLiteral("hmopen");

bool IsRemote(const QString& address) {
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "ftps";
}

// The deepest existing folder on the way to path, with symbolic links resolved, followed by
// the part of the path that does not exist yet.
QString CanonicalPrefix(const QString& cleanPath) {
    QString existing = cleanPath;
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0) {
            return cleanPath;
        }
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical.isEmpty() ? cleanPath : canonical + rest;
}

bool Inside(const QString& path, const QString& folder) {
    return path.startsWith(folder + QLatin1Char('/'));
}

HarmonyLinkTarget Refuse(const QString& message) {
    return {HarmonyLinkTarget::Kind::Refused, {}, message};
}

}  // namespace

bool IsHarmonyLink(const QString& address) {
    return address.endsWith(QStringLiteral(".hm"), Qt::CaseSensitive);
}

QString RelativeHarmonyPath(const QString& address) {
    const int at = address.lastIndexOf(kOpenMarker);
    return at >= 0 ? address.mid(at + kOpenMarker.size()) : address.mid(5);
}

HarmonyLinkTarget ResolveHarmonyLink(const QString& address, const QString& appFolder) {
    const bool marked = address.contains(kOpenMarker);
    if (!marked && IsRemote(address)) {
        return Refuse(QStringLiteral("ネットワーク上の課題ファイルは開けません｡\n") + address);
    }
    QString relative = QUrl::fromPercentEncoding(RelativeHarmonyPath(address).toUtf8());
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString folder = QDir::cleanPath(appFolder);
    // The relative path is always joined, even when it starts with "/" ("hmopen/Ex/a01.hm"
    // names <folder>/Ex/a01.hm); only ".." and links can lead out.
    const QString joined = QDir::cleanPath(folder + QLatin1Char('/') + relative);
    const QString refusal =
        QStringLiteral("課題ファイルはアプリケーションフォルダの中にあるものだけを開けます｡\n") +
        address;
    if (!Inside(joined, folder)) {
        return Refuse(refusal);
    }
    const QString realFolder = CanonicalPrefix(folder);
    if (!Inside(CanonicalPrefix(joined), realFolder)) {
        return Refuse(refusal);
    }
    return {HarmonyLinkTarget::Kind::Open, joined, {}};
}

}  // namespace quillane::browser
