// SPDX-License-Identifier: GPL-3.0-or-later
// The 学習記録 page in the running program: the View menu shows it in the content browser,
// its exercise link opens the exercise in the score window and its export link writes the
// record where the save dialog says.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTimeZone>
#include <QWebEnginePage>

#include "../app/running_program.h"
#include "../scripted_dialogs.h"
#include "../web_page_wait.h"
#include "app/view/progress_page_feature.h"
#include "record/record_csv.h"

namespace quillane::app::view {
namespace {

using quillane::testing::RunScript;
using quillane::testing::WaitFor;

using testing::ProgramRig;

class FixedSource : public record::IAttemptSource {
public:
    std::vector<record::Attempt> Attempts() const override { return attempts; }
    std::vector<record::Attempt> attempts;
};

record::Attempt Attempt(const char* code, int daysAgo, std::vector<const char*> families) {
    record::Attempt a;
    a.time = QDateTime(QDate(2026, 12, 7).addDays(-daysAgo), QTime(16, 30), QTimeZone::utc());
    a.code = QString::fromLatin1(code);
    a.exerciseId = a.code;
    a.file = QStringLiteral("/home/student/") + a.code + QStringLiteral(".hm");
    a.minutes = 9.5;
    int measure = 1;
    for (const char* family : families) {
        a.faults.push_back({QString::fromLatin1(family), measure++, 1, {4, 1}});
    }
    a.solved = a.faults.empty();
    a.headline = a.solved ? 39 : 41;
    a.headlineText = a.solved ? QStringLiteral("よくできました") : QStringLiteral("誤りがあります");
    return a;
}

// Four weeks of a student's work: level 1 finished, level 2 begun, parallel fifths and
// augmented steps failed most.
std::vector<record::Attempt> SampleRecord() {
    std::vector<record::Attempt> r;
    r.push_back(Attempt("L1-01", 27, {"augmented", "octave", "range"}));
    r.push_back(Attempt("L1-01", 27, {"augmented"}));
    r.push_back(Attempt("L1-01", 26, {}));
    for (const char* code : {"L1-02", "L1-03", "L1-04", "L1-05"}) {
        r.push_back(Attempt(code, 20, {"augmented", "fifth"}));
        r.push_back(Attempt(code, 19, {}));
    }
    for (const char* code : {"L1-06", "L1-07", "L1-08", "L1-09"}) {
        r.push_back(Attempt(code, 12, {"hidden_fifth"}));
        r.push_back(Attempt(code, 12, {}));
    }
    r.push_back(Attempt("L2-10", 5, {"fifth", "augmented", "leading_tone"}));
    r.push_back(Attempt("L2-10", 4, {}));
    r.push_back(Attempt("L2-11", 2, {"augmented", "resolution"}));
    return r;
}

using WebView = browser::view::WebView;

// The program with the shipped content folder beside its data files.
struct RecordProgram {
    RecordProgram() : rig(device) {
        const QString from = QStringLiteral(QUILLANE_APP_DATA_DIR "/contents");
        const QString to = rig.state.shell.AppFolder + QStringLiteral("contents");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + file.mid(from.size());
            EXPECT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
            EXPECT_TRUE(QFile::copy(file, target));
        }
        source.attempts = SampleRecord();
        rig.windows->SetAttemptSource(&source);
    }
    WebView* View() { return rig.windows->BrowserPart()->View(); }
    // Waits for the page at path to be shown; its title.
    QString WaitForPage(const QString& path) {
        const QUrl url = QUrl::fromLocalFile(path);
        WaitFor([&] { return View()->url() == url && !View()->Busy(); });
        EXPECT_EQ(View()->url(), url);
        WaitFor([&] {
            return RunScript(View()->page(), "document.readyState").toString() == "complete";
        });
        return RunScript(View()->page(), "document.title").toString();
    }

