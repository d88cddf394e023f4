// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/answer_generator.h"

#include <QFileInfo>
#include <QThread>

#include "solver/author_feedback.h"
#include "solver/candidate_file.h"
#include "solver/connect_run.h"
#include "solver/search.h"

namespace quillane::solver {

namespace {

const QString kCandidateFilter = QStringLiteral("候補ファイル (*.asc)|*.asc");

// 100 * j / n as the progress label writes it: the full precision of the value.
QString PercentText(int j, int n) {
    // The 'g' format with 15 significant digits keeps the fraction: j = 1, n = 3 gives
    // "33.3333333333333", while j = 2, n = 4 gives "50". The only caller loops j from 1 up to n,
    // so n is at least 1 whenever this runs.
    return QString::number(100.0 * j / n, 'g', 15);
}

}  // namespace

// An empty path returns the fallback at once, without touching the file system.
QString ExerciseFolder(const QString& exercisePath, const QString& fallback) {
    if (exercisePath.isEmpty()) {
        return fallback;
    }
    // The exercise file's own folder is wrapped in a QFileInfo again so that it can be tested as a
    // directory and for write access.
    const QFileInfo folder(QFileInfo(exercisePath).absolutePath());
    return folder.isDir() && folder.isWritable() ? folder.absoluteFilePath() : fallback;
}

// DigitsText writes the whole Count, so a remaining number too large for an int is still shown in
// full.
QString ContinueQuestion(const Count& remaining) {
    return QStringLiteral("和音データがあと ") + DigitsText(remaining) +
           QStringLiteral(" 件あります。続行しますか？");
}

// What a stage works on, owned by the stage (the worker and the calls it queues share it).
struct AnswerGenerator::Stage {
    GeneratorExercise exercise;
    // Built on the worker of the candidate stage and kept here, so the writing step reuses the
    // sequences already found instead of searching again.
    std::unique_ptr<Solver> solver;
    Count sequences;
    Count answers;
    QString path;  // the candidate file chosen
    ConnectOptions options;
    // Stays true unless the candidate file fails to open; the final posted call reads it to choose
    // between showing the error and reading the report.
    bool opened = true;
    QString error;
    ConnectReport report;
};

// The connection stage's progress, on the worker thread. Only the newest progress is shown:
// a run can start thousands of sequences a second, and the window must not drown in updates.
class AnswerGenerator::Progress : public IConnectProgress {
public:
    explicit Progress(AnswerGenerator& generator) : m_generator(generator) {}
    bool KeepGoing() override { return !m_generator.m_cancel.load(std::memory_order_relaxed); }
    // l counts from 1, so the percent is of the sequences already finished: l = 51, s = 200 gives
    // 50 * 100 / 200 = 25. With l = 1 it stays -1, and Show then leaves bar 2 as it is.
    void SequenceStarted(const Count& l, const Count& s) override {
        int percent = -1;
        if (l > 1) {
            const Count p = (l - 1) * 100 / s;
            percent = static_cast<int>(p.get_si());
        }
        Update({Shown::Kind::Sequence, percent});
    }
    void FileProgress(int percent) override { Update({Shown::Kind::File, percent}); }
    // The stale answer is cleared under the lock before the question is posted, so an answer to an
    // earlier question cannot end this wait. The question runs on the generator's thread while the
    // worker blocks here; a cancel ends the wait with no answer, and value_or then returns false.
    bool AskContinue(const Count& remaining) override {
        AnswerGenerator& generator = m_generator;
        {
            std::lock_guard<std::mutex> lock(generator.m_askMutex);
            generator.m_answer.reset();
        }
        // remaining is captured by value because a cancelled worker may return before this call is
        // delivered.
        generator.Post([&generator, remaining] {
            const auto answer = generator.m_prompter.Show(ContinueQuestion(remaining),
                                                          core::IPrompter::Icon::Question,
                                                          core::IPrompter::Buttons::YesNo);
            const bool yes = answer == core::IPrompter::Answer::Yes;
            if (!yes) {
                generator.m_prompter.Show(QStringLiteral("作業を終了します。"));
            } else {
                generator.m_view.SetProgressVisible(2, true);
            }
            {
                // The answer is stored under the lock before the notify, so a worker that checks
                // the predicate between these steps still finds it.
                std::lock_guard<std::mutex> lock(generator.m_askMutex);
                generator.m_answer = yes;
            }
            generator.m_asked.notify_all();
        });
        std::unique_lock<std::mutex> lock(generator.m_askMutex);
        // The predicate also reads m_cancel, so Cancel wakes the worker even when the box is never
        // answered.
        generator.m_asked.wait(lock, [&generator] {
            return generator.m_answer.has_value() || generator.m_cancel.load();
        });
        return generator.m_answer.value_or(false);
    }

private:
    struct Shown {
        enum class Kind { Sequence, File } kind;
        int percent;
    };
    // Shared with the queued updates, which may be delivered after the stage has ended.
    struct Newest {
        std::mutex mutex;
        Shown shown{Shown::Kind::Sequence, -1};
        std::atomic<bool> posted{false};
    };
    // Each update overwrites the stored progress. Only the first update since the last delivery
    // posts a call; later ones ride on that call.
    void Update(Shown shown) {
        {
            std::lock_guard<std::mutex> lock(m_newest->mutex);
            m_newest->shown = shown;
        }
        if (m_newest->posted.exchange(true)) {
            return;  // an update is on its way and will show the newest progress
        }
        AnswerGenerator* generator = &m_generator;
        m_generator.Post([generator, newest = m_newest] {
            // The flag is cleared before the progress is read, so an update stored while this call
            // runs posts a new call instead of being lost.
            newest->posted.store(false);
            Shown now{};
            {
                std::lock_guard<std::mutex> lock(newest->mutex);
                now = newest->shown;
            }
            Show(generator->m_view, now);
        });
    }
    // Sequence progress resets bar 0, shows the building label, and moves bar 2 only when the
    // percent is known. File progress writes the same percent to bars 0 and 1, the indicator and
    // the label.
    static void Show(IAnswerGeneratorView& view, const Shown& shown) {
        if (shown.kind == Shown::Kind::Sequence) {
            view.SetProgressValue(0, 0);
            view.SetProgressVisible(0, true);
            view.SetProgressLabel(QStringLiteral("データを構築しています。"), true);
            if (shown.percent >= 0) {
                view.SetProgressValue(2, shown.percent);
            }
            return;
        }
        view.SetProgressValue(0, shown.percent);
        view.SetProgressValue(1, shown.percent);
        view.SetIndicator(QString::number(shown.percent) + QStringLiteral(" %"));
        view.SetProgressLabel(QStringLiteral("ファイルを保存しています。 ") +
                                  QString::number(shown.percent) + QStringLiteral("% 終了"),
                              true);
    }

