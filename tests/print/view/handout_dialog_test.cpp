// SPDX-License-Identifier: GPL-3.0-or-later
// The handout dialog offscreen: what it asks, and the PDF it writes read back with pdftotext.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "../../scripted_dialogs.h"
#include "core/chord_catalogue.h"
#include "core/message_table.h"
#include "document/harmony_file.h"
#include "print/view/handout_dialog.h"
#include "render/handout.h"
#include "render/score_glyphs.h"

namespace quillane::print::view {
namespace {

// The data directory from the build, with a trailing slash so file names can be appended.
const QString kData = QStringLiteral(QUILLANE_APP_DATA_DIR "/");

// One QApplication for the whole test binary, created on the first call and kept for the life of
// the process, since every widget and font here needs it.
QApplication& App() {
    static int argc = 1;
    static char name[] = "print_view_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Records each message text and answers Ok, so a write runs to its end without a user and the test
// can read what would have been shown.
class RecordingPrompter : public core::IPrompter {
public:
    Answer Show(const QString& text, Icon, Buttons, const QString&) override {
        shown << text;
        return Answer::Ok;
    }
    void Beep() override {}
    QStringList shown;
};

// Runs pdftotext with UTF-8 output to standard output; a wait beyond 30 seconds fails the test,
// but whatever was read is still returned.
QString PdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral(QUILLANE_PDFTOTEXT),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(HandoutDialog, OffersTheOpenExerciseAndAddedFilesWithTheChosenOptions) {
    App();
    testfakes::ScriptedDialogs dialogs;
    // The three Add clicks take these answers in order; the nullopt second one stands for a
    // cancelled open dialog.
    dialogs.answers = {kData + QStringLiteral("st02.hm"), std::nullopt,
                       kData + QStringLiteral("st03.hm")};
    // Naming an open exercise puts that one entry in the list and allows writing at once.
    HandoutDialog dialog(QStringLiteral("st01.hm"), dialogs);
    ASSERT_EQ(dialog.Exercises()->count(), 1);
    EXPECT_TRUE(dialog.WriteButton()->isEnabled());
    dialog.AddButton()->click();
    dialog.AddButton()->click();  // cancelled: nothing added
    dialog.AddButton()->click();
    ASSERT_EQ(dialog.Exercises()->count(), 3);
    // Each click asks the dialog once, cancelled or not.
    EXPECT_EQ(dialogs.requests.size(), 3U);
    EXPECT_TRUE(dialogs.requests[0].Filter.contains(QStringLiteral("*.hm")));

    // Index 0 of the staff size box maps to StaffSize::Small.
    dialog.StaffSizeBox()->setCurrentIndex(0);
    dialog.NameLineBox()->setChecked(true);
    dialog.AnswersBox()->setChecked(true);
    HandoutChoice choice = dialog.Choice();
    EXPECT_TRUE(choice.openExercise);
    // files holds only the added paths; the open exercise is reported through openExercise.
    EXPECT_EQ(choice.files,
              QStringList({kData + QStringLiteral("st02.hm"), kData + QStringLiteral("st03.hm")}));
    EXPECT_EQ(choice.options.staffSize, StaffSize::Small);
    EXPECT_TRUE(choice.options.nameLine);
    EXPECT_TRUE(choice.options.answers);

    // Removing the files and unticking the open exercise leaves nothing to write.
    dialog.Exercises()->item(0)->setSelected(true);  // the open exercise stays in the list
    dialog.Exercises()->item(1)->setSelected(true);
    dialog.Exercises()->item(2)->setSelected(true);
    // Remove drops the two added files but not the open exercise, which stays ticked, so writing
    // is still allowed until it is unticked.
    dialog.RemoveButton()->click();
    ASSERT_EQ(dialog.Exercises()->count(), 1);
    EXPECT_TRUE(dialog.WriteButton()->isEnabled());
    dialog.Exercises()->item(0)->setCheckState(Qt::Unchecked);
    choice = dialog.Choice();
    EXPECT_FALSE(choice.openExercise);
    EXPECT_TRUE(choice.files.isEmpty());
    EXPECT_FALSE(dialog.WriteButton()->isEnabled());
}

TEST(HandoutDialog, WithoutAnOpenExerciseOnlyFilesAreOffered) {
    App();
    testfakes::ScriptedDialogs dialogs;
    // An empty name means no open exercise: the list is empty and writing is off.
    HandoutDialog dialog(QString(), dialogs);
    EXPECT_EQ(dialog.Exercises()->count(), 0);
    EXPECT_FALSE(dialog.WriteButton()->isEnabled());
    EXPECT_FALSE(dialog.Choice().openExercise);
}

// Loads the chord catalogue, message table and music font for each test and fills the job
// WriteChosenHandout needs; the job holds pointers into this struct, so it must outlive the write.
struct Data {
    core::ChordCatalogue catalogue;
    core::MessageTable messages;
    HandoutJob job;
    Data() {
        App();
        EXPECT_TRUE(catalogue.Load(kData + QStringLiteral("Chord2.crd")));
        EXPECT_EQ(messages.Load(kData + QStringLiteral("Message1.mgt")),
                  core::MessageTable::LoadStatus::Ok);
        job.context = {&messages, catalogue.Count()};
        job.catalogue = &catalogue;
        job.musicFamily = render::LoadMusicFont(kData + QStringLiteral("bravura.otf"));
    }
};

TEST(HandoutDialog, WritesTheOpenExerciseWithItsStudentNotesTakenOffAndTheFiles) {
    Data data;
    // The open score: q04 (A minor) with a student's finished answer in it (one the generator
    // drew, saved and opened again); the sheet draws another answer over its given line.
    QTemporaryDir dir;
    const auto exercise =
        score::LoadHarmonyScore(kData + QStringLiteral("contents/ex/q04.hm"), data.job.context);
    ASSERT_TRUE(exercise);
    // An answer drawn with seed 1 is saved with q04's exercise and opened again, so the open score
    // carries student notes just as a saved file does.
    const auto answer = render::DrawAnswer(*exercise, data.catalogue, 1);
    ASSERT_TRUE(answer);
    document::HarmonyFile file;
    file.Exercise = exercise->Exercise;
    file.Elements = *answer;
    const QString saved = dir.filePath(QStringLiteral("answer.hm"));
    ASSERT_TRUE(document::WriteHarmonyFile(saved, file));
    const auto open = score::LoadHarmonyScore(saved, data.job.context);
    ASSERT_TRUE(open);
    // The job points at the loaded score, which lives until the end of the test.
    data.job.open = &*open;
    data.job.openName = QStringLiteral("answer.hm");
    HandoutChoice choice;
    choice.openExercise = true;
    choice.files = {kData + QStringLiteral("st02.hm")};
    // With answers on, seed 3 chooses the answer drawn on the sheet, unlike the seed 1 answer
    // saved in the file.
    choice.options.seed = 3;
    choice.options.answers = true;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    RecordingPrompter prompter;
    ASSERT_TRUE(WriteChosenHandout(choice, data.job, pdf, prompter))
        << prompter.shown.join(u'\n').toStdString();
    EXPECT_TRUE(prompter.shown.isEmpty());
    const QString text = PdfText(pdf);
    // The PDF must hold the exercise's classification code, q04's key name and st02's key and
    // metre heading.
    EXPECT_TRUE(text.contains(open->Exercise.ClassificationCode)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("イ短調"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ト長調 4分の3拍子"))) << text.toStdString();  // st02
}

// gone.hm is never created; although st02 comes first and reads fine, the write must stop with one
// message that starts with the bad path and ": ", and leave no PDF behind.
TEST(HandoutDialog, AnUnreadableFileWritesNothingAndSaysWhich) {
    Data data;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    HandoutChoice choice;
    choice.files = {kData + QStringLiteral("st02.hm"), dir.filePath(QStringLiteral("gone.hm"))};
    RecordingPrompter prompter;
    EXPECT_FALSE(WriteChosenHandout(choice, data.job, pdf, prompter));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].startsWith(dir.filePath(QStringLiteral("gone.hm")) + ": "))
        << prompter.shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace quillane::print::view
