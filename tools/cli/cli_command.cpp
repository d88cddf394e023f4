// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_command.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace quillane::cli {

// Scans in order and stops at the first "--", so an -h after it is an ordinary argument. For
// example, [x, --, -h] gives false and [x, -h, --] gives true.
bool AsksForHelp(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--")) {
            return false;
        }
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            return true;
        }
    }
    return false;
}

// Returns true when the parser accepts the arguments. A refusal message uses the parser's own
// error text.
bool ParseArguments(QCommandLineParser& parser, const QStringList& arguments, QString (*usage)()) {
    // The parser takes the first element as the program's name.
    if (parser.parse(QStringList{QStringLiteral("quillane-cli")} + arguments)) {
        return true;
    }
    RefuseArguments(parser.errorText(), usage);
    return false;
}

int RefuseArguments(const QString& reason, QString (*usage)()) {
    const QString text =
        QStringLiteral("quillane-cli: ") + reason + QStringLiteral("\n\n") + usage();
    // Written straight to standard error, unlike commands that return their text in a
    // CommandOutput.
    std::fputs(text.toUtf8().constData(), stderr);
    return kExitUsage;
}

int Emit(const CommandOutput& output) {
    // Standard output is written first, then standard error. Both already hold encoded bytes.
    std::fwrite(output.out.constData(), 1, static_cast<size_t>(output.out.size()), stdout);
    std::fwrite(output.err.constData(), 1, static_cast<size_t>(output.err.size()), stderr);
    return output.status;
}

QString ResolveAppFolder(const QString& executableFolder) {
    const QDir exe(executableFolder);
    // The installed layout first: for <prefix>/bin, "../../data" would be a folder outside
    // the installation (such as /data).
    for (const QString& candidate : {exe.absoluteFilePath(QStringLiteral("../share/quillane")),
                                     exe.absoluteFilePath(QStringLiteral("../../data"))}) {
        // The first existing folder wins. cleanPath removes the "..", and the added "/" lets
        // callers append file names directly.
        if (QFileInfo(candidate).isDir()) {
            return QDir::cleanPath(candidate) + QLatin1Char('/');
        }
    }
    return {};
}

QString AppFolder() {
    return ResolveAppFolder(QCoreApplication::applicationDirPath());
}

}  // namespace quillane::cli
