// SPDX-License-Identifier: GPL-3.0-or-later
// The generator panel's two stages and the answer browser, through fakes of their ports.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "core/command_state.h"
#include "document/coordinates.h"
#include "document/note_pitch.h"
#include "editor/editor_state.h"
#include "editor/note_editor.h"
#include "exercise_builder.h"
#include "solver/answer_browser.h"
#include "solver/candidate_file.h"
#include "solver/connect_run.h"
#include "solver/answer_generator.h"
#include "../scripted_dialogs.h"

namespace quillane::solver::testing {
namespace {

namespace ct = correction::testing;

// The stages queue their progress and their end to the panel's thread: the tests run its
// event loop, as the window does.
QCoreApplication& App() {
    // Static locals create the application once, on first use, and keep it for the whole test
    // process. Qt keeps a reference to argc, so argc and argv are static as well and outlive the
    // application.
    static int argc = 1;
    static char name[] = "panel_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until `done` holds; false when 60 s passed first.
bool RunUntil(const std::function<bool()>& done) {
    // Creates the application if it does not exist yet, because processEvents below needs one.
    App();
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The limit is 60000 ms. A stage that never ends makes the caller's check fail instead of
        // hanging the test run.
        if (clock.elapsed() > 60000) {
            return false;
        }
        // Each pass handles queued events for at most 10 ms, then checks `done` again. The stages'
        // queued progress and end calls only run here.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Records every text it shows, then calls onShow before it returns. This lets a test act, for
// example by pressing Cancel, while the question is still open. YesNo questions are answered from
// `yes`; every other kind is answered Ok.
class Prompter : public core::IPrompter {
public:
    Answer Show(const QString& text, Icon, Buttons buttons, const QString&) override {
        shown << text;
        if (onShow) {
            onShow(text);
        }
        if (buttons == Buttons::YesNo) {
            return yes ? Answer::Yes : Answer::No;
        }
        return Answer::Ok;
    }
    void Beep() override {}
    QStringList shown;
    bool yes = true;
    std::function<void(const QString&)> onShow;
};

using Dialogs = testfakes::ScriptedDialogs;

class PanelView : public IAnswerGeneratorView {
public:
    void SetProgressVisible(int, bool) override {}
    void SetProgressValue(int, int) override {}
    // Empty texts are skipped, so `labels` holds only the texts that were actually shown.
    void SetProgressLabel(const QString& text, bool) override {
        if (!text.isEmpty()) {
            labels << text;
        }
    }
    void SetIndicator(const QString& text) override { indicator = text; }
    void SetRunning(bool r) override { running = r; }
    void SetWaitPointer(bool) override {}
    // Keeps every SetBusy call in order, so a test can check the whole sequence, such as true then
    // false for one stage.
    void SetBusy(bool b) override {
        busy = b;
        busyChanges << b;
    }
    QStringList labels;
    QString indicator;
    bool running = false;
    bool busy = false;
    QList<bool> busyChanges;
};

// A five-note given bass with vocabulary 9. The tests below expect three candidate sequences from
// it. The id B01 gives the save dialog's name B01.asc and the answer files B010001.asn to
// B010003.asn.
ExerciseOutline ThreeSequences() {
    ExerciseOutline s = Given({48, 45, 53, 55, 48});
    s.vocabulary = 9;
    s.id = QStringLiteral("B01");
    return s;
}

// Members are built in declaration order. The score, prompter, dialogs and view therefore exist
// before `panel` takes them in its constructor.
struct PanelRig {
    document::Score score;
    Prompter prompter;
    Dialogs dialogs;
    PanelView view;
    AnswerGenerator panel;
    QTemporaryDir dir;
    explicit PanelRig(const ExerciseOutline& outline)
        : score(BuildExercise(outline)), panel(score, ct::Catalogue(), prompter, dialogs, view) {}
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QStringList AnswerFiles() const {
        return QDir(dir.path()).entryList({QStringLiteral("*.asn")}, QDir::Files, QDir::Name);
    }
    // The candidate stage, waited for; the file written or "".
    QString BuildCandidates() {
        // Without a scripted answer the save dialog cancels and the stage reports "". "(not
        // finished)" stands only for a timeout, so the two cases can be told apart.
        std::optional<QString> written;
        panel.CandidatesDone = [&written](const QString& path) { written = path; };
        panel.BuildCandidates();
        EXPECT_TRUE(RunUntil([&] { return written.has_value(); }));
        return written.value_or(QStringLiteral("(not finished)"));
    }
    // The connection stage, waited for; the number of answer files written.
    int SearchConnections() {
        std::optional<int> files;
        // -1 stands only for a timeout; a stage that ends normally reports 0 or more.
        panel.ConnectionsDone = [&files](int count) { files = count; };
        panel.SearchConnections();
        EXPECT_TRUE(RunUntil([&] { return files.has_value(); }));
        return files.value_or(-1);
    }
};

TEST(AnswerGenerator, CandidatesAreCountedThenSaved) {
    PanelRig rig(ThreeSequences());
    // A single scripted answer, used by the candidate stage's save dialog.
    rig.dialogs.answers = {rig.Path("B01.asc")};
    EXPECT_EQ(rig.BuildCandidates(), rig.Path("B01.asc"));
    EXPECT_EQ(rig.prompter.shown, QStringList{"3 件の候補がありました。データを保存します。"});
    EXPECT_EQ(rig.dialogs.requests[0].FileName, QStringLiteral("B01.asc"));
    // The progress label's text is checked word for word, including the space before the percent
    // sign.
    EXPECT_TRUE(rig.view.labels.contains(QStringLiteral("データを構築しています。 20 %終了")));
    // Counts the answers again with a solver of its own. The indicator must show that count,
    // formatted by DigitsText, between a space and " 通り".
    Solver solver(ct::Rules(), Exercise(ThreeSequences()));
    EXPECT_TRUE(rig.view.indicator.contains(
        QStringLiteral(" ") + DigitsText(solver.TotalAnswers()) + QStringLiteral(" 通り")))
        << rig.view.indicator.toStdString();
    EXPECT_TRUE(QFile::exists(rig.Path("B01.asc")));
}

TEST(AnswerGenerator, CancelledSaveWritesNothing) {
    PanelRig rig(ThreeSequences());
    // No scripted answers, so Next() returns nullopt, the save is cancelled and the reported path
    // is empty.
    EXPECT_TRUE(rig.BuildCandidates().isEmpty());
    EXPECT_TRUE(QDir(rig.dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(AnswerGenerator, ConnectionAsksOnceAndReportsTheFiles) {
    PanelRig rig(ThreeSequences());
    // The first answer is for the candidate stage's save; the second is for the connection stage's
    // open dialog.
    rig.dialogs.answers = {rig.Path("B01.asc"), rig.Path("B01.asc")};
    rig.BuildCandidates();
    // Clears the candidate stage's prompts, so that only the connection stage's prompts are
    // compared.
    rig.prompter.shown.clear();
    // Three candidates give three files. The continue question is asked once, after the first
    // file, naming the 2 left, and `yes` lets the stage go on.
    EXPECT_EQ(rig.SearchConnections(), 3);
    EXPECT_EQ(rig.prompter.shown, (QStringList{"和音データがあと 2 件あります。続行しますか？",
                                               "3 件の解答を保存しました。"}));
    // Each answer file is named with the stem B01 and a four-digit running number.
    EXPECT_EQ(rig.AnswerFiles(), (QStringList{"B010001.asn", "B010002.asn", "B010003.asn"}));
    EXPECT_FALSE(rig.view.running);
}

TEST(AnswerGenerator, NoEndsAfterTheFirstFile) {
    PanelRig rig(ThreeSequences());
    rig.dialogs.answers = {rig.Path("B01.asc"), rig.Path("B01.asc")};
    rig.BuildCandidates();
    rig.prompter.shown.clear();
    // Answering No to the continue question ends the stage after the first file, with 作業を終了します。 as
    // its last message.
    rig.prompter.yes = false;
    EXPECT_EQ(rig.SearchConnections(), 1);
    EXPECT_EQ(rig.prompter.shown.back(), QStringLiteral("作業を終了します。"));
    EXPECT_EQ(rig.AnswerFiles(), QStringList{"B010001.asn"});
}

TEST(AnswerGenerator, CancelStopsWithoutAPartialFile) {
    PanelRig rig(ThreeSequences());
    rig.dialogs.answers = {rig.Path("B01.asc"), rig.Path("B01.asc")};
    rig.BuildCandidates();
    rig.prompter.shown.clear();
    // The user presses Cancel while the worker waits to go on after the first file.
    rig.prompter.onShow = [&rig](const QString& text) {
        if (text.startsWith(QStringLiteral("和音データがあと"))) {
            rig.panel.Cancel();
        }
    };
    rig.SearchConnections();
    EXPECT_EQ(rig.AnswerFiles(), QStringList{"B010001.asn"});
    // A cancelled stage does not show the saved-files report.
    EXPECT_FALSE(rig.prompter.shown.contains(QStringLiteral("1 件の解答を保存しました。")));
    EXPECT_FALSE(rig.view.running);
    // Hidden files are counted too, so a leftover partial file would show. Exactly 2 means the
    // candidate file plus one complete answer.
    EXPECT_EQ(QDir(rig.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // .asc + 1
}

// While a stage works the panel holds the score (busy); the worker's answer files are those
// of the connection stage run directly on the window's thread, byte for byte.
TEST(AnswerGenerator, WorkerWritesWhatTheDirectRunWritesAndHoldsTheScoreMeanwhile) {
    PanelRig rig(ThreeSequences());
    rig.dialogs.answers = {rig.Path("B01.asc"), rig.Path("B01.asc")};
    rig.BuildCandidates();
    // The candidate stage set busy once and cleared it once.
    EXPECT_EQ(rig.view.busyChanges, (QList<bool>{true, false}));
    bool busyWhileAsked = false;
    // Remembers whether the panel was busy at any prompt during the connection stage.
    rig.prompter.onShow = [&](const QString&) { busyWhileAsked = busyWhileAsked || rig.view.busy; };
    ASSERT_EQ(rig.SearchConnections(), 3);
    EXPECT_TRUE(busyWhileAsked);
    EXPECT_FALSE(rig.view.busy);

    // The direct run writes into its own folder with the same stem, so both runs produce the same
    // file names.
    QTemporaryDir direct;
    Solver solver(ct::Rules(), Exercise(ThreeSequences()));
    // Reads the candidate file that the panel's first stage wrote. The test stops unless Open()
    // returns a value.
    CandidateFileSource source(rig.Path("B01.asc"), solver.N(), ct::Rules());
    ASSERT_TRUE(source.Open().has_value());
    ConnectOptions options;
    options.folder = direct.path();
    options.stem = QStringLiteral("B01");
    // A plain IConnectProgress is passed. The run is expected to write all three files with it.
    IConnectProgress goOn;
    const ConnectReport report = RunConnect(solver, source, options, goOn);
    ASSERT_EQ(report.files.size(), 3);
    // Compares each file the panel wrote with the file of the same name from the direct run, byte
    // for byte.
    for (const QString& name : rig.AnswerFiles()) {
        QFile mine(rig.dir.filePath(name));
        QFile theirs(direct.filePath(name));
        ASSERT_TRUE(mine.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly))
            << name.toStdString();
        EXPECT_EQ(mine.readAll(), theirs.readAll()) << name.toStdString();
    }
}

// A long connection stage (16 chords, 26 chords in the vocabulary) stops when cancelled in
// the middle of writing, keeping only complete files, and the panel is free again. The time
// from Cancel to the end is printed; its goal (100 ms) is measured by generator_stall_bench
// in the release build.
TEST(AnswerGenerator, CancelEndsALongStage) {
    // A 16-chord given bass with the largest vocabulary used here, 26, so the stage runs long
    // enough to be cancelled.
    ExerciseOutline outline =
        Given({48, 45, 53, 50, 55, 48, 53, 55, 48, 53, 55, 48, 45, 50, 55, 48});
    outline.vocabulary = 26;
    outline.id = QStringLiteral("L16");
    PanelRig rig(outline);
    // The first twenty sequences with answers as the candidate file.
    Solver solver(ct::Rules(), Exercise(outline));
    // The cursor hands out answered code sequences one at a time. The loop stops at 20 sequences
    // or when the cursor runs out.
    Solver::AnsweredCursor cursor(solver);
    std::vector<std::vector<int>> sequences;
    std::vector<int> codes;
    while (sequences.size() < 20 && cursor.Next(codes)) {
        sequences.push_back(codes);
    }
    // Builds the candidate file by hand: a count line with CRLF, one code line per sequence, a
    // blank line, then one caption line per sequence.
    QByteArray bytes = QByteArray::number(static_cast<int>(sequences.size())) + "\r\n";
    for (const auto& s : sequences) {
        bytes += CandidateCodeLine(s);
    }
    bytes += "\r\n";
    for (const auto& s : sequences) {
        bytes += CandidateCaptionLine(s, ct::Catalogue());
    }
    QFile file(rig.Path("L16.asc"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    // Only the open dialog is scripted, because the candidate stage is not run here.
    rig.dialogs.answers = {rig.Path("L16.asc")};
    std::optional<int> files;
    rig.panel.ConnectionsDone = [&files](int count) { files = count; };
    rig.panel.SearchConnections();
    // Running() is already true when SearchConnections returns: the stage goes on in the
    // background.
    ASSERT_TRUE(rig.panel.Running());
    // Well into the stage: past the continue question, some files written.
    ASSERT_TRUE(RunUntil([&] { return files.has_value() || rig.AnswerFiles().size() >= 2; }));
    ASSERT_FALSE(files.has_value()) << "the stage ended before it could be cancelled";
    QElapsedTimer clock;
    clock.start();
    rig.panel.Cancel();
    ASSERT_TRUE(RunUntil([&] { return files.has_value(); }));
    // The printed time is information only; no limit is asserted here.
    std::printf("cancel to end of stage: %lld ms\n", static_cast<long long>(clock.elapsed()));
    EXPECT_FALSE(rig.panel.Running());
    EXPECT_FALSE(rig.view.busy);
    // The reported count matches the complete files on disk and stays below the 20 candidates.
    EXPECT_EQ(*files, rig.AnswerFiles().size());
    EXPECT_LT(*files, 20);
    // No partial file: only the candidate file and complete answer files.
    EXPECT_EQ(QDir(rig.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), *files + 1);
    EXPECT_FALSE(rig.prompter.shown.last().endsWith(QStringLiteral("件の解答を保存しました。")));
}

TEST(AnswerGenerator, EmptyCandidateFileWritesNoAnswer) {
    PanelRig rig(ThreeSequences());
    QFile f(rig.Path("B01.asc"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A count of 0, no code lines, then the blank line that separates the codes from the captions.
    f.write("0\r\n\r\n");
    f.close();
    rig.dialogs.answers = {rig.Path("B01.asc")};
    // The candidate stage is skipped; the open dialog returns the file that was just written.
    EXPECT_EQ(rig.SearchConnections(), 0);
    EXPECT_EQ(rig.prompter.shown, QStringList{"0 件の解答を保存しました。"});
}

TEST(AnswerGenerator, AnExerciseWithoutAnswerIsSaidSoInWords) {
    // C3 G2 F2 C3 in root positions: V cannot go on to IV.
    ExerciseOutline outline = Given({48, 43, 41, 48});
    PanelRig rig(outline);
    rig.BuildCandidates();
    // The indicator gives the count 0 in words and figures, not an empty text.
    EXPECT_EQ(rig.view.indicator, QStringLiteral("正しい解答 0 通り"));
    ASSERT_EQ(rig.prompter.shown.size(), 1);
    // The candidate count comes first; the no-answer sentence is added on a second line.
    EXPECT_TRUE(rig.prompter.shown[0].endsWith(
        QStringLiteral(" 件の候補がありました。データを保存します。\n"
                       "この課題には正しい解答がありません。")))
        << rig.prompter.shown[0].toStdString();
}

TEST(AnswerGenerator, DialogsStartInTheExerciseFolderThenInTheCandidateFileFolder) {
    PanelRig rig(ThreeSequences());
    QTemporaryDir other;
    rig.panel.SetFolder(rig.dir.path());
    // The first answer saves the candidates into `other`. The second cancels SearchConnections'
    // open dialog. The third cancels the second candidate save.
    rig.dialogs.answers = {other.filePath(QStringLiteral("B01.asc")), std::nullopt, std::nullopt};
    rig.BuildCandidates();
    // After a save, the candidate folder becomes the folder of the saved file.
    EXPECT_EQ(rig.panel.CandidateFolder(), other.path());
    // Set to the exercise's folder again (the program does before every press): the last
    // candidate file's folder wins.
    rig.panel.SetFolder(rig.dir.path());
    rig.panel.SearchConnections();  // its dialog is cancelled: nothing starts
    rig.BuildCandidates();
    ASSERT_EQ(rig.dialogs.requests.size(), 3U);
    EXPECT_EQ(rig.dialogs.requests[0].Folder, rig.dir.path());
    EXPECT_EQ(rig.dialogs.requests[1].Folder, other.path());
    EXPECT_EQ(rig.dialogs.requests[2].Folder, other.path());

    // The exercise's folder, when it can take the files; otherwise the fallback.
    const QString exercise = rig.dir.filePath(QStringLiteral("q01.hm"));
    // ExerciseFolder gives the exercise file's folder when that folder exists. An empty path, or a
    // folder that does not exist, gives the fallback.
    EXPECT_EQ(ExerciseFolder(exercise, QStringLiteral("/docs")), rig.dir.path());
    EXPECT_EQ(ExerciseFolder(QString(), QStringLiteral("/docs")), QStringLiteral("/docs"));
    EXPECT_EQ(
        ExerciseFolder(rig.dir.filePath(QStringLiteral("gone/q01.hm")), QStringLiteral("/docs")),
        QStringLiteral("/docs"));
}

class Bar : public IAnswerBar {
public:
    void ShowBar(bool v) override { barVisible = v; }
    void SetTotal(int a) override { total = a; }
    void SetNumberText(const QString& t) override { text = t; }
    void SetMaximum(int m) override { maximum = m; }
    void ShowAnswerPane(bool v) override { paneVisible = v; }
    // Counts the calls, so a test can see how often the answer canvas was selected.
    void SelectAnswerCanvas() override { ++selected; }
    bool barVisible = false, paneVisible = false;
    int total = 0, maximum = 0, selected = 0;
    QString text;
};

// Members are built in declaration order. The editor is built from the score, state, dirty,
// prompter and commands; the browser from the editor's placement and the flags above it. The
// browser clears `playTablesReady` each time it places an answer.
struct BrowserRig {
    document::Score score;
    editor::EditorState state;
    bool dirty = false;
    Prompter prompter;
    core::CommandStateTable commands;
    editor::NoteEditor editor{score, state, dirty, prompter, commands};
    core::MessageTable messages;
    Dialogs dialogs;
    Bar bar;
    bool playTablesReady = true;
    AnswerBrowser browser{editor.Placement(), ct::Catalogue(), messages, prompter,
                          dialogs,            bar,             playTablesReady};
    // The score is filled by the initializer list before `editor` and `browser` are built from it.
    explicit BrowserRig(const ExerciseOutline& outline) : score(BuildExercise(outline)) {}

    // Pitches of the answer canvas's notes by slot, lowest first.
    std::vector<std::vector<int>> AnswerNotes() const {
        // Eight slots. Each note on the answer canvas goes to the slot given by its centre X.
        std::vector<std::vector<int>> out(8);
        for (int i : score.Notes.Indices()) {
            const document::Element& e = *score.Notes.Find(i);
            if (e.Canvas() == document::kAnswerCanvas) {
                out[static_cast<size_t>(document::TimeSlotOfX(e.CentreX()))].push_back(
                    document::PitchOfNote(score, i));
            }
        }
        for (auto& v : out) {
            // Sorted, so that comparisons do not depend on the order of the notes in the score.
            std::sort(v.begin(), v.end());
        }
        return out;
    }
    int AnswerBoxes() const {
        int n = 0;
        for (int i : score.Chords.Indices()) {
            // The bool comparison adds 0 or 1, counting the chord boxes on the answer canvas.
            n += score.Chords.Find(i)->Canvas() == document::kAnswerCanvas;
        }
        return n;
    }
};

QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    // The QFile closes when the function returns, so the bytes are on disk before the caller opens
    // the path it returns.
    QFile f(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

TEST(AnswerBrowser, PagesThroughThreeAnswers) {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "B010001.asn",
                                   "3\r\n3\r\n"
                                   "1,48,55,64,72,4,47,55,62,67,1,48,55,64,72\r\n"
                                   "1,48,64,67,72,4,47,62,67,74,1,48,64,67,72\r\n"
                                   "1,48,60,67,76,4,47,62,67,74,1,48,60,67,72\r\n");
    BrowserRig rig(Given({48, 47, 48}));
    ASSERT_TRUE(rig.browser.OpenFile(path));
    EXPECT_TRUE(rig.bar.barVisible);
    EXPECT_TRUE(rig.bar.paneVisible);
    EXPECT_EQ(rig.bar.total, 3);
    EXPECT_EQ(rig.bar.maximum, 3);
    EXPECT_EQ(rig.bar.text, QStringLiteral("1"));
    EXPECT_EQ(rig.browser.Current(), 1);
    // Placing an answer clears the flag shared with the rig.
    EXPECT_FALSE(rig.playTablesReady);
    // Slot 2 of answer 1 is the third group of the first line.
    EXPECT_EQ(rig.AnswerNotes()[2], (std::vector<int>{47, 55, 62, 67}));
    rig.playTablesReady = true;
    rig.browser.NumberTextChanged(QStringLiteral("3"));
    EXPECT_EQ(rig.browser.Current(), 3);
    // Answer 3's second group, 1,48,60,67,76, sorted.
    EXPECT_EQ(rig.AnswerNotes()[1], (std::vector<int>{48, 60, 67, 76}));
    EXPECT_FALSE(rig.playTablesReady);
    // 4 exceeds the total and x is no number. Both are ignored, and answer 3 stays shown.
    rig.browser.NumberTextChanged(QStringLiteral("4"));
    rig.browser.NumberTextChanged(QStringLiteral("x"));
    EXPECT_EQ(rig.browser.Current(), 3);
    EXPECT_EQ(rig.AnswerNotes()[1], (std::vector<int>{48, 60, 67, 76}));
    // The spin control moves to answer 2 and writes its number into the text box.
    rig.browser.UpDownChanged(2);
    EXPECT_EQ(rig.bar.text, QStringLiteral("2"));
    EXPECT_EQ(rig.AnswerNotes()[1], (std::vector<int>{48, 64, 67, 72}));
    // A second file replaces the copies of the chord boxes.
    EXPECT_EQ(rig.AnswerBoxes(), 3);
    ASSERT_TRUE(rig.browser.OpenFile(path));
    EXPECT_EQ(rig.AnswerBoxes(), 3);
    EXPECT_EQ(rig.browser.Current(), 1);
}

TEST(AnswerBrowser, OpenDialogStartsInTheGivenFolderThenInTheLastFileFolder) {
    QTemporaryDir dir;
    QTemporaryDir answers;
    const QString path = WriteFile(answers, "B010001.asn",
                                   "1\r\n3\r\n"
                                   "1,48,55,64,72,4,47,55,62,67,1,48,55,64,72\r\n");
    BrowserRig rig(Given({48, 47, 48}));
    rig.browser.SetFolder(dir.path());
    // The first open command takes the file; the second open dialog is cancelled.
    rig.dialogs.answers = {path, std::nullopt};
    ASSERT_TRUE(rig.browser.OpenCommand());
    rig.browser.SetFolder(dir.path());
    rig.browser.OpenCommand();
    ASSERT_EQ(rig.dialogs.requests.size(), 2U);
    EXPECT_EQ(rig.dialogs.requests[0].Folder, dir.path());
    // SetFolder before the second command does not win over the folder of the last file opened.
    EXPECT_EQ(rig.dialogs.requests[1].Folder, answers.path());
}

TEST(AnswerBrowser, RefusesMissingShortAndMismatchedFiles) {
    QTemporaryDir dir;
    BrowserRig rig(Given({48, 47, 48}));
    EXPECT_FALSE(rig.browser.OpenFile(dir.filePath(QStringLiteral("none.asn"))));
    // The file announces 2 answers but holds one line with a single chord.
    EXPECT_FALSE(rig.browser.OpenFile(WriteFile(dir, "short.asn", "2\r\n3\r\n1,48,55,64,72\r\n")));
    EXPECT_FALSE(rig.browser.OpenFile(WriteFile(
        dir, "four.asn", "1\r\n4\r\n1,48,55,64,72,4,47,55,62,67,1,48,55,64,72,1,48,55,64,72\r\n")));
    // Each refusal shows one message, and nothing is placed on the answer canvas.
    EXPECT_EQ(rig.prompter.shown.size(), 3);
    EXPECT_FALSE(rig.bar.barVisible);
    EXPECT_EQ(rig.AnswerBoxes(), 0);
}

}  // namespace
}  // namespace quillane::solver::testing
