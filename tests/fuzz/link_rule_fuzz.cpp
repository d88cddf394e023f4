// SPDX-License-Identifier: GPL-3.0-or-later
// The link rule of the content browser: any address of a page link either opens a harmony file
// inside the application folder or is refused with a reason; no address leads out of the
// folder, through "..", escapes or a symbolic link. The input is the address, as UTF-8.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "browser/link_rule.h"
#include "fuzz_target.h"

namespace {

// An application folder with an exercise, a content folder, and a symbolic link that points
// out of the folder.
struct AppFolder {
    QTemporaryDir dir;
    QString path;
    QString canonical;
    AppFolder() {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("app/contents"));
        root.mkpath(QStringLiteral("outside"));
        QFile(root.filePath(QStringLiteral("app/st01.hm"))).open(QIODevice::WriteOnly);
        QFile(root.filePath(QStringLiteral("outside/secret.hm"))).open(QIODevice::WriteOnly);
        QFile::link(root.filePath(QStringLiteral("outside")),
                    root.filePath(QStringLiteral("app/contents/out")));
        path = root.filePath(QStringLiteral("app")) + QLatin1Char('/');
        canonical = QFileInfo(path).canonicalFilePath() + QLatin1Char('/');
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillane;
    static const AppFolder app;
    const QString address = QString::fromUtf8(fuzz::Bytes(data, size));
    browser::IsHarmonyLink(address);
    browser::RelativeHarmonyPath(address);
    const browser::HarmonyLinkTarget target = browser::ResolveHarmonyLink(address, app.path);
    if (target.kind == browser::HarmonyLinkTarget::Kind::Refused) {
        QUILLANE_FUZZ_CHECK(!target.message.isEmpty());
        return 0;
    }
    // Whatever the file is, where it lies is inside the folder.
    const QFileInfo file(target.path);
    const QString real = file.exists() ? file.canonicalFilePath()
                                       : QFileInfo(file.absolutePath()).canonicalFilePath() +
                                             QLatin1Char('/') + file.fileName();
    if (!QFileInfo(file.absolutePath()).exists()) {
        QUILLANE_FUZZ_CHECK(QDir::cleanPath(target.path).startsWith(app.path) ||
                            QDir::cleanPath(target.path).startsWith(app.canonical));
        return 0;
    }
    QUILLANE_FUZZ_CHECK(real.startsWith(app.canonical));
    return 0;
}
