// SPDX-License-Identifier: GPL-3.0-or-later
#include "connect_command.h"

#include <QDir>
#include <QFileInfo>

#include "exercise_loader.h"
#include "solver/connect_run.h"
#include "solver_args.h"

namespace quillane::cli {

// Arguments go through ParseSolverArgs, not QCommandLineParser. Exactly two files, the exercise
// and the candidate file, and an -o value are required; otherwise the usage line is the error.
CommandOutput RunConnect(const QStringList& args, const QString& appFolder) {
    const SolverArgs a = ParseSolverArgs(
        args, {QStringLiteral("--catalogue"), QStringLiteral("-o"), QStringLiteral("--limit")});
    if (!a.error.isEmpty() || a.files.size() != 2 || a.output.isEmpty()) {
        return JsonError(kExitUsage,
                         a.error.isEmpty()
                             ? QStringLiteral("usage: connect EX.hm IN.asc -o DIR [--limit K]")
                             : a.error);
    }
    solver::ConnectOptions options;
    if (a.limit) {
        // The limit must be a non-empty string of ASCII digits only; isDigit alone would also
        // accept digits of other scripts, hence the check below 128. So "12" passes, while "",
        // "-3" and "1e3" are refused with kExitUsage.
        bool ok = !a.limit->isEmpty();
        for (QChar c : *a.limit) {
            ok = ok && c.isDigit() && c.unicode() < 128;
        }
        if (!ok) {
            return JsonError(kExitUsage,
                             QStringLiteral("--limit needs a number: %1").arg(*a.limit));
        }
        options.limit = solver::Count(a.limit->toStdString(), 10);  // "010" is ten, not octal
    }
    LoadedExercise ex;
    CommandOutput failure;
    if (!LoadExerciseForCommand(a.files[0], a.catalogue, appFolder, ex, failure)) {
        return failure;
    }
    // The candidate file is opened with the solver's chord count N and the same rule catalogue.
    solver::Solver solver(*ex.rules, ex.exercise);
    solver::CandidateFileSource source(a.files[1], solver.N(), *ex.rules);
    const solver::FileResult opened = source.Open();
    // An unreadable candidate file ends the run with kExitRunFailure before any folder is created.
    if (!opened.has_value()) {
        return JsonError(kExitRunFailure, opened.error());
    }
    const QString folder = QFileInfo(a.output).absoluteFilePath();
    // mkpath also succeeds when the folder already exists. The path was made absolute first, so
    // the report names the full folder.
    if (!QDir().mkpath(folder)) {
        return JsonError(kExitRunFailure,
                         QStringLiteral("cannot create the folder %1").arg(folder));
    }
    options.folder = folder;
    // The answer-file stem is built from the exercise id together with the harmony file's base
    // name.
    options.stem = solver::FileStemOfId(ex.exercise.id, QFileInfo(ex.path).completeBaseName());
    solver::IConnectProgress quiet;
    const solver::ConnectReport r = solver::RunConnect(solver, source, options, quiet);
    // Refused and Failed end with kExitRunFailure and the report's error. Any other status prints
    // the counts with kExitOk.
    if (r.status == solver::ConnectReport::Status::Refused ||
        r.status == solver::ConnectReport::Status::Failed) {
        return JsonError(kExitRunFailure, r.error);
    }
    QByteArray files;
    // The file names are joined as JSON string literals separated by ", ", so two files give "a",
    // "b" inside the brackets.
    for (const QString& f : r.files) {
        files += (files.isEmpty() ? "" : ", ") + JsonString(f);
    }
    // The JSON is assembled by hand on one line. The sequence and answer counts are written as the
    // digit strings from Digits.
    const QByteArray json =
        "{\"chords\": " + QByteArray::number(solver.N()) +
        ", \"sequences\": " + QByteArray::fromStdString(solver::Digits(r.sequences)) +
        ", \"answers\": " + QByteArray::fromStdString(solver::Digits(r.answers)) +
        ", \"files\": [" + files + "]}\n";
    return {kExitOk, json, {}};
}

QString ConnectUsage() {
    return QStringLiteral(
        "Usage: quillane-cli connect EX.hm IN.asc [--catalogue Chord2.crd] -o DIR [--limit K]\n"
        "\n"
        "Writes the answers of every sequence of the candidate file to DIR/ID0001.asn, ...\n"
        "(DIR is created if missing; --limit stops after K answers) and prints\n"
        "{\"chords\": N, \"sequences\": S, \"answers\": A, \"files\": [...]}, A the answers\n"
        "written. Refuses, writing nothing, when the files would not fit the disk.\n");
}

int RunConnectCommand(const QStringList& arguments) {
    return Emit(RunConnect(arguments, AppFolder()));
}

}  // namespace quillane::cli
