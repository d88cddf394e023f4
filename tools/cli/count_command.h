// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "cli_command.h"

namespace quillane::cli {

// `quillane-cli count EX.hm [--catalogue FILE]`: prints
// {"chords": N, "sequences": S, "answers": A} with the exact counts and writes nothing.
CommandOutput RunCount(const QStringList& args, const QString& appFolder);

// Its help text, and the command as quillane-cli runs it (output written, status returned).
QString CountUsage();
int RunCountCommand(const QStringList& arguments);

}  // namespace quillane::cli
