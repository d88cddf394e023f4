// SPDX-License-Identifier: GPL-3.0-or-later
// quillane-cli: Quillane's logic from the shell, one command per file (NAME_command.h/.cpp).
// A new command adds its include and one line to kCommands; --help for it comes with that.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <memory>

#include "candidates_command.h"
#include "check_command.h"
#include "cli_command.h"
#include "connect_command.h"
#include "count_command.h"
#include "export_command.h"
#include "grade_command.h"
#include "handout_command.h"
#include "nearest_command.h"
#include "render_command.h"
#include "sample_command.h"

using namespace quillane::cli;

namespace {

// Each entry joins a command's name, its one-line summary, its help text and its runner. The help
// lists the commands in this order, and main runs the first entry whose name equals the first word
// exactly.
const Command kCommands[] = {
    {"check", "Check a saved answer as the program's correction does", CheckUsage, RunCheckCommand},
    {"export", "Write a score as PDF, bitmap, MusicXML or MIDI file", ExportUsage,
     RunExportCommand},
    {"handout", "Write exercises as a handout of A4 sheets (PDF), with or without answers",
     HandoutUsage, RunHandoutCommand},
    {"render", "Play a score into a WAV file through the built-in synthesizer", RenderUsage,
     RunRenderCommand},
    {"candidates", "Write every admissible chord sequence of an exercise", CandidatesUsage,
     RunCandidatesCommand},
    {"connect", "Write the answer files of a candidate file", ConnectUsage, RunConnectCommand},
    {"count", "Count the chord sequences and correct answers of an exercise", CountUsage,
     RunCountCommand},
    {"sample", "Write correct answers drawn at random as harmony files", SampleUsage,
     RunSampleCommand},
    {"nearest", "Find the correct answer nearest to a student's answer", NearestUsage,
     RunNearestCommand},
    {"grade", "Check a class's harmony files and write one report (CSV or HTML)", GradeUsage,
     RunGradeCommand},
};

// The help text is built from kCommands, so a new entry appears here without further changes.
QString GeneralUsage() {
    QString text = QStringLiteral(
        "Usage: quillane-cli COMMAND [ARGUMENTS...]\n"
        "       quillane-cli COMMAND --help\n"
        "       quillane-cli --help | --version\n"
        "\n"
        "Quillane's harmony tools without a window.\n"
        "\n"
        "Commands:\n");
    for (const Command& command : kCommands) {
        // A width of -12 pads the name on the right to 12 characters. For example, "check" becomes
        // "check" and seven spaces, which lines the summaries up in one column.
        text += QStringLiteral("  %1  %2\n")
                    .arg(QString::fromLatin1(command.name), -12)
                    .arg(QString::fromUtf8(command.summary));
    }
    text += QStringLiteral(
        "\n"
        "Options:\n"
        "  -h, --help     Show this help (after a command: the command's help)\n"
        "  -v, --version  Show the version\n"
        "\n"
        "Exit status: 0 done, 1 the extraction or the checks failed, 2 bad arguments or data\n"
        "files, 3 the harmony file was refused. \"quillane-cli COMMAND --help\" tells more.\n");
    return text;
}

// Status 0 goes to standard output and any other status to standard error. The status is returned
// so callers can write `return Print(...)`.
int Print(const QString& text, int status) {
    std::fputs(text.toUtf8().constData(), status == kExitOk ? stdout : stderr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Exporting and handouts draw pages and need an application object that can draw, without
    // a display.
    const bool draws =
        argc > 1 && (QByteArray(argv[1]) == "export" || QByteArray(argv[1]) == "handout");
    // Must happen before the QGuiApplication is built, since it picks its platform then. A
    // platform the user already set is left alone.
    if (draws && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Commands that do not draw get a plain QCoreApplication and need no platform plugin. The
    // pointer keeps either one alive until main returns.
    const std::unique_ptr<QCoreApplication> app =
        draws ? std::make_unique<QGuiApplication>(argc, argv)
              : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillane-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLANE_VERSION));

    // Options before the command belong to quillane-cli; everything from the command's name
    // on belongs to the command.
    QCommandLineParser parser;
    // Once the first positional word (the command) is seen, everything after it, "--help"
    // included, stays positional for the command to read.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // Fails on an option before the command that is neither help nor version, for example "--foo
    // check".
    if (!parser.parse(QCoreApplication::arguments())) {
        return Print(QStringLiteral("quillane-cli: ") + parser.errorText() +
                         QStringLiteral("\n\n") + GeneralUsage(),
                     kExitUsage);
    }
    if (parser.isSet(help)) {
        return Print(GeneralUsage(), kExitOk);
    }
    if (parser.isSet(version)) {
        return Print(QStringLiteral("quillane-cli " QUILLANE_VERSION "\n"), kExitOk);
    }
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty()) {
        // No command at all prints the general help, but as a usage error (status 2, on standard
        // error).
        return Print(GeneralUsage(), kExitUsage);
    }
    for (const Command& command : kCommands) {
        if (words.constFirst() == QLatin1String(command.name)) {
            const QStringList arguments = words.mid(1);
            // The command's help is printed with status 0 and the command itself does not run.
            if (AsksForHelp(arguments)) {
                return Print(command.usage(), kExitOk);
            }
            return command.run(arguments);
        }
    }
    // A first word that matches no entry is refused with status 2, followed by the list of
    // commands.
    return Print(
        QStringLiteral("quillane-cli: unknown command \"%1\"\n\n").arg(words.constFirst()) +
            GeneralUsage(),
        kExitUsage);
}
