// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "cli_command.h"

namespace quillane::cli {

// `quillane-cli connect EX.hm IN.asc [--catalogue FILE] -o DIR [--limit K]`: connects every
// sequence of the candidate file without asking, writes the answer files ID0001.asn, ... into
// DIR (created if missing) and prints
// {"chords": N, "sequences": S, "answers": A, "files": [...]}: A is the number of answers
// written. Refuses, writing nothing, when the files would not fit.
CommandOutput RunConnect(const QStringList& args, const QString& appFolder);

// Its help text, and the command as quillane-cli runs it (output written, status returned).
QString ConnectUsage();
int RunConnectCommand(const QStringList& arguments);

}  // namespace quillane::cli
