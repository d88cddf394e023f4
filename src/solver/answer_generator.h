// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "core/chord_catalogue.h"
#include "core/prompter.h"
#include "correction/rule_chords.h"
#include "document/file_ports.h"
#include "document/score.h"
#include "solver/big_count.h"
#include "solver/exercise.h"

namespace quillane::solver {

// The controls of the generator panel that the two stages drive: the progress bars
// prgCorrection (0), prgCorrection1 (1) and prgCorrection2 (2), the labels lblProgress and
// lblIndicator, and the buttons cmdChord, cmdConnect and cmdCancel.
class IAnswerGeneratorView {
public:
    virtual ~IAnswerGeneratorView() = default;
    virtual void SetProgressVisible(int bar, bool visible) = 0;
    virtual void SetProgressValue(int bar, int percent) = 0;
    virtual void SetProgressLabel(const QString& text, bool visible) = 0;
    virtual void SetIndicator(const QString& text) = 0;
    // While a stage runs: cmdCancel shown, cmdChord and cmdConnect hidden; and back.
    virtual void SetRunning(bool running) = 0;
    virtual void SetWaitPointer(bool wait) = 0;
    // A stage works on its worker thread: while it does, the commands that would change the
    // score or open another file are unavailable (the window keeps repainting).
    virtual void SetBusy(bool busy) { (void)busy; }
};

// The answer generator, the logic behind the generator panel: "和音" (BuildCandidates) lists
// every admissible chord sequence of the exercise and saves the candidate file; "連結"
// (SearchConnections) reads one and writes an answer file for every sequence with answers,
// next to the candidate file; "ｷｬﾝｾﾙ" (Cancel) stops the stage at its next poll, keeping the
// files already complete.
// Both stages report the exact number of sequences and of correct answers.
//
// The counting, the checking of a candidate file, the search and the writing run on a worker
// thread that owns its data (the exercise is taken from the score when the stage starts, so
// the score is never read while it works). Progress reaches the view through queued calls on
// the thread that made the generator; the dialogs and boxes are shown there too, the worker
// waiting for the answer. Cancel sets a flag the worker polls between chains and files.
class AnswerGenerator {
public:
    AnswerGenerator(const document::Score& score, const core::ChordCatalogue& catalogue,
                    core::IPrompter& prompter, document::IFileDialogs& dialogs,
                    IAnswerGeneratorView& view);
    // Cancels a running stage and waits for its worker to end.
    ~AnswerGenerator();

    // The folder the dialogs start in until a candidate file has been saved or opened; from
    // then on they start in that file's folder.
    void SetFolder(const QString& folder) { m_folder = folder; }
    // The folder of the last candidate file saved or opened, "" before the first.
    const QString& CandidateFolder() const { return m_candidateFolder; }

    // cmdChord: starts the candidate stage and returns; CandidatesDone tells the candidate
    // file written, or "" (nothing written).
    void BuildCandidates();
    // cmdConnect: starts the connection stage and returns; ConnectionsDone tells the number
    // of answer files written.
    void SearchConnections();
    // cmdCancel: safe from any thread.
    void Cancel();
    bool Running() const { return m_running; }
    // Cancels a running stage and waits until its worker has ended (the program's end).
    void CancelAndWait();

    std::function<void(const QString& candidateFile)> CandidatesDone;
    std::function<void(int files)> ConnectionsDone;

private:
    struct Stage;
    class Progress;
    void Start(const std::function<void()>& work);
    void Post(std::function<void()> call);
    void Cleanup();
    void Busy(bool busy);
    // The score's exercise, or nothing after the reason it is none was shown.
    std::optional<GeneratorExercise> ExerciseOrSayWhyNot();
    void CandidatesCounted(std::shared_ptr<Stage> stage);
    void CandidatesFinished(const QString& path, const QString& error);

    const document::Score& m_score;
    const core::ChordCatalogue& m_catalogue;
    std::unique_ptr<correction::RuleCatalogue> m_rules;
    core::IPrompter& m_prompter;
    document::IFileDialogs& m_dialogs;
    IAnswerGeneratorView& m_view;
    QString m_folder;
    QString m_candidateFolder;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
    // Queued calls from the worker are delivered to this object's thread (the generator's).
    QObject m_context;
    std::unique_ptr<class QThread> m_worker;
    // The worker's question to the user (the continue question) and its answer.
    std::mutex m_askMutex;
    std::condition_variable m_asked;
    std::optional<bool> m_answer;
};

// The folder the dialogs of Answer by PC start in for an exercise: the folder of its harmony
// file when that folder can take the files written next to it; otherwise (a score never
// saved, a read-only folder such as the program's own) `fallback`.
QString ExerciseFolder(const QString& exercisePath, const QString& fallback);

// "和音データがあと N 件あります。続行しますか？"
QString ContinueQuestion(const Count& remaining);

}  // namespace quillane::solver
