// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "cli_command.h"

namespace quillane::cli {

// `quillane-cli sample EX.hm -n K [--seed S] [--catalogue FILE] -o DIR`: draws K answers
// uniformly at random from all correct answers of the exercise (independent draws, so an
// answer may come twice) and writes each as a finished harmony file DIR/EXNAME-0001.hm, ...
// Prints {"chords": N, "sequences": S, "answers": A, "files": [...]}. An exercise without a
// correct answer writes nothing and says so (exit status 1).
CommandOutput RunSample(const QStringList& args, const QString& appFolder);

// Its help text, and the command as quillane-cli runs it (output written, status returned).
QString SampleUsage();
int RunSampleCommand(const QStringList& arguments);

}  // namespace quillane::cli