    AnswerGenerator& m_generator;
    std::shared_ptr<Newest> m_newest = std::make_shared<Newest>();
};

AnswerGenerator::AnswerGenerator(const document::Score& score,
                                 const core::ChordCatalogue& catalogue, core::IPrompter& prompter,
                                 document::IFileDialogs& dialogs, IAnswerGeneratorView& view)
    : m_score(score),
      m_catalogue(catalogue),
      m_rules(std::make_unique<correction::RuleCatalogue>(catalogue)),
      m_prompter(prompter),
      m_dialogs(dialogs),
      m_view(view) {}

// Joining here keeps the worker from outliving the members it uses.
AnswerGenerator::~AnswerGenerator() {
    CancelAndWait();
}

void AnswerGenerator::Cancel() {
    m_cancel.store(true);
    {
        // Under the lock, so a worker about to wait for the continue question sees it.
        std::lock_guard<std::mutex> lock(m_askMutex);
    }
    // The notify comes after the lock is released; a waiting worker wakes and its predicate sees
    // the flag.
    m_asked.notify_all();
}

// m_cancel stays set after the join; the next stage clears it before it starts.
void AnswerGenerator::CancelAndWait() {
    if (!m_worker) {
        return;
    }
    Cancel();
    m_worker->wait();
    m_worker.reset();
}

void AnswerGenerator::Start(const std::function<void()>& work) {
    if (m_worker) {
        m_worker->wait();  // the previous step has posted its end and is returning
    }
    // m_worker owns the QThread that runs `work`.
    m_worker.reset(QThread::create(work));
    m_worker->start();
}

void AnswerGenerator::Post(std::function<void()> call) {
    // Dropped by Qt when the generator (its context object) is gone before the call is delivered.
    QMetaObject::invokeMethod(&m_context, std::move(call), Qt::QueuedConnection);
}

void AnswerGenerator::Busy(bool busy) {
    // m_running turns away a second press of either command while a stage is running.
    m_running = busy;
    m_view.SetBusy(busy);
}

// Undoes everything both stages show: all three bars, the label, the indicator, the buttons and
// the pointer. It also clears the cancel flag and the busy state.
void AnswerGenerator::Cleanup() {
    for (int bar = 0; bar < 3; ++bar) {
        m_view.SetProgressVisible(bar, false);
    }
    m_view.SetProgressLabel(QString(), false);
    m_view.SetIndicator(QString());
    m_view.SetRunning(false);
    m_view.SetWaitPointer(false);
    m_cancel = false;
    Busy(false);
}

std::optional<GeneratorExercise> AnswerGenerator::ExerciseOrSayWhyNot() {
    ExerciseResult ex = ExerciseOfScore(m_score);
    if (!ex.ok) {
        m_prompter.Show(ex.error);
        return std::nullopt;
    }
    return std::move(ex.exercise);
}

// Runs on the generator's thread up to Start. The label loop below only paints; the counting
// happens on the worker, which posts CandidatesCounted when it is done.
void AnswerGenerator::BuildCandidates() {
    if (m_running) {
        return;
    }
    const std::optional<GeneratorExercise> exercise = ExerciseOrSayWhyNot();
    if (!exercise) {
        return;
    }
    const int n = exercise->N();
    m_view.SetWaitPointer(true);
    m_view.SetProgressValue(0, 0);
    m_view.SetProgressVisible(0, true);
    m_view.SetProgressLabel(QString(), true);
    // The candidates of each position, then the sequences checked position by position; with
    // the sequence graph both take moments, and the progress shows them as the stages they are.
    for (int j = 1; j <= n; ++j) {
        // With n = 3, bar 0 reads 33, 66 and then 100; integer division truncates each value.
        m_view.SetProgressValue(0, 100 * j / n);
        m_view.SetProgressLabel(QStringLiteral("データを構築しています。 ") + PercentText(j, n) +
                                    QStringLiteral(" %終了"),
                                true);
    }
    // Cleared before the worker starts, so a cancel left over from an earlier stage does not stop
    // this one at its first poll.
    m_cancel = false;
    Busy(true);
    // The worker and the calls it posts share the stage, which lives until the last of them drops
    // it.
    auto stage = std::make_shared<Stage>();
    stage->exercise = *exercise;
    Start([this, stage] {
        stage->solver = std::make_unique<Solver>(*m_rules, stage->exercise);
        stage->sequences = stage->solver->Sequences().Sequences();
        stage->answers = stage->solver->TotalAnswers();
        Post([this, stage] { CandidatesCounted(stage); });
    });
}

// Runs on the generator's thread. It shows the counts, then asks where to save; a dialog that is
// cancelled still goes through CandidatesFinished, so the busy state is cleared.
void AnswerGenerator::CandidatesCounted(std::shared_ptr<Stage> stage) {
    m_view.SetProgressValue(0, 100);
    m_view.SetProgressLabel(QStringLiteral("データを検証しています。 100% 終了"), true);
    m_view.SetIndicator(QStringLiteral("正しい解答 ") + DigitsText(stage->answers) +
                        QStringLiteral(" 通り"));
    m_view.SetProgressVisible(0, false);
    m_view.SetProgressLabel(QString(), false);
    m_view.SetWaitPointer(false);
    // An exercise nobody can answer is said so in words, not only by the zero.
    m_prompter.Show(DigitsText(stage->sequences) +
                    QStringLiteral(" 件の候補がありました。データを保存します。") +
                    (stage->answers == 0 ? QStringLiteral("\n") + kNoAnswerText : QString()));

    document::FileDialogRequest request;
    request.Title = QStringLiteral("Save");
    request.FileName =
        FileStemOfId(stage->exercise.id, QStringLiteral("candidates")) + QStringLiteral(".asc");
    // The save dialog starts in the folder of the last candidate file, or in m_folder before there
    // is one.
    request.Folder = m_candidateFolder.isEmpty() ? m_folder : m_candidateFolder;
    request.Filter = kCandidateFilter;
    request.OverwritePrompt = true;
    const std::optional<QString> path = m_dialogs.SaveFileName(request);
    if (!path) {
        CandidatesFinished(QString(), QString());  // cancelled: nothing is written
        return;
    }
    m_view.SetWaitPointer(true);
    stage->path = *path;
    // A second worker writes the file, polling m_cancel. A failed write posts an empty path along
    // with its error.
    Start([this, stage] {
        const FileResult written =
            WriteCandidateFile(stage->path, stage->solver->Sequences(), m_catalogue,
                               [this] { return !m_cancel.load(std::memory_order_relaxed); });
        const QString error = written.has_value() ? QString() : written.error();
        const QString path = written.has_value() ? stage->path : QString();
        Post([this, path, error] { CandidatesFinished(path, error); });
    });
}

void AnswerGenerator::CandidatesFinished(const QString& path, const QString& error) {
    m_view.SetWaitPointer(false);
    m_cancel = false;
    Busy(false);
    if (!error.isEmpty()) {
        m_prompter.Show(error);
    }
    // The folder is remembered only when a file was written.
    if (!path.isEmpty()) {
        m_candidateFolder = QFileInfo(path).absolutePath();
    }
    if (CandidatesDone) {
        CandidatesDone(path);
    }
}

// The answer files are written next to the chosen candidate file, named from the exercise id and
// that file's base name.
void AnswerGenerator::SearchConnections() {
    if (m_running) {
        return;
    }
    const std::optional<GeneratorExercise> exercise = ExerciseOrSayWhyNot();
    if (!exercise) {
        return;
    }
    document::FileDialogRequest request;
    request.Title = QStringLiteral("Open");
    request.FileName =
        FileStemOfId(exercise->id, QStringLiteral("candidates")) + QStringLiteral(".asc");
    request.Folder = m_candidateFolder.isEmpty() ? m_folder : m_candidateFolder;
    request.Filter = kCandidateFilter;
    const std::optional<QString> path = m_dialogs.OpenFileName(request);
    if (!path) {
        return;
    }
    auto stage = std::make_shared<Stage>();
    stage->exercise = *exercise;
    stage->path = *path;
    stage->options.folder = QFileInfo(*path).absolutePath();
    // completeBaseName drops only the last suffix of the file name.
    stage->options.stem = FileStemOfId(exercise->id, QFileInfo(*path).completeBaseName());
    m_cancel = false;
    Busy(true);
    m_view.SetRunning(true);
    Start([this, stage] {
        // This solver lives on the worker's stack for this run only; the connection stage keeps
        // nothing of it.
        Solver solver(*m_rules, stage->exercise);
        // The whole candidate file is checked first; nothing is connected from a faulty one.
        CandidateFileSource source(stage->path, solver.N(), *m_rules);
        const FileResult opened = source.Open();
        if (!opened.has_value()) {
            stage->opened = false;
            stage->error = opened.error();
        } else {
            Progress progress(*this);
            stage->report = RunConnect(solver, source, stage->options, progress);
        }
        // Cleanup runs first, so the panel is reset before any box is shown. Refused and Failed
        // show the report's error. Cancelled and Stopped, the latter when the continue question
        // was declined, show nothing. Any other status shows the number of files written.
        Post([this, stage] {
            Cleanup();
            int files = 0;
            if (!stage->opened) {
                m_prompter.Show(stage->error);
            } else {
                const ConnectReport& report = stage->report;
                files = static_cast<int>(report.files.size());
                const bool cancelled = report.status == ConnectReport::Status::Cancelled;
                const bool failed = report.status == ConnectReport::Status::Refused ||
                                    report.status == ConnectReport::Status::Failed;
                const bool declined = report.status == ConnectReport::Status::Stopped;
                if (failed) {
                    m_prompter.Show(report.error);
                } else if (!cancelled && !declined) {
                    m_prompter.Show(QString::number(files) +
                                    QStringLiteral(" 件の解答を保存しました。"));
                }
                // Updated whenever the file opened, even after a cancel.
                m_candidateFolder = stage->options.folder;
            }
            // Called in every case; files stays 0 when the candidate file did not open.
            if (ConnectionsDone) {
                ConnectionsDone(files);
            }
        });
    });
}

}  // namespace quillane::solver
