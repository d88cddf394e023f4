#pragma once

#include <QString>
#include <QStringList>

#include "check_command.h"

namespace quillane::cli {

// `quillane-cli candidates EX.hm [--catalogue FILE] -o OUT.asc`: writes every admissible
// chord sequence of the exercise to the candidate file and prints
// {"chords": N, "sequences": S, "answers": A, "files": [OUT]}.
CommandOutput RunCandidates(const QStringList& args, const QString& appFolder);

}  // namespace quillane::cli
