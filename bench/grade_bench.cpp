// SPDX-License-Identifier: GPL-3.0-or-later
// quillane-cli grade on a class of 1 000 answers with 2 threads (goal: under 5 s): answers
// drawn at random among the correct answers of two eight-chord exercises of bench/exercises
// (given bass, given soprano), every third one with a note changed so that the correction
// finds faults, written once into a temporary folder as `quillane-cli sample` writes them.
// Counters: files per second, and how many answers the report counts correct.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "exercise_loader.h"
#include "grade_command.h"
#include "score/note_placement.h"
#include "solver/answer_placement.h"
#include "solver/search.h"

namespace {

using namespace quillane;

constexpr int kAnswers = 1000;
const QString kAppFolder = QStringLiteral(QUILLANE_APP_DATA_DIR "/");

[[noreturn]] void Fail(const char* what, const QString& why) {
    std::fprintf(stderr, "%s: %s\n", what, why.toUtf8().constData());
    std::abort();
}

// Writes `count` answers of the exercise into `folder`; every third has its alto moved onto
// the tenor (a unison, the fifth left out) or its tenor an octave down (too far from the
// alto), both notes of the key so that the answer still loads.
void WriteAnswers(const char* exercise, int count, const QString& folder) {
    cli::LoadedExercise ex;
    cli::CommandOutput failure;
    const QString file = QStringLiteral(QUILLANE_BENCH_EXERCISES "/") +
                         QString::fromLatin1(exercise) + QStringLiteral(".hm");
    if (!cli::LoadExerciseForCommand(file, QString(), kAppFolder, ex, failure)) {
        Fail(exercise, QString::fromUtf8(failure.out));
    }
    solver::Solver solver(*ex.rules, ex.exercise);
    if (solver.TotalAnswers() == 0) {
        Fail(exercise, QStringLiteral("no correct answer"));
    }
    gmp_randclass random(gmp_randinit_mt);
    random.seed(27UL);
    for (int i = 1; i <= count; ++i) {
        solver::AnswerChain chain;
        if (!solver.Sample(random, chain)) {
            Fail(exercise, QStringLiteral("sampling failed"));
        }
        solver::AnswerRows rows = solver::RowsOfChain(chain);
        std::array<int16_t, 5>& changed = rows[rows.size() / 2];
        if (i % 3 == 1) {
            changed[3] = changed[2];
        } else if (i % 3 == 2) {
            changed[2] = static_cast<int16_t>(changed[2] - 12);
        }
        document::Score answer = ex.score;
        score::PlacementState state;
        score::NotePlacement placement(answer, state);
        QString error;
        if (!solver::PlaceAnswerOnMainCanvas(placement, ex.catalogue, rows, &error)) {
            Fail(exercise, error);
        }
        document::AddcolnClass(answer);
        document::HarmonyFile out;
        out.Exercise = answer.Exercise;
        ++out.Exercise.SaveCount;
        out.Elements = answer.ElementCollection;
        const QString path = QDir(folder).filePath(QStringLiteral("%1-%2.hm")
                                                       .arg(QString::fromLatin1(exercise))
                                                       .arg(i, 4, 10, QLatin1Char('0')));
        if (const auto written = document::WriteHarmonyFile(path, out); !written) {
            Fail(exercise, written.error().text);
        }
    }
}

// The class folder, written once for every run of the benchmark.
QString ClassFolder() {
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        WriteAnswers("bass08v26", kAnswers / 2, folder->path());
        WriteAnswers("soprano08v26", kAnswers - kAnswers / 2, folder->path());
    }
    return folder->path();
}

void GradeClass(benchmark::State& state) {
    const QString folder = ClassFolder();
    QTemporaryDir out;
    cli::GradeOptions options;
    options.paths = {folder};
    options.csv = out.filePath(QStringLiteral("class.csv"));
    options.jobs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const cli::CommandOutput result = cli::RunGrade(options, kAppFolder);
        if (result.status != cli::kExitOk) {
            state.SkipWithError(result.err.constData());
            return;
        }
    }
    // The report read back: one record per answer, the faulty ones counted as such.
    QFile csv(options.csv);
    if (!csv.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the report was not written");
        return;
    }
    const QList<QByteArray> lines = csv.readAll().split('\n');
    int records = 0;
    int correct = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) {
            continue;
        }
        ++records;
        correct += lines[i].contains(",correct,") ? 1 : 0;
    }
    if (records != kAnswers) {
        state.SkipWithError("the report does not hold one record per answer");
        return;
    }
    state.counters["files_per_s"] =
        benchmark::Counter(static_cast<double>(kAnswers) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["correct"] = correct;
}

BENCHMARK(GradeClass)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
