// SPDX-License-Identifier: GPL-3.0-or-later
#include "sample_command.h"

#include <QDir>
#include <QFileInfo>
#include <random>

#include "document/coordinates.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "exercise_loader.h"
#include "score/note_placement.h"
#include "solver/answer_placement.h"
#include "solver/search.h"
#include "solver_args.h"

namespace quillane::cli {

namespace {

// Accepts only 1 to 18 ASCII digits with no sign. isDigit also accepts other scripts' digits,
// which the code-point check excludes. Eighteen digits stay below the long long maximum, so the
// toLongLong below cannot overflow.
bool IsNumber(const QString& text) {
    if (text.isEmpty() || text.size() > 18) {
        return false;
    }
    for (QChar c : text) {
        if (!c.isDigit() || c.unicode() >= 128) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Counts the answers, then draws K of them, writing each onto a fresh copy of the exercise and
// saving it as a file. The JSON lists every file written.
CommandOutput RunSample(const QStringList& args, const QString& appFolder) {
    const SolverArgs a = ParseSolverArgs(args, {QStringLiteral("--catalogue"), QStringLiteral("-o"),
                                                QStringLiteral("-n"), QStringLiteral("--seed")});
    // -n is required and --seed optional, but either must be plain digits when given. A missing -o
    // or a file count other than one is also refused.
    if (!a.error.isEmpty() || a.files.size() != 1 || a.output.isEmpty() || !a.count ||
        !IsNumber(*a.count) || (a.seed && !IsNumber(*a.seed))) {
        return JsonError(kExitUsage,
                         a.error.isEmpty()
                             ? QStringLiteral("usage: sample EX.hm -n K [--seed S] -o DIR")
                             : a.error);
    }
    const long long k = a.count->toLongLong();
    if (k < 1 || k > 100000) {
        return JsonError(kExitUsage, QStringLiteral("-n must be 1..100000"));
    }
    LoadedExercise ex;
    CommandOutput failure;
    if (!LoadExerciseForCommand(a.files[0], a.catalogue, appFolder, ex, failure)) {
        return failure;
    }
    solver::Solver solver(*ex.rules, ex.exercise);
    const solver::Count total = solver.TotalAnswers();
    // Builds the opening of the JSON object, with counts as decimal text so large counts print in
    // full. Each caller appends the files part and the closing brace.
    auto summary = [&](const QByteArray& files) {
        return "{\"chords\": " + QByteArray::number(solver.N()) + ", \"sequences\": " +
               QByteArray::fromStdString(solver::Digits(solver.Sequences().Sequences())) +
               ", \"answers\": " + QByteArray::fromStdString(solver::Digits(total)) + files;
    };
    // Nothing is drawn or written. The counts are still printed, with an empty file list, and the
    // status is 1.
    if (total == 0) {
        return {kExitRunFailure,
                summary(", \"files\": [], \"error\": " +
                        JsonString(QStringLiteral("この課題には正しい解答がありません。"
                                                  "何も保存しませんでした。")) +
                        "}\n"),
                {}};
    }
    const QString folder = QFileInfo(a.output).absoluteFilePath();
    // Creates any missing parent folders, and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        return JsonError(kExitRunFailure,
                         QStringLiteral("cannot create the folder %1").arg(folder));
    }
    // With --seed the same seed repeats the same draws. Without it, each run is seeded from
    // std::random_device and differs.
    gmp_randclass random(gmp_randinit_mt);
    random.seed(a.seed ? a.seed->toULong() : static_cast<unsigned long>(std::random_device{}()));
    const QString stem = QFileInfo(ex.path).completeBaseName();

    QByteArray files;
    // Each draw is independent, so the same answer may be written twice. A failed draw stops the
    // loop, and files written by earlier draws stay on disk.
    for (long long i = 1; i <= k; ++i) {
        solver::AnswerChain chain;
        if (!solver.Sample(random, chain)) {
            return JsonError(kExitRunFailure, QStringLiteral("sampling failed"));
        }
        // A fresh copy for each draw, so notes placed for one answer never carry into the next.
        document::Score answer = ex.score;
        score::PlacementState state;
        score::NotePlacement placement(answer, state);
        QString error;
        if (!solver::PlaceAnswerOnMainCanvas(placement, ex.catalogue, solver::RowsOfChain(chain),
                                             &error)) {
            return JsonError(kExitRunFailure, error);
        }
        document::AddcolnClass(answer);
        document::HarmonyFile file;
        file.Exercise = answer.Exercise;
        ++file.Exercise.SaveCount;
        file.Elements = answer.ElementCollection;
        // Numbers are padded to four digits. For example, stem "ex1" and i = 12 give
        // "ex1-0012.hm", and i = 10000 gives "ex1-10000.hm".
        const QString path =
            QDir(folder).filePath(stem + QStringLiteral("-%1.hm").arg(i, 4, 10, QLatin1Char('0')));
        const auto written = document::WriteHarmonyFile(path, file);
        if (!written) {
            return JsonError(kExitRunFailure, written.error().text);
        }
        files += (files.isEmpty() ? "" : ", ") + JsonString(path);
    }
    return {kExitOk, summary(", \"files\": [" + files + "]}\n"), {}};
}

QString SampleUsage() {
    return QStringLiteral(
        "Usage: quillane-cli sample EX.hm -n K [--seed S] [--catalogue Chord2.crd] -o DIR\n"
        "\n"
        "Draws K answers uniformly at random from all correct answers of the exercise and\n"
        "writes each as a finished harmony file DIR/EXNAME-0001.hm, ... Prints\n"
        "{\"chords\": N, \"sequences\": S, \"answers\": A, \"files\": [...]}.\n");
}

int RunSampleCommand(const QStringList& arguments) {
    return Emit(RunSample(arguments, AppFolder()));
}

}  // namespace quillane::cli
