#pragma once

#include <QString>
#include <QStringList>

#include "check_command.h"

namespace quillane::cli {

// `quillane-cli count EX.hm [--catalogue FILE]`: prints
// {"chords": N, "sequences": S, "answers": A} with the exact counts and writes nothing.
CommandOutput RunCount(const QStringList& args, const QString& appFolder);

}  // namespace quillane::cli
