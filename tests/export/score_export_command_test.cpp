// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/score_export_command.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "document/coordinates.h"

namespace quillane::exporter {
namespace {

class ScriptedDialogs : public document::IFileDialogs {
public:
    std::optional<QString> SaveFileName(const document::FileDialogRequest& r) override {
        requests.push_back(r);
        if (answers.empty()) {
            return std::nullopt;
        }
        const std::optional<QString> a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> OpenFileName(const document::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::deque<std::optional<QString>> answers;
    std::vector<document::FileDialogRequest> requests;
};

class RecordingPrompter : public core::IPrompter {
public:
    Answer Show(const QString& text, Icon icon, Buttons, const QString&) override {
        shown << text;
        icons.push_back(icon);
        return Answer::Ok;
    }
    void Beep() override {}
    QStringList shown;
    std::vector<Icon> icons;
};

// One measure of 4/4 with a single note is enough for the command.
document::Score SmallScore() {
    document::Score score;
    score.Exercise.MeasureCount = 1;
    score.Exercise.BeatsPerMeasure = 4;
    score.Exercise.BeatUnit = 4;
    score.Exercise.ClassificationCode = QStringLiteral("a01");
    score.Keys.Rebuild(0);
    const int n = score.Notes.Add();
    document::Element* note = score.Notes.Find(n);
    note->Caption = QStringLiteral("q");
    note->Tag = QStringLiteral("U4");
    note->Left = document::NoteLeftOfSlot(1);
    note->Top = document::TrebleStaffY(7) - note->Height / 2;
    return score;
}

// The three runs share one dialog and one prompter, so requests and shown messages pile up across
// them: requests[1] belongs to the MIDI run and requests[2] to the refused one.
TEST(ExportCommandTest, AsksForAFileAndWritesTheChosenFormat) {
    QTemporaryDir dir;
    const document::Score score = SmallScore();
    ScriptedDialogs dialogs;
    RecordingPrompter prompter;
    QString last;
    // The first field is the open document's path: the suggested name keeps its base name and
    // swaps the extension, so "/answers/a01 answer.hm" becomes "a01 answer.musicxml". The export
    // writes each written path into `last`.
    ExportCommandContext context{QStringLiteral("/answers/a01 answer.hm"), dir.path(), &last};

    // Cancelled: nothing written, nothing said.
    EXPECT_FALSE(
        RunExportCommand(ExportFormat::MusicXml, score, nullptr, 120, dialogs, prompter, context));
    // No answers are queued yet, so the dialog answers as a cancel and exactly one request is
    // recorded.
    ASSERT_EQ(dialogs.requests.size(), 1U);
    EXPECT_EQ(dialogs.requests[0].Title, QStringLiteral("MusicXMLに書き出す"));
    EXPECT_EQ(dialogs.requests[0].FileName, QStringLiteral("a01 answer.musicxml"));
    EXPECT_EQ(dialogs.requests[0].Filter, QStringLiteral("MusicXML (*.musicxml)|*.musicxml"));
    EXPECT_TRUE(dialogs.requests[0].OverwritePrompt);
    EXPECT_TRUE(prompter.shown.isEmpty());

    // One queued answer lets this second run write a MIDI file into the temporary folder.
    const QString mid = dir.filePath(QStringLiteral("out.mid"));
    dialogs.answers = {mid};
    EXPECT_TRUE(
        RunExportCommand(ExportFormat::Midi, score, nullptr, 120, dialogs, prompter, context));
    EXPECT_EQ(dialogs.requests[1].Title, QStringLiteral("MIDIファイルに書き出す"));
    EXPECT_EQ(dialogs.requests[1].Filter, QStringLiteral("MIDI (*.mid)|*.mid"));
    QFile written(mid);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // "MThd" is the header chunk tag of a Standard MIDI File, so the written bytes begin as a MIDI
    // file.
    EXPECT_TRUE(written.readAll().startsWith("MThd"));
    // The next export starts where the last one went.
    EXPECT_EQ(last, mid);

    // A name the formats do not know is refused with a warning.
    dialogs.answers = {dir.filePath(QStringLiteral("out.txt"))};
    EXPECT_FALSE(
        RunExportCommand(ExportFormat::Midi, score, nullptr, 120, dialogs, prompter, context));
    // The third request's Folder is the previous export's full path, as recorded in `last`.
    EXPECT_EQ(dialogs.requests[2].Folder, mid);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.icons[0], core::IPrompter::Icon::Warning);
    // The unknown extension is refused with one warning before any file is written.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.txt"))));
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The export thread writes what the command writes on the window's thread; its result comes
// back through the event loop.
TEST(ExportWorkerTest, WritesFromACopyAndReportsThroughTheEventLoop) {
    // Qt allows one application object per process. The function statics create it once, and argc
    // and argv must outlive it. The worker's results arrive through its event loop.
    static int argc = 1;
    static char name[] = "export_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    document::Score score = SmallScore();
    ScriptedDialogs dialogs;
    RecordingPrompter prompter;
    ExportCommandContext context{QString(), dir.path(), nullptr};
    // Reference files come from the command on this thread, so the worker's output can be compared
    // byte for byte.
    for (const char* file : {"direct.musicxml", "direct.mid"}) {
        dialogs.answers = {dir.filePath(QString::fromLatin1(file))};
        ASSERT_TRUE(RunExportCommand(FormatOfPath(QString::fromLatin1(file)), score, nullptr, 96,
                                     dialogs, prompter, context));
    }

    // Three jobs are queued on one worker. The .txt job has no known format and is expected to
    // come back with an error, not a value.
    ExportWorker worker;
    std::vector<ExportResult> results;
    const auto done = [&results](const ExportResult& r) { results.push_back(r); };
    for (const char* file : {"worker.musicxml", "worker.mid", "worker.txt"}) {
        worker.Start(score, nullptr, 96, dir.filePath(QString::fromLatin1(file)), done);
    }
    QElapsedTimer clock;
    clock.start();
    // Each result reaches `done` only while events are processed. Pumping in 10 ms slices for up
    // to 30 s lets the results arrive without blocking the test forever.
    while (results.size() < 3 && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(results.size(), 3U);
    // The checks read results in the order the jobs were started.
    EXPECT_TRUE(results[0].has_value());
    EXPECT_TRUE(results[1].has_value());
    EXPECT_FALSE(results[2].has_value());
    if (!results[2]) {
        EXPECT_FALSE(results[2].error().isEmpty());
    }
    EXPECT_EQ(Bytes(dir.filePath(QStringLiteral("worker.musicxml"))),
              Bytes(dir.filePath(QStringLiteral("direct.musicxml"))));
    EXPECT_EQ(Bytes(dir.filePath(QStringLiteral("worker.mid"))),
              Bytes(dir.filePath(QStringLiteral("direct.mid"))));
}

}  // namespace
}  // namespace quillane::exporter
