// SPDX-License-Identifier: GPL-3.0-or-later
// The student's record in the running program, offscreen: the Correct command hands every
// checked answer to the progress record, which reads back field by field; the catalogue in
// the content browser shows the marks of the record and takes a new one when an answer is
// congratulated.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>

#include "../web_page_wait.h"
#include "app/view/progress_feature.h"
#include "correction/fault_list.h"
#include "record/progress_store.h"
#include "running_program.h"
#include "score/harmony_load.h"

namespace quillane::app::view {
namespace {

using quillane::testing::RunScript;
using quillane::testing::WaitFor;

QString Fixture(const char* name) {
    return QStringLiteral(QUILLANE_TEST_DATA_DIR "/cli/") + QString::fromLatin1(name);
}

// Base classes are built in the order they are listed, so SilentDevice, and with it its device
// member, exists before the ProgramRig base is built from that device in the constructor below.
class RecordedProgram : public ::testing::Test,
                        protected testing::SilentDevice,
                        protected testing::ProgramRig {
protected:
    RecordedProgram() : ProgramRig(device) {
        // The progress record points into this fixture's temporary directory before any test calls
        // Start, so each test begins with its own record file: fresh, or prepared by the test
        // itself as in the damaged-record case.
        state.shell.ProgressPath = m_data.filePath("Quillane/progress.sqlite");
    }
    void Open(const char* name) {
        // The assertion makes a failed load stop the test; otherwise the previous file would stay
        // current and every later check on the record's file, code or exercise ID would describe
        // the wrong answer.
        state.session.LoadHarmonyFile(Fixture(name));
        ASSERT_EQ(state.document.CurrentFilePath, Fixture(name));
    }
    // Correct, then Correct again to close the window (a congratulation is left to run).
    void Correct() {
        windows->Frame()->Action("mnuFileCorrect")->trigger();
        // The next step waits up to 3000 ms for the panels to stop sliding, so the correction
        // window is fully opened or closed before anything else runs.
        WaitFor([&] { return !windows->Panels()->Sliding(); }, 3000);
    }
    record::ProgressStore& Store() {
        record::ProgressStore* store = windows->Progress()->Store();
        EXPECT_NE(store, nullptr);
        return *store;
    }
    // The faults the correction lists for a fixture, worked out apart from the program.
    std::vector<record::RecordedFault> FaultsOf(const char* name) {
        // The fixture is loaded again, apart from the live score, with the program's message table
        // and chord count. It then goes through the correction command and the check, using a
        // prompter and host that do nothing, so the expected faults come from the correction code
        // and not from the record under test.
        const score::LoadContext context{&state.messages, state.chords.Count()};
        auto loaded = score::LoadHarmonyScore(Fixture(name), context);
        EXPECT_TRUE(loaded.has_value());
        document::Score& score = loaded.value();
        correction::Correction correction(state.chords);
        testing::FakePrompter quiet;
        struct NoHost : correction::ICorrectCommandHost {
            void CommitKeyboardNote() override {}
            void ClearHighlighting() override {}
        } host;
        const auto outcome = correction.CorrectCommand(score, state.messages, quiet, host);
        const auto checked = correction.Check(score.Exercise, outcome.extraction.tables);
        EXPECT_TRUE(checked.ok);
        std::vector<record::RecordedFault> faults;
        for (const correction::Fault& f : correction::ListFaults(
                 checked.findings, score, outcome.extraction.tables, state.messages)) {
            // Each fault is cut down to what the record keeps: its family key, measure, beat and
            // voices, in the order ListFaults gives them.
            faults.push_back({correction::FamilyKey(f.family), f.measure, f.beat, f.voices});
        }
        return faults;
    }

    // The directory and the record file in it are deleted when the fixture is destroyed.
    QTemporaryDir m_data;
};

TEST_F(RecordedProgram, EveryCheckedAnswerIsRecordedAndReadsBackFieldByField) {
    ASSERT_TRUE(Start());
    prompter.boxes.clear();
    // before and after bracket both checks; the time assertions allow one millisecond of slack on
    // each side.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    Open("member_and_spacing.hm");
    Correct();
    // Three Correct runs give two attempts: the second run only closes the window on the faulty
    // answer and records nothing.
    Correct();
    Open("correct.hm");
    Correct();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    // Flush comes before Attempts so that every queued write has reached the store.
    Store().Flush();

    const std::vector<record::Attempt> attempts = Store().Attempts();
    ASSERT_EQ(attempts.size(), 2u);

    const record::Attempt& faulty = attempts[0];
    EXPECT_GT(faulty.id, 0);
    EXPECT_GE(faulty.time, before.addMSecs(-1));
    EXPECT_LE(faulty.time, after.addMSecs(1));
    EXPECT_EQ(faulty.code, "cli-member_and_spacing");
    EXPECT_EQ(faulty.exerciseId, "member_and_spacing");
    EXPECT_EQ(faulty.file, Fixture("member_and_spacing.hm"));
    EXPECT_EQ(faulty.headline, 11);
    EXPECT_EQ(faulty.headlineText, state.messages.Text(11));
    EXPECT_FALSE(faulty.solved);
    EXPECT_GE(faulty.minutes, 0.0);
    // The minutes are capped by the whole elapsed span: if 2400 ms pass between before and after,
    // the bound is 0.04 + 0.001 = 0.041 minutes.
    EXPECT_LT(faulty.minutes, before.msecsTo(after) / 60000.0 + 0.001);
    const std::vector<record::RecordedFault> expected = FaultsOf("member_and_spacing.hm");
    EXPECT_EQ(faulty.faults, expected);
    // Chord members, spacing, omission and inner leaps: every family, not the headline's
    // alone, with its place.
    QStringList families;
    for (const record::RecordedFault& f : faulty.faults) {
        families << f.family;
        EXPECT_GE(f.measure, 1);
        EXPECT_GE(f.beat, 1);
    }
    for (const char* family : {"members", "spacing", "omission", "inner_leap"}) {
        EXPECT_TRUE(families.contains(family))
            << family << ": " << families.join(' ').toStdString();
    }

    const record::Attempt& solved = attempts[1];
    // IDs rise and times never fall, so attempts read back in the order they were recorded.
    EXPECT_GT(solved.id, faulty.id);
    EXPECT_LE(faulty.time, solved.time);
    EXPECT_EQ(solved.exerciseId, "correct");
    EXPECT_EQ(solved.file, Fixture("correct.hm"));
    EXPECT_EQ(solved.headline, 39);
    EXPECT_EQ(solved.headlineText, state.messages.Text(39));
    EXPECT_TRUE(solved.solved);
    EXPECT_TRUE(solved.faults.empty());
    // The boxes were cleared after Start, so any box that was shown during the two corrections
    // fails the test.
    for (const auto& box : prompter.boxes) {
        ADD_FAILURE() << "box: " << box.text.toStdString();
    }
}

// Per catalogue row: the first cell and the record cell ("-" when the row has none).
QStringList CatalogueRows(QWebEnginePage* page) {
    // When the Exercises frame or its body is not there yet, the script returns an empty JSON
    // array, so a caller polling while the page loads gets an empty list rather than an error. A
    // row with no record cell ends in "-".
    const QVariant rows =
        RunScript(page,
                  "(function () {"
                  "  var f = window.frames['Exercises'];"
                  "  if (!f || !f.document.body) { return '[]'; }"
                  "  var out = [];"
                  "  f.document.querySelectorAll('table tr').forEach(function (r) {"
                  "    var c = r.querySelector('.quillane-record');"
                  "    out.push(r.cells[0].textContent + '|' + (c ? c.textContent : '-'));"
                  "  });"
                  "  return JSON.stringify(out);"
                  "})()");
    QStringList list;
    for (const QJsonValue& v : QJsonDocument::fromJson(rows.toString().toUtf8()).array()) {
        list << v.toString();
    }
    return list;
}

TEST_F(RecordedProgram, CatalogueShowsTheMarksOfTheRecordAndTakesANewSolution) {
    {
        // An earlier session: L1-01 failed, then solved; L1-02 attempted.
        struct Quiet : record::IProgressPort {
            void ShowNotice(const QString&) override {}
            void AttemptStored(const record::Attempt&) override {}
        } port;
        // The earlier store lives only in this block, so it is destroyed before Start opens the
        // same path. L1-01 gets a failed attempt and then a solved one, and L1-02 a single failed
        // one.
        record::ProgressStore earlier(state.shell.ProgressPath, port);
        for (const auto& [code, solved] : std::vector<std::pair<QString, bool>>{
                 {"L1-01", false}, {"L1-01", true}, {"L1-02", false}}) {
            record::Attempt a;
            a.time = QDateTime::currentDateTimeUtc();
            a.code = code;
            a.solved = solved;
            a.headline = solved ? 39 : 25;
            earlier.Record(a);
        }
    }
    ASSERT_TRUE(Start());
    BrowserFeature* browser = windows->BrowserPart();
    ASSERT_NE(browser, nullptr);
    QWebEnginePage* page = browser->View()->page();
    browser->View()->Navigate(QStringLiteral(QUILLANE_APP_DATA_DIR "/contents/commframe.html"));
    // Waiting for the L1-02 mark shows that the record has been applied to the catalogue before
    // any row is read.
    ASSERT_TRUE(WaitFor([&] { return CatalogueRows(page).contains("L1-02|挑戦中 1回"); }))
        << CatalogueRows(page).join('\n').toStdString();

    QStringList rows = CatalogueRows(page);
    ASSERT_GT(rows.size(), 50);
    // The header row also carries a record cell, with the column's title.
    EXPECT_TRUE(rows.contains("番号|記録"));
    EXPECT_TRUE(rows.contains("L1-01|正解済 ✓ 2回"));
    // A row with no attempts still has a record cell, but an empty one.
    EXPECT_TRUE(rows.contains("L1-03|"));
    // Every row has exactly one record cell: no row was passed over or marked twice.
    for (const QString& row : rows) {
        EXPECT_FALSE(row.endsWith("|-")) << row.toStdString();
    }
    // One record cell per row: a count above the row count would mean some row was marked twice.
    EXPECT_EQ(RunScript(page,
                        "window.frames['Exercises'].document"
                        ".querySelectorAll('.quillane-record').length")
                  .toInt(),
              rows.size());

    // A faulty answer to L1-03, then a congratulated one: the row follows without a reload.
    Open("member_and_spacing.hm");
    // The code is set after the load, so the attempt is filed under L1-03 whatever code the
    // fixture carries.
    state.score.Exercise.ClassificationCode = "L1-03";
    Correct();
    ASSERT_TRUE(WaitFor([&] { return CatalogueRows(page).contains("L1-03|挑戦中 1回"); }))
        << CatalogueRows(page).join('\n').toStdString();
    Correct();
    Open("correct.hm");
    state.score.Exercise.ClassificationCode = "L1-03";
    Correct();
    // A failed attempt followed by a congratulated one shows as solved with 2 attempts, the same
    // mark the earlier session gave L1-01.
    ASSERT_TRUE(WaitFor([&] { return CatalogueRows(page).contains("L1-03|正解済 ✓ 2回"); }))
        << CatalogueRows(page).join('\n').toStdString();
    rows = CatalogueRows(page);
    EXPECT_TRUE(rows.contains("L1-01|正解済 ✓ 2回"));
    EXPECT_TRUE(rows.contains("L1-02|挑戦中 1回"));
    EXPECT_EQ(RunScript(page,
                        "window.frames['Exercises'].document"
                        ".querySelectorAll('.quillane-record').length")
                  .toInt(),
              rows.size());
}

TEST_F(RecordedProgram, DamagedRecordIsToldInABoxAndTheCorrectionStillRuns) {
    // The record's folder does not exist yet in the fresh temporary directory, so it is made
    // before bytes that are not a record are written there.
    QDir().mkpath(QFileInfo(state.shell.ProgressPath).absolutePath());
    {
        QFile file(state.shell.ProgressPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a record");
    }
    ASSERT_TRUE(Start());
    prompter.boxes.clear();
    Open("member_and_spacing.hm");
    Correct();
    // The correction window still opens when the record cannot be read.
    EXPECT_TRUE(windows->Correction()->Window()->isVisible());
    Store().Flush();
    // The warning may come later than the correction, so the test polls for up to 3000 ms and then
    // requires exactly one box.
    ASSERT_TRUE(WaitFor([&] { return !prompter.boxes.empty(); }, 3000));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_TRUE(prompter.boxes[0].text.startsWith("学習記録のファイルが壊れていたため"))
        << prompter.boxes[0].text.toStdString();
    EXPECT_EQ(prompter.boxes[0].icon, core::IPrompter::Icon::Warning);
    // The damaged contents give no attempts; only the new one is read back.
    ASSERT_EQ(Store().Attempts().size(), 1u);
    EXPECT_EQ(Store().Attempts()[0].exerciseId, "member_and_spacing");
}

}  // namespace
}  // namespace quillane::app::view
