// SPDX-License-Identifier: GPL-3.0-or-later
#include "count_command.h"

#include "exercise_loader.h"
#include "solver/search.h"
#include "solver_args.h"

namespace quillane::cli {

// Takes exactly one exercise file and an optional --catalogue. Any other argument shape ends with
// kExitUsage and the usage line as the error.
CommandOutput RunCount(const QStringList& args, const QString& appFolder) {
    const SolverArgs a = ParseSolverArgs(args, {QStringLiteral("--catalogue")});
    if (!a.error.isEmpty() || a.files.size() != 1) {
        return JsonError(kExitUsage,
                         a.error.isEmpty() ? QStringLiteral("usage: count EX.hm") : a.error);
    }
    LoadedExercise ex;
    CommandOutput failure;
    if (!LoadExerciseForCommand(a.files[0], a.catalogue, appFolder, ex, failure)) {
        return failure;
    }
    // The counts come from the solver alone and nothing is written to disk. The sequence count is
    // the one held by Sequences().
    solver::Solver solver(*ex.rules, ex.exercise);
    // Written by hand as one line. The counts pass through Digits, so they appear as bare digits.
    const QByteArray json =
        "{\"chords\": " + QByteArray::number(solver.N()) + ", \"sequences\": " +
        QByteArray::fromStdString(solver::Digits(solver.Sequences().Sequences())) +
        ", \"answers\": " + QByteArray::fromStdString(solver::Digits(solver.TotalAnswers())) +
        "}\n";
    return {kExitOk, json, {}};
}

QString CountUsage() {
    return QStringLiteral(
        "Usage: quillane-cli count EX.hm [--catalogue Chord2.crd]\n"
        "\n"
        "Counts the admissible chord sequences and all correct answers of an exercise exactly\n"
        "and writes nothing: {\"chords\": N, \"sequences\": S, \"answers\": A} (all digits).\n");
}

int RunCountCommand(const QStringList& arguments) {
    return Emit(RunCount(arguments, AppFolder()));
}

}  // namespace quillane::cli
