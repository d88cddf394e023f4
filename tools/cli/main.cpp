#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "check_command.h"
#include "export_command.h"

using namespace quillane::cli;

int main(int argc, char** argv) {
    // Exporting draws the page and needs an application object that can draw.
    if (argc > 1 && QByteArray(argv[1]) == "export") {
        return ExportMain(argc, argv);
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    auto usage = [](int status) {
        std::fputs(UsageText().toUtf8().constData(), status == 0 ? stdout : stderr);
        return status;
    };
    if (args.isEmpty()) {
        return usage(kExitUsage);
    }
    if (args[0] == QStringLiteral("--help") || args[0] == QStringLiteral("-h")) {
        return usage(kExitOk);
    }
    if (args[0] != QStringLiteral("check")) {
        return usage(kExitUsage);
    }
    CheckOptions options;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--catalogue") && i + 1 < args.size()) {
            options.catalogue = args[++i];
        } else if (args[i] == QStringLiteral("--text")) {
            options.text = true;
        } else if (!args[i].startsWith(QStringLiteral("--")) && options.file.isEmpty()) {
            options.file = args[i];
        } else {
            return usage(kExitUsage);
        }
    }
    if (options.file.isEmpty()) {
        return usage(kExitUsage);
    }
    const CommandOutput output =
        RunCheck(options, ResolveAppFolder(QCoreApplication::applicationDirPath()));
    std::fwrite(output.out.constData(), 1, static_cast<size_t>(output.out.size()), stdout);
    std::fwrite(output.err.constData(), 1, static_cast<size_t>(output.err.size()), stderr);
    return output.status;
}
