// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/generator_panel.h"

#include <QFileInfo>

#include "solver/author_feedback.h"
#include "solver/candidate_file.h"
#include "solver/connect_run.h"
#include "solver/search.h"

namespace quillane::solver {

namespace {

// Both the save dialog of BuildCandidates and the open dialog of SearchConnections use this one
// filter, so the second stage is offered the kind of file the first stage writes.
const QString kCandidateFilter = QStringLiteral("候補ファイル (*.asc)|*.asc");

// 100 * j / n as the progress label writes it: the full precision of the value.
QString PercentText(int j, int n) {
    // The 'g' format with 15 significant digits writes, for j = 1 and n = 3, 33.3333333333333. The
    // bar at the matching step uses integer division instead and shows 33.
    return QString::number(100.0 * j / n, 'g', 15);
}

}  // namespace

QString ExerciseFolder(const QString& exercisePath, const QString& fallback) {
    // An empty path is a score that was never saved, so the fallback is returned without touching
    // the file system.
    if (exercisePath.isEmpty()) {
        return fallback;
    }
    // The candidate and answer files are written next to the exercise file, so its directory is
    // used only when it exists and can be written to.
    const QFileInfo folder(QFileInfo(exercisePath).absolutePath());
    return folder.isDir() && folder.isWritable() ? folder.absoluteFilePath() : fallback;
}

QString ContinueQuestion(const Count& remaining) {
    return QStringLiteral("和音データがあと ") + DigitsText(remaining) +
           QStringLiteral(" 件あります。続行しますか？");
}

// RunConnect calls back through this object. Each call ends up on the owning panel's view,
// prompter and cancel flag, which the nested class reaches directly.
class GeneratorPanel::Progress : public IConnectProgress {
public:
    Progress(GeneratorPanel& panel) : m_panel(panel) {}
    bool KeepGoing() override {
        // Pending window events run before the flag is read, so a click on Cancel during the run
        // can set m_cancel in time to stop at this poll.
        m_panel.m_view.ProcessEvents();
        return !m_panel.m_cancel;
    }
    void SequenceStarted(const Count& l, const Count& s) override {
        m_panel.m_view.SetProgressValue(0, 0);
        m_panel.m_view.SetProgressVisible(0, true);
        m_panel.m_view.SetProgressLabel(QStringLiteral("データを構築しています。"), true);
        // Bar 2 shows how far through the sequences the run is. For l = 51 of s = 200 it gets 50 *
        // 100 / 200 = 25. For the first sequence it is left unchanged.
        if (l > 1) {
            const Count percent = (l - 1) * 100 / s;
            m_panel.m_view.SetProgressValue(2, static_cast<int>(percent.get_si()));
        }
        m_panel.m_view.ProcessEvents();
    }
    void FileProgress(int percent) override {
        // Bars 0 and 1 both follow the percentage of the file being saved, and the indicator and
        // the label repeat the same number.
        m_panel.m_view.SetProgressValue(0, percent);
        m_panel.m_view.SetProgressValue(1, percent);
        m_panel.m_view.SetIndicator(QString::number(percent) + QStringLiteral(" %"));
        m_panel.m_view.SetProgressLabel(QStringLiteral("ファイルを保存しています。 ") +
                                            QString::number(percent) + QStringLiteral("% 終了"),
                                        true);
        m_panel.m_view.ProcessEvents();
    }
    bool AskContinue(const Count& remaining) override {
        const auto answer =
            m_panel.m_prompter.Show(ContinueQuestion(remaining), core::IPrompter::Icon::Question,
                                    core::IPrompter::Buttons::YesNo);
        // Any answer other than Yes ends the run after a closing message. On Yes, bar 2 is shown
        // so that the sequence progress set in SequenceStarted becomes visible.
        if (answer != core::IPrompter::Answer::Yes) {
            m_panel.m_prompter.Show(QStringLiteral("作業を終了します。"));
            return false;
        }
        m_panel.m_view.SetProgressVisible(2, true);
        return true;
    }

private:
    GeneratorPanel& m_panel;
};

// The rule catalogue is built once from the chord catalogue and kept for every later run of either
// stage.
GeneratorPanel::GeneratorPanel(const document::Score& score, const core::ChordCatalogue& catalogue,
                               core::IPrompter& prompter, document::IFileDialogs& dialogs,
                               IGeneratorPanelView& view)
    : m_score(score),
      m_catalogue(catalogue),
      m_rules(std::make_unique<correction::RuleCatalogue>(catalogue)),
      m_prompter(prompter),
      m_dialogs(dialogs),
      m_view(view) {}

GeneratorPanel::~GeneratorPanel() = default;

// Returns the view to its idle state: all three bars are hidden, the labels are cleared and the
// buttons are restored. Both flags are cleared so the next press can start a stage.
void GeneratorPanel::Cleanup() {
    for (int bar = 0; bar < 3; ++bar) {
        m_view.SetProgressVisible(bar, false);
    }
    m_view.SetProgressLabel(QString(), false);
    m_view.SetIndicator(QString());
    m_view.SetRunning(false);
    m_view.SetWaitPointer(false);
    m_cancel = false;
    m_running = false;
}

QString GeneratorPanel::BuildCandidates() {
    // While the connection stage runs, this button does nothing and writes nothing.
    if (m_running) {
        return {};
    }
    // The exercise is read again from the score on every press, so edits made since the last run
    // are taken into account.
    const ExerciseResult ex = ExerciseOfScore(m_score);
    if (!ex.ok) {
        m_prompter.Show(ex.error);
        return {};
    }
    const int n = ex.exercise.N();
    m_view.SetWaitPointer(true);
    m_view.SetProgressValue(0, 0);
    m_view.SetProgressVisible(0, true);
    m_view.SetProgressLabel(QString(), true);
    // The candidates of each position, then the sequences checked position by position; with
    // the sequence graph both take moments, and the progress shows them as the stages they are.
    for (int j = 1; j <= n; ++j) {
        // For n = 8 the bar steps through 12, 25, 37 and so on up to 100. This loop only moves the
        // label and the bar.
        m_view.SetProgressValue(0, 100 * j / n);
        m_view.SetProgressLabel(QStringLiteral("データを構築しています。 ") + PercentText(j, n) +
                                    QStringLiteral(" %終了"),
                                true);
    }
    m_view.ProcessEvents();
    Solver solver(*m_rules, ex.exercise);
    // This is a reference into the solver, which lives until the end of the method, past every use
    // of the count.
    const Count& sequences = solver.Sequences().Sequences();
    m_view.SetProgressValue(0, 100);
    m_view.SetProgressLabel(QStringLiteral("データを検証しています。 100% 終了"), true);
    const Count& answers = solver.TotalAnswers();
    m_view.SetIndicator(QStringLiteral("正しい解答 ") + DigitsText(answers) +
                        QStringLiteral(" 通り"));
    m_view.SetProgressVisible(0, false);
    m_view.SetProgressLabel(QString(), false);
    m_view.SetWaitPointer(false);
    // An exercise nobody can answer is said so in words, not only by the zero.
    m_prompter.Show(DigitsText(sequences) +
                    QStringLiteral(" 件の候補がありました。データを保存します。") +
                    (answers == 0 ? QStringLiteral("\n") + kNoAnswerText : QString()));

    document::FileDialogRequest request;
    request.Title = QStringLiteral("Save");
    // The suggested name comes from the exercise ID, or is "candidates" when the ID is empty. The
    // folder is the last candidate file's folder, or the one given to SetFolder before any exists.
    request.FileName =
        FileStemOfId(ex.exercise.id, QStringLiteral("candidates")) + QStringLiteral(".asc");
    request.Folder = m_candidateFolder.isEmpty() ? m_folder : m_candidateFolder;
    request.Filter = kCandidateFilter;
    request.OverwritePrompt = true;
    const std::optional<QString> path = m_dialogs.SaveFileName(request);
    if (!path) {
        return {};  // cancelled: nothing is written
    }
    m_view.SetWaitPointer(true);
    // The callback always returns true, so writing is never stopped from the panel. It only keeps
    // the window responsive while the file is saved.
    const FileResult written = WriteCandidateFile(*path, solver.Sequences(), m_catalogue, [this] {
        m_view.ProcessEvents();
        return true;
    });
    m_view.SetWaitPointer(false);
    if (!written.ok) {
        m_prompter.Show(written.error);
        return {};
    }
    // Only a successful write moves the folder where later dialogs start.
    m_candidateFolder = QFileInfo(*path).absolutePath();
    return *path;
}

int GeneratorPanel::SearchConnections() {
    if (m_running) {
        return 0;
    }
    const ExerciseResult ex = ExerciseOfScore(m_score);
    if (!ex.ok) {
        m_prompter.Show(ex.error);
        return 0;
    }
    document::FileDialogRequest request;
    request.Title = QStringLiteral("Open");
    request.FileName =
        FileStemOfId(ex.exercise.id, QStringLiteral("candidates")) + QStringLiteral(".asc");
    request.Folder = m_candidateFolder.isEmpty() ? m_folder : m_candidateFolder;
    request.Filter = kCandidateFilter;
    const std::optional<QString> path = m_dialogs.OpenFileName(request);
    if (!path) {
        return 0;
    }
    // The candidate file is read against this exercise's chord count and the current rules. Any
    // failure of Open is shown, and the panel never enters the running state.
    Solver solver(*m_rules, ex.exercise);
    CandidateFileSource source(*path, solver.N(), *m_rules);
    const FileResult opened = source.Open();
    if (!opened.ok) {
        m_prompter.Show(opened.error);
        return 0;
    }
    // m_running is set before the run so that a second press of either button returns at once.
    // m_cancel is cleared so that an earlier Cancel cannot stop this run.
    m_running = true;
    m_cancel = false;
    m_view.SetRunning(true);
    ConnectOptions options;
    options.folder = QFileInfo(*path).absolutePath();
    // Answer files go into the candidate file's folder. They are named from the exercise ID, or
    // from the candidate file's own name when the ID is empty.
    options.stem = FileStemOfId(ex.exercise.id, QFileInfo(*path).completeBaseName());
    Progress progress(*this);
    const ConnectReport report = RunConnect(solver, source, options, progress);
    const int files = static_cast<int>(report.files.size());
    const bool cancelled = report.status == ConnectReport::Status::Cancelled;
    const bool failed = report.status == ConnectReport::Status::Refused ||
                        report.status == ConnectReport::Status::Failed;
    const bool declined = report.status == ConnectReport::Status::Stopped;
    // Cleanup runs before any message, so the panel is already idle while the message box is open.
    // Cancelled and Stopped runs end without a message here.
    Cleanup();
    if (failed) {
        m_prompter.Show(report.error);
    } else if (!cancelled && !declined) {
        m_prompter.Show(QString::number(files) + QStringLiteral(" 件の解答を保存しました。"));
    }
    // The folder is kept even after a failed or cancelled run, because the candidate file was
    // opened from there.
    m_candidateFolder = options.folder;
    return files;
}

}  // namespace quillane::solver
