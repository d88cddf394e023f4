// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "cli_command.h"

namespace quillane::cli {

// `quillane-cli nearest FILE.hm [-o OUT.hm] [--keep-symbols] [--catalogue FILE]`: the correct
// answer nearest to the student's answer in FILE.hm. Prints
// {"distance": D, "changes": [{"measure", "beat", "voice", "from", "to"}], "symbols_changed": K}
// (voices "bass", "tenor", "alto", "soprano"; notes as names such as "E4", null for a missing
// or a removed note) and writes the answer to OUT.hm as a finished harmony file.
// --keep-symbols keeps the student's chord symbols wherever they are given. An exercise
// without such an answer says so (exit status 1).
CommandOutput RunNearest(const QStringList& args, const QString& appFolder);

QString NearestUsage();
int RunNearestCommand(const QStringList& arguments);

}  // namespace quillane::cli
