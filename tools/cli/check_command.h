// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "cli_command.h"

namespace quillane::cli {

struct CheckOptions {
    QString file;       // the harmony file
    QString catalogue;  // chord catalogue; empty for the one in the application folder
    bool text = false;  // print the verdict as the program shows it, not JSON
};

// `quillane-cli check`: loads the harmony file as the program does, extracts the chords in
// correct mode, runs the checks and reports one JSON object (see the usage text):
//   {"extraction": E, "fault_notes": [...], "findings": {...} | null,
//    "verdict": {...} | null, "faults": [...] | null [, "error": text]}
// or, for a refused file, {"error": text, "load_error": code}.
CommandOutput RunCheck(const CheckOptions& options, const QString& appFolder);

// The help text of `quillane-cli check`.
QString CheckUsage();

// `quillane-cli check FILE.hm [--catalogue FILE] [--text]`: parses the arguments, runs the
// check with the application folder's data and prints its report. Returns the exit status.
int RunCheckCommand(const QStringList& arguments);

}  // namespace quillane::cli
