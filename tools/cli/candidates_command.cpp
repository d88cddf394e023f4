// SPDX-License-Identifier: GPL-3.0-or-later
#include "candidates_command.h"

#include <QFileInfo>

#include "exercise_loader.h"
#include "solver/candidate_file.h"
#include "solver/search.h"
#include "solver_args.h"

namespace quillane::cli {

CommandOutput RunCandidates(const QStringList& args, const QString& appFolder) {
    const SolverArgs a =
        ParseSolverArgs(args, {QStringLiteral("--catalogue"), QStringLiteral("-o")});
    // The usage line is returned only when parsing raised no error of its own; this happens when
    // there is not exactly one exercise file or no -o output is given.
    if (!a.error.isEmpty() || a.files.size() != 1 || a.output.isEmpty()) {
        return JsonError(kExitUsage, a.error.isEmpty()
                                         ? QStringLiteral("usage: candidates EX.hm -o OUT.asc")
                                         : a.error);
    }
    LoadedExercise ex;
    CommandOutput failure;
    // On failure the loader fills failure, and that output is returned unchanged.
    if (!LoadExerciseForCommand(a.files[0], a.catalogue, appFolder, ex, failure)) {
        return failure;
    }
    solver::Solver solver(*ex.rules, ex.exercise);
    // The path is made absolute, so the "files" entry in the JSON names the written file whatever
    // the working folder is.
    const QString out = QFileInfo(a.output).absoluteFilePath();
    const solver::FileResult written =
        solver::WriteCandidateFile(out, solver.Sequences(), ex.catalogue);
    if (!written.has_value()) {
        return JsonError(kExitRunFailure, written.error());
    }
    // The sequence and answer counts go through solver::Digits as strings of digits, while the
    // chord count is written with QByteArray::number; the result reads as {"chords": N,
    // "sequences": S, "answers": A, "files": [OUT]}.
    const QByteArray json =
        "{\"chords\": " + QByteArray::number(solver.N()) + ", \"sequences\": " +
        QByteArray::fromStdString(solver::Digits(solver.Sequences().Sequences())) +
        ", \"answers\": " + QByteArray::fromStdString(solver::Digits(solver.TotalAnswers())) +
        ", \"files\": [" + JsonString(out) + "]}\n";
    return {kExitOk, json, {}};
}

QString CandidatesUsage() {
    return QStringLiteral(
        "Usage: quillane-cli candidates EX.hm [--catalogue Chord2.crd] -o OUT.asc\n"
        "\n"
        "Writes every admissible chord sequence of the exercise to a candidate file and prints\n"
        "{\"chords\": N, \"sequences\": S, \"answers\": A, \"files\": [OUT]}.\n");
}

int RunCandidatesCommand(const QStringList& arguments) {
    // Emit turns the command's output into the int that the command returns.
    return Emit(RunCandidates(arguments, AppFolder()));
}

}  // namespace quillane::cli
