// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quillane::cli {

// Arguments of the answer-generator commands: positional files, then options.
struct SolverArgs {
    QStringList files;
    QString catalogue;
    QString output;
    std::optional<QString> limit;
    std::optional<QString> count;  // sample -n
    std::optional<QString> seed;
    QString error;  // set when the arguments cannot be read
};

// Reads "FILE... [--catalogue F] [-o OUT] [--limit K] [-n K] [--seed S]"; `allowed` lists the
// options the command takes.
SolverArgs ParseSolverArgs(const QStringList& args, const QStringList& allowed);

}  // namespace quillane::cli
