// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "cli_command.h"

namespace quillane::cli {

// `quillane-cli candidates EX.hm [--catalogue FILE] -o OUT.asc`: writes every admissible
// chord sequence of the exercise to the candidate file and prints
// {"chords": N, "sequences": S, "answers": A, "files": [OUT]}.
CommandOutput RunCandidates(const QStringList& args, const QString& appFolder);

// Its help text, and the command as quillane-cli runs it (output written, status returned).
QString CandidatesUsage();
int RunCandidatesCommand(const QStringList& arguments);

}  // namespace quillane::cli
