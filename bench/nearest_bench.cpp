// SPDX-License-Identifier: GPL-3.0-or-later
// The nearest correct answer on every exercise of bench/exercises and every shipped exercise
// (the library and the start exercises), each with a faulty answer: a correct answer drawn at
// random with two notes moved by a step. Timed after loading: the generator's graph, voicings
// and connections built for the exercise, the student's answer read from the score and the
// search. Counters: the distance found, the chords, and the process's peak memory so far (run
// one exercise per process, --benchmark_filter=NAME$, for the peak of that exercise alone).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <map>
#include <memory>
#include <random>

#include "core/chord_catalogue.h"
#include "core/message_table.h"
#include "correction/rule_chords.h"
#include "score/harmony_load.h"
#include "score/note_placement.h"
#include "solver/answer_placement.h"
#include "solver/answer_writer.h"
#include "solver/nearest_answer.h"
#include "solver/search.h"

namespace {

using namespace quillane;

// The data files and an exercise, loaded as quillane-cli loads them.
struct Loaded {
    core::MessageTable messages;
    core::ChordCatalogue catalogue;
    std::unique_ptr<correction::RuleCatalogue> rules;
    document::Score score;
    solver::GeneratorExercise exercise;
};

struct Faulty {
    Loaded ex;
    document::Score student;  // the exercise with the faulty answer written in
};

[[noreturn]] void Fail(const QString& path, const QString& why) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(why));
    std::abort();
}

void LoadExercise(const QString& path, Loaded& out) {
    const QString data = QStringLiteral(QUILLANE_APP_DATA_DIR "/");
    if (out.messages.Load(data + QStringLiteral("Message1.mgt")) !=
            core::MessageTable::LoadStatus::Ok ||
        !out.catalogue.Load(data + QStringLiteral("Chord2.crd"))) {
        Fail(path, QStringLiteral("data files"));
    }
    out.rules = std::make_unique<correction::RuleCatalogue>(out.catalogue);
    score::LoadContext context;
    context.messages = &out.messages;
    context.chordDefinitionCount = out.catalogue.Count();
    auto score = score::LoadHarmonyScore(path, context);
    if (!score) {
        Fail(path, score.error().texts.join(u' '));
    }
    out.score = std::move(*score);
    const solver::ExerciseResult ex = solver::ExerciseOfScore(out.score);
    if (!ex.ok) {
        Fail(path, ex.error);
    }
    out.exercise = ex.exercise;
}

// The exercise at `path` with a faulty answer, made once.
Faulty& Load(const QString& path) {
    static std::map<QString, std::unique_ptr<Faulty>> cache;
    auto& slot = cache[path];
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<Faulty>();
    LoadExercise(path, slot->ex);
    Loaded& ex = slot->ex;
    solver::Solver solver(*ex.rules, ex.exercise);
    gmp_randclass random(gmp_randinit_mt);
    random.seed(20261213UL);
    std::mt19937 pick(20261213u);
    const bool bassGiven = ex.exercise.BassGiven();
    const int key = ex.score.Exercise.KeySignature;
    const bool minor = ex.score.Exercise.IsMinor();
    for (int draw = 0; draw < 100; ++draw) {
        solver::AnswerChain chain;
        if (!solver.Sample(random, chain)) {
            break;
        }
        int moved = 0;
        for (int tries = 0; moved < 2 && tries < 200; ++tries) {
            const size_t j = 1 + pick() % static_cast<unsigned>(solver.N());
            const size_t p = (bassGiven ? 1 : 0) + pick() % 3;
            solver::Voicing& v = chain.voicings[j];
            const int below = p == 0 ? 0 : v[p - 1];
            const int above = p == 3 ? 128 : v[p + 1];
            const int to = v[p] + ((pick() % 2) ? 2 : -2);
            if (to > below && to < above && solver::ShowableOnStaves(to, key, minor)) {
                v[p] = static_cast<int16_t>(to);
                ++moved;
            }
        }
        document::Score student = ex.score;
        score::PlacementState state;
        score::NotePlacement placement(student, state);
        QString error;
        if (moved == 2 && solver::PlaceAnswerOnMainCanvas(placement, ex.catalogue,
                                                          solver::RowsOfChain(chain), &error)) {
            slot->student = std::move(student);
            return *slot;
        }
    }
    slot->student = ex.score;  // no answer to start from: the empty answer
    return *slot;
}

void Nearest(benchmark::State& state, const QString& path) {
    Faulty& f = Load(path);
    int distance = -1;
    int chords = 0;
    for (auto _ : state) {
        solver::Solver solver(*f.ex.rules, f.ex.exercise);
        const solver::StudentAnswer student = solver::StudentAnswerOfScore(f.student);
        const auto nearest = solver::FindNearestAnswer(solver, student);
        distance = nearest ? nearest->distance : -1;
        chords = solver.N();
        benchmark::DoNotOptimize(distance);
    }
    state.counters["distance"] = distance;
    state.counters["chords"] = chords;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

const bool kRegistered = [] {
    QStringList files;
    const QDir bench(QStringLiteral(QUILLANE_BENCH_EXERCISES));
    for (const QString& name : bench.entryList({QStringLiteral("*.hm")}, QDir::Files, QDir::Name)) {
        files << bench.filePath(name);
    }
    const QDir library(QStringLiteral(QUILLANE_APP_DATA_DIR "/contents/ex"));
    for (const QString& name :
         library.entryList({QStringLiteral("*.hm")}, QDir::Files, QDir::Name)) {
        files << library.filePath(name);
    }
    const QDir data(QStringLiteral(QUILLANE_APP_DATA_DIR));
    for (const QString& name :
         data.entryList({QStringLiteral("st*.hm")}, QDir::Files, QDir::Name)) {
        files << data.filePath(name);
    }
    for (const QString& file : files) {
        const std::string name = "Nearest/" + QFileInfo(file).completeBaseName().toStdString();
        benchmark::RegisterBenchmark(name.c_str(), Nearest, file)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
