// SPDX-License-Identifier: GPL-3.0-or-later
// The answer generator on the exercises of bench/exercises (8, 16 and 32 chords with 5 and 26
// chords, 8 chords with 89; given bass and given soprano): the exact counts, the first answer
// file, `connect --limit 1000`, `sample -n 12`, and the whole connection stage where its files
// total under 100 MB. Counters: S and A (exact counts, in the label), connection checks per
// second, answers written per second, and the process's peak memory so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "score/note_placement.h"
#include "exercise_loader.h"
#include "solver/answer_placement.h"
#include "solver/connect_run.h"
#include "solver/search.h"

namespace {

using namespace quillane;

// Each entry is a file stem in the bench exercises folder, loaded as name + ".hm". Each one is
// registered under four benchmarks in Register.
const char* const kExercises[] = {"bass08v5",     "bass16v5",    "bass32v5",     "bass08v26",
                                  "bass16v26",    "bass32v26",   "bass08v89",    "soprano08v5",
                                  "soprano16v5",  "soprano32v5", "soprano08v26", "soprano16v26",
                                  "soprano32v26", "soprano08v89"};

// Exercises loaded once, as quillane-cli loads them.
cli::LoadedExercise& Loaded(const char* name) {
    // Each exercise is loaded at most once per process. Loading happens outside any timed loop, so
    // it never counts in a timing. If loading fails, the CLI's message is printed and the whole
    // process aborts.
    static std::map<std::string, std::unique_ptr<cli::LoadedExercise>> cache;
    auto& slot = cache[name];
    if (!slot) {
        slot = std::make_unique<cli::LoadedExercise>();
        cli::CommandOutput failure;
        const QString file = QStringLiteral(QUILLANE_BENCH_EXERCISES "/") +
                             QString::fromLatin1(name) + QStringLiteral(".hm");
        if (!cli::LoadExerciseForCommand(file, QString(), QStringLiteral(QUILLANE_APP_DATA_DIR "/"),
                                         *slot, failure)) {
            std::fprintf(stderr, "%s: %s\n", name, failure.out.constData());
            std::abort();
        }
    }
    return *slot;
}

// ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MB. It is the peak of the whole
// process, including benchmarks that ran earlier.
void PeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string Label(solver::Solver& s) {
    return "S=" + solver::Digits(s.Sequences().Sequences()) +
           " A=" + solver::Digits(s.TotalAnswers());
}

// Overrides nothing, so every progress callback keeps the interface's own behaviour.
class Quiet : public solver::IConnectProgress {};

// Times building the Solver and its exact count. Checks are summed over all iterations, and
// kIsRate divides them by the measured time to give checks per second. The label comes from the
// last iteration.
void Counts(benchmark::State& state, const char* name) {
    cli::LoadedExercise& ex = Loaded(name);
    long long checks = 0;
    std::string label;
    for (auto _ : state) {
        solver::Solver s(*ex.rules, ex.exercise);
        benchmark::DoNotOptimize(s.TotalAnswers());
        checks += s.Connections().Checks();
        label = Label(s);
    }
    state.SetLabel(label);
    state.counters["checks_per_s"] =
        benchmark::Counter(static_cast<double>(checks), benchmark::Counter::kIsRate);
    PeakMemory(state);
}

// Steps through answered sequences until one has answers and writes only that one. If none has
// answers, the label stays empty. The same path is overwritten on each iteration.
void FirstFile(benchmark::State& state, const char* name) {
    cli::LoadedExercise& ex = Loaded(name);
    QTemporaryDir dir;
    std::string label;
    for (auto _ : state) {
        solver::Solver s(*ex.rules, ex.exercise);
        solver::Solver::AnsweredCursor cursor(s);
        std::vector<int> codes;
        while (cursor.Next(codes)) {
            const solver::ChainSearch search(s, codes);
            if (search.Answers() > 0) {
                // A first file of more than 100 MB is only measured up to its exact size.
                const solver::Count bytes = search.FileBytes();
                label = "first file " + solver::Digits(bytes) + " bytes";
                if (bytes > 100000000) {
                    label += " (not written)";
                    break;
                }
                Quiet quiet;
                bool cancelled = false;
                QString error;
                solver::WriteAnswerFile(dir.filePath(QStringLiteral("first.asn")), search,
                                        search.Answers(), quiet, cancelled, error);
                break;
            }
        }
    }
    state.SetLabel(label);
    PeakMemory(state);
}

void Connect(benchmark::State& state, const char* name, long limit) {
    cli::LoadedExercise& ex = Loaded(name);
    if (limit == 0) {
        // Whole runs only where the files stay under 100 MB: at least 15 bytes per chord and
        // answer.
        solver::Solver s(*ex.rules, ex.exercise);
        // An estimate of at least 15 bytes per chord and answer. For example, 8 chords with
        // 1,000,000 answers gives 1.2e8, so that exercise is skipped. This Solver is built before
        // timing starts.
        if (s.TotalAnswers() * s.N() * 15 > 100000000) {
            state.SkipWithError(
                ("answer files over 100 MB: A=" + solver::Digits(s.TotalAnswers())).c_str());
            return;
        }
    }
    solver::Count written = 0;
    for (auto _ : state) {
        // Creating and removing the folder is left out of the timing, but writing the files is
        // timed. A fresh folder keeps runs from seeing each other's files.
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        solver::Solver s(*ex.rules, ex.exercise);
        solver::GraphSequenceSource source(s);
        solver::ConnectOptions options;
        options.folder = dir.path();
        options.stem = QString::fromLatin1(name);
        // With limit 0, the options keep their own default.
        if (limit > 0) {
            options.limit = solver::Count(limit);
        }
        Quiet quiet;
        const solver::ConnectReport r = solver::RunConnect(s, source, options, quiet);
        // The big answer count is turned into a double with get_d, and kIsRate turns the sum into
        // answers per second.
        written += r.answers;
        state.SetLabel(Label(s) + " files=" + std::to_string(r.files.size()));
        state.PauseTiming();
        dir.remove();
        state.ResumeTiming();
    }
    state.counters["answers_per_s"] =
        benchmark::Counter(written.get_d(), benchmark::Counter::kIsRate);
    PeakMemory(state);
}

void Sample(benchmark::State& state, const char* name) {
    cli::LoadedExercise& ex = Loaded(name);
    QTemporaryDir dir;
    gmp_randclass random(gmp_randinit_mt);
    // Seeded once, outside the loop, so each iteration draws new chains from where the last one
    // left off. Sampling can stop before 12 if Sample fails.
    random.seed(1UL);
    for (auto _ : state) {
        solver::Solver s(*ex.rules, ex.exercise);
        for (int i = 1; i <= 12; ++i) {
            solver::AnswerChain chain;
            if (!s.Sample(random, chain)) {
                break;
            }
            document::Score score = ex.score;
            score::PlacementState placementState;
            score::NotePlacement placement(score, placementState);
            solver::PlaceAnswerOnMainCanvas(placement, ex.catalogue, solver::RowsOfChain(chain),
                                            nullptr);
            document::AddcolnClass(score);
            document::HarmonyFile file;
            file.Exercise = score.Exercise;
            file.Elements = score.ElementCollection;
            // Files 1.hm to 12.hm are overwritten on each iteration, and the write result is
            // discarded.
            static_cast<void>(
                document::WriteHarmonyFile(dir.filePath(QStringLiteral("%1.hm").arg(i)), file));
        }
    }
    PeakMemory(state);
}

// Runs during static initialization through kRegistered, before the benchmark main reads its
// flags, so --benchmark_filter can see every name. It registers 14 × 4 plus 10 benchmarks, 66 in
// all.
bool Register() {
    static int argc = 1;
    static char arg0[] = "solver_bench";
    static char* argv[] = {arg0, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    for (const char* name : kExercises) {
        benchmark::RegisterBenchmark((std::string("Counts/") + name).c_str(), Counts, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("FirstFile/") + name).c_str(), FirstFile, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Connect1000/") + name).c_str(), Connect, name,
                                     1000L)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Sample12/") + name).c_str(), Sample, name)
            ->Unit(benchmark::kMillisecond);
    }
    // The whole stage where the answer files total under 100 MB (about 20 bytes per chord
    // and answer).
    for (const char* name :
         {"bass08v5", "bass16v5", "bass32v5", "bass08v26", "bass08v89", "soprano08v5",
          "soprano16v5", "soprano32v5", "soprano08v26", "soprano08v89"}) {
        // One full run each. Connect still skips any exercise whose estimate is over 100 MB.
        benchmark::RegisterBenchmark((std::string("ConnectAll/") + name).c_str(), Connect, name, 0L)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}
const bool kRegistered = Register();

}  // namespace
