// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace quillane::cli {

// Exit statuses of quillane-cli.
enum ExitStatus {
    kExitOk = 0,          // the answer was checked (the JSON may still report its faults)
    kExitRunFailure = 1,  // the extraction or the checks could not run to the end
    kExitUsage = 2,       // bad arguments, or the data files could not be read
    kExitRefused = 3,     // the harmony file was refused by the loader
};

struct CommandOutput {
    int status = kExitOk;
    QByteArray out;  // standard output
    QByteArray err;  // standard error
};

// One command of quillane-cli, as the dispatcher in main.cpp lists it. `quillane-cli --help`
// shows `summary`; `quillane-cli NAME --help` (or -h anywhere before "--") prints `usage()` on
// standard output and ends with status 0 without calling `run`. Otherwise `run` gets the
// arguments after the name and returns the exit status.
struct Command {
    const char* name;
    const char* summary;  // one line, no final full stop
    QString (*usage)();   // the command's help text, starting "Usage: quillane-cli NAME ..."
    int (*run)(const QStringList& arguments);
};

// True when the arguments of a command ask for its help: "--help" or "-h" before any "--".
bool AsksForHelp(const QStringList& arguments);

// Parses a command's arguments with a parser that holds the command's options. When they are
// refused (unknown option, missing value) writes "quillane-cli: <reason>" and `usage()` to
// standard error and returns false; the command then ends with kExitUsage.
bool ParseArguments(QCommandLineParser& parser, const QStringList& arguments, QString (*usage)());

// Writes "quillane-cli: <reason>" and `usage()` to standard error; returns kExitUsage.
int RefuseArguments(const QString& reason, QString (*usage)());

// Writes a command's captured output to standard output and error; returns its status.
int Emit(const CommandOutput& output);

// The application folder for an executable folder: <build>/data for an executable of the
// build tree (<build>/tools/cli), <prefix>/share/quillane for <prefix>/bin. Ends in "/";
// empty when neither exists.
QString ResolveAppFolder(const QString& executableFolder);

// The application folder of the running quillane-cli (see ResolveAppFolder).
QString AppFolder();

}  // namespace quillane::cli