    playback::NoMidiDevice device;
    ProgramRig rig;
    FixedSource source;
};

TEST(RecordPageWidget, TheViewMenuShowsTheRecordAndItsExerciseLinkOpensTheExercise) {
    RecordProgram program;
    ASSERT_TRUE(program.rig.Start());
    const MenuEntry* entry = FindMenuEntry(QStringLiteral("mnuViewRecord"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->caption, QStringLiteral("学習記録(&L)"));
    program.rig.windows->Frame()->Action(QStringLiteral("mnuViewRecord"))->trigger();
    ProgressPageFeature* feature = program.rig.windows->ProgressPart();
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(program.WaitForPage(feature->PagePath()), QStringLiteral("学習記録"));

    QWebEnginePage* page = program.View()->page();
    // The browser draws both charts: a bar per level of the library, a line per family.
    EXPECT_EQ(RunScript(page, "document.querySelectorAll('svg.levels rect.bar').length").toInt(),
              9);
    EXPECT_EQ(RunScript(page, "document.querySelectorAll('svg.weeks polyline').length").toInt(), 7);
    EXPECT_GT(RunScript(page, "document.querySelector('svg.weeks').getBBox().width").toDouble(),
              100);
    // Level 2 is begun: its first unsolved exercise in a minor key (augmented steps failed
    // most) is L2-12.
    EXPECT_EQ(RunScript(page, "document.querySelector('a.exercise').textContent").toString(),
              QStringLiteral("L2-12 ロ短調 第１転回形"));

    // For a person to look at (under Xvfb): the page over the whole frame, its top and its
    // end, saved as <path> and <path without .png>-end.png.
    if (const QString shot = qEnvironmentVariable("QUILLANE_RECORD_SCREENSHOT"); !shot.isEmpty()) {
        BrowserFeature* browser = program.rig.windows->BrowserPart();
        browser->ToggleAllDisplay();
        WaitFor([&] { return !browser->Animating(); });
        QTest::qWait(800);
        program.rig.windows->Frame()->grab().save(shot);
        RunScript(page, "window.scrollTo(0, document.body.scrollHeight)");
        QTest::qWait(800);
        program.rig.windows->Frame()->grab().save(shot.chopped(4) + QStringLiteral("-end.png"));
    }

    RunScript(page, "document.querySelector('a.exercise').click()");
    EXPECT_TRUE(WaitFor([&] {
        return program.rig.state.document.CurrentFilePath.endsWith(
            QStringLiteral("contents/ex/q12.hm"));
    })) << program.rig.state.document.CurrentFilePath.toStdString();
}

TEST(RecordPageWidget, TheExportLinkWritesTheRecordWhereTheDialogSays) {
    RecordProgram program;
    ASSERT_TRUE(program.rig.Start());
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("記録.csv"));
    testfakes::ScriptedDialogs dialogs;
    dialogs.answers.push_back(path);
    CommandDispatcher dispatcher(program.rig.prompter);
    ProgressPageFeature feature({program.rig.state.shell, &program.source},
                                *program.rig.windows->BrowserPart(), program.rig.prompter,
                                dispatcher, nullptr, &dialogs);
    feature.Show();
    EXPECT_EQ(program.WaitForPage(feature.PagePath()), QStringLiteral("学習記録"));
    RunScript(program.View()->page(), "document.getElementById('export').click()");
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(path); }));
    EXPECT_EQ(dialogs.requests.size(), 1u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), record::RecordCsv(program.source.attempts));
    // The page stays: the export is not a navigation.
    EXPECT_EQ(program.View()->url(), QUrl::fromLocalFile(feature.PagePath()));
}

TEST(RecordPageWidget, WithoutASourceThePageIsTheEmptyRecord) {
    RecordProgram program;
    program.rig.windows->SetAttemptSource(nullptr);
    ASSERT_TRUE(program.rig.Start());
    program.rig.dispatcher.Run(QStringLiteral("mnuViewRecord"));
    EXPECT_EQ(program.WaitForPage(program.rig.windows->ProgressPart()->PagePath()),
              QStringLiteral("学習記録"));
    EXPECT_EQ(
        RunScript(program.View()->page(), "document.getElementById('empty') !== null").toBool(),
        true);
    EXPECT_EQ(RunScript(program.View()->page(), "document.querySelectorAll('svg').length").toInt(),
              0);
}

}  // namespace
}  // namespace quillane::app::view
