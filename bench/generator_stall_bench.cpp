// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window's thread stands still while the answer generator's connection stage
// works on the largest bench exercise (bench/exercises/bass32v26.hm). A 10 ms timer on the
// thread that runs the event loop measures the longest gap between its ticks (the stall).
// The stage writes every answer of every sequence in its candidate file and refuses a run
// larger than the free space; the candidate file therefore holds the exercise's first
// sequences with answers whose answer files total at most 2 GB (at least one sequence; the
// label gives the count and the planned size).
//   Before/...: the stage as the panel ran it on the window's thread, letting pending events
//               run at each poll of the search (solver, file check and search in between).
//   Worker/...: the generator panel, whose stage runs on its worker thread.
// Each run works for 1 s and is then cancelled; cancel_ms is the time from Cancel to the end
// of the stage as the window sees it. The stage reads a candidate file of the exercise's
// first 200 sequences with answers.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "exercise_loader.h"
#include "solver/candidate_file.h"
#include "solver/connect_run.h"
#include "solver/answer_generator.h"
#include "solver/search.h"

namespace {

using namespace quillane;

constexpr const char* kLargest = "bass32v26";
constexpr int kSequences = 200;
const solver::Count kPlannedBytes = solver::Count(2000000000);
constexpr qint64 kWorkMs = 1000;

QCoreApplication& App() {
    static int argc = 1;
    static char arg0[] = "generator_stall_bench";
    static char* argv[] = {arg0, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

cli::LoadedExercise& Largest() {
    static std::unique_ptr<cli::LoadedExercise> loaded;
    if (!loaded) {
        loaded = std::make_unique<cli::LoadedExercise>();
        cli::CommandOutput failure;
        const QString file = QStringLiteral(QUILLANE_BENCH_EXERCISES "/") +
                             QString::fromLatin1(kLargest) + QStringLiteral(".hm");
        if (!cli::LoadExerciseForCommand(file, QString(), QStringLiteral(QUILLANE_APP_DATA_DIR "/"),
                                         *loaded, failure)) {
            std::fprintf(stderr, "%s: %s\n", kLargest, failure.out.constData());
            std::abort();
        }
    }
    return *loaded;
}

// A candidate file of the first sequences that have answers, within the planned size.
QString CandidateFile(const QTemporaryDir& dir, std::string* label) {
    cli::LoadedExercise& ex = Largest();
    solver::Solver solver(*ex.rules, ex.exercise);
    solver::Solver::AnsweredCursor cursor(solver);
    std::vector<std::vector<int>> sequences;
    std::vector<int> codes;
    solver::Count planned = 0;
    while (static_cast<int>(sequences.size()) < kSequences && cursor.Next(codes)) {
        const solver::Count bytes = solver::ChainSearch(solver, codes).FileBytes();
        if (!sequences.empty() && planned + bytes > kPlannedBytes) {
            break;
        }
        planned += bytes;
        sequences.push_back(codes);
    }
    *label = std::string(kLargest) + ": " + std::to_string(sequences.size()) +
             " sequences, answer files " + solver::Digits(planned) + " bytes";
    QByteArray bytes = QByteArray::number(static_cast<int>(sequences.size())) + "\r\n";
    for (const auto& s : sequences) {
        bytes += solver::CandidateCodeLine(s);
    }
    bytes += "\r\n";
    for (const auto& s : sequences) {
        bytes += solver::CandidateCaptionLine(s, ex.catalogue);
    }
    const QString path = dir.filePath(QStringLiteral("bass32v26.asc"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::abort();
    }
    return path;
}

// The 10 ms probe: the longest gap between two ticks.
class StallProbe {
public:
    StallProbe() {
        m_timer.setInterval(10);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    qint64 Longest() const { return std::max(m_longest, m_clock.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

class YesPrompter : public core::IPrompter {
public:
    Answer Show(const QString&, Icon, Buttons buttons, const QString&) override {
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    void Beep() override {}
};

class Dialogs : public document::IFileDialogs {
public:
    explicit Dialogs(QString path) : m_path(std::move(path)) {}
    std::optional<QString> SaveFileName(const document::FileDialogRequest&) override {
        return m_path;
    }
    std::optional<QString> OpenFileName(const document::FileDialogRequest&) override {
        return m_path;
    }

private:
    QString m_path;
};

class QuietView : public solver::IAnswerGeneratorView {
public:
    void SetProgressVisible(int, bool) override {}
    void SetProgressValue(int, int) override {}
    void SetProgressLabel(const QString&, bool) override {}
    void SetIndicator(const QString&) override {}
    void SetRunning(bool) override {}
    void SetWaitPointer(bool) override {}
};

// The stage as it ran on the window's thread: pending events ran at each poll.
class PollingProgress : public solver::IConnectProgress {
public:
    bool KeepGoing() override {
        QCoreApplication::processEvents();
        if (!m_cancelAsked && m_clock.elapsed() > kWorkMs) {
            m_cancelAsked = true;
            m_cancelClock.start();
        }
        return !m_cancelAsked;
    }
    void SequenceStarted(const solver::Count&, const solver::Count&) override {
        QCoreApplication::processEvents();
    }
    void FileProgress(int) override { QCoreApplication::processEvents(); }
    QElapsedTimer m_clock;
    QElapsedTimer m_cancelClock;
    bool m_cancelAsked = false;
};

void BM_StallBefore(benchmark::State& state) {
    App();
    QTemporaryDir dir;
    std::string label;
    const QString candidates = CandidateFile(dir, &label);
    state.SetLabel(label);
    cli::LoadedExercise& ex = Largest();
    for (auto _ : state) {
        StallProbe probe;
        PollingProgress progress;
        progress.m_clock.start();
        solver::Solver solver(*ex.rules, ex.exercise);
        solver::CandidateFileSource source(candidates, solver.N(), *ex.rules);
        const solver::FileResult opened = source.Open();
        if (!opened.has_value()) {
            state.SkipWithError(opened.error().toStdString().c_str());
            return;
        }
        solver::ConnectOptions options;
        options.folder = dir.path();
        options.stem = QStringLiteral("before");
        const solver::ConnectReport report = solver::RunConnect(solver, source, options, progress);
        QCoreApplication::processEvents();
        state.counters["max_stall_ms"] = static_cast<double>(probe.Longest());
        if (progress.m_cancelAsked) {
            state.counters["cancel_ms"] = static_cast<double>(progress.m_cancelClock.elapsed());
        }
        state.counters["answers"] = report.answers.get_d();
        if (report.status == solver::ConnectReport::Status::Refused) {
            state.SkipWithError(report.error.toStdString().c_str());
        }
    }
}
BENCHMARK(BM_StallBefore)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_StallWorker(benchmark::State& state) {
    App();
    QTemporaryDir dir;
    std::string label;
    const QString candidates = CandidateFile(dir, &label);
    state.SetLabel(label);
    cli::LoadedExercise& ex = Largest();
    for (auto _ : state) {
        YesPrompter prompter;
        Dialogs dialogs(candidates);
        QuietView view;
        solver::AnswerGenerator panel(ex.score, ex.catalogue, prompter, dialogs, view);
        std::optional<int> files;
        panel.ConnectionsDone = [&files](int count) { files = count; };
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        panel.SearchConnections();
        while (clock.elapsed() < kWorkMs && !files) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        const bool cancelled = !files.has_value();
        QElapsedTimer cancelClock;
        cancelClock.start();
        panel.Cancel();
        while (!files) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        state.counters["max_stall_ms"] = static_cast<double>(probe.Longest());
        if (cancelled) {
            state.counters["cancel_ms"] = static_cast<double>(cancelClock.elapsed());
        }
        state.counters["files"] = *files;
    }
}
BENCHMARK(BM_StallWorker)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
