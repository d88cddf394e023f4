#pragma once

#include <QByteArray>
#include <QString>

namespace quillane::cli {

// Exit statuses of quillane-cli.
enum ExitStatus {
    kExitOk = 0,          // the answer was checked (the JSON may still report its faults)
    kExitRunFailure = 1,  // the extraction or the checks could not run to the end
    kExitUsage = 2,       // bad arguments, or the data files could not be read
    kExitRefused = 3,     // the harmony file was refused by the loader
};

struct CheckOptions {
    QString file;       // the harmony file
    QString catalogue;  // chord catalogue; empty for the one in the application folder
    bool text = false;  // print the verdict as the program shows it, not JSON
};

struct CommandOutput {
    int status = kExitOk;
    QByteArray out;  // standard output
    QByteArray err;  // standard error
};

// The application folder for an executable folder: <build>/data for an executable of the
// build tree (<build>/tools/cli), <prefix>/share/quillane for <prefix>/bin. Ends in "/";
// empty when neither exists.
QString ResolveAppFolder(const QString& executableFolder);

// `quillane-cli check`: loads the harmony file as the program does, extracts the chords in
// correct mode, runs the checks and reports one JSON object (see the usage text):
//   {"extraction": E, "fault_notes": [...], "findings": {...} | null,
//    "verdict": {...} | null [, "error": text]}
// or, for a refused file, {"error": text, "load_error": code}.
CommandOutput RunCheck(const CheckOptions& options, const QString& appFolder);

// The usage text.
QString UsageText();

}  // namespace quillane::cli
