// SPDX-License-Identifier: GPL-3.0-or-later
// The correction window and the play mode in the running program, offscreen: Correct on a
// wrong answer slides the window in with the verdict and paints the faults red; Correct again
// closes it; Play sounds the answer through the recording back end; opening another score
// takes away the answer bar, the answer pane and the generator panel's count.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSlider>
#include <QTemporaryDir>

#include "app/shell.h"
#include "app/startup.h"
#include "app/view/shell_windows.h"
#include "solver/view/answer_generator_panel.h"
#include "editor/view/score_view.h"
#include "fakes.h"
#include "playback/recording_midi_output.h"
#include "render/score_glyphs.h"
#include "running_program.h"

namespace quillane::app::view {
namespace {

// Lets timers and animations run until done() or the time is up.
bool RunUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
}

// The device the program sounds into, recorded; a base, so that it exists before the rig.
struct RecordingDevice {
    playback::RecordingMidiOutput device;
};

class RunningProgram : public ::testing::Test,
                       protected RecordingDevice,
                       protected testing::ProgramRig {
protected:
    RunningProgram() : ProgramRig(device) {}
    void SetUp() override {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(midi.MidiIsOpen());
        prompter.boxes.clear();
    }
    void Open(const char* file) {
        const QString path = QStringLiteral(QUILLANE_TEST_DATA_DIR "/cli/") + file;
        state.session.LoadHarmonyFile(path);
        ASSERT_EQ(state.document.CurrentFilePath, path);
    }
    std::vector<int> RedNotes() const {
        std::vector<int> red;
        for (int i : state.score.Notes.Indices()) {
            if (i > 0 && state.score.Notes.Find(i)->ForeColor == 0x0000FF) {
                red.push_back(i);
            }
        }
        return red;
    }
};

TEST_F(RunningProgram, CorrectOnAWrongAnswerShowsTheVerdictBesideTheScoreAndPaintsTheFaults) {
    Open("parallel_fifths_in_practice.hm");
    const int fullWidth = windows->Score()->width();
    windows->Frame()->Action("mnuFileCorrect")->trigger();

    CorrectionFeature* correction = windows->Correction();
    correction::view::CorrectionWindow* panel = correction->Window();
    ASSERT_TRUE(RunUntil([&] { return !windows->Panels()->Sliding(); }));
    EXPECT_EQ(state.layout.SidePanel, SidePanelKind::Correction);
    EXPECT_TRUE(panel->isVisible());
    // Docked: right of the narrowed score window, 2910 twips wide, 200 twips from the edge.
    EXPECT_EQ(panel->x(), windows->Score()->width());
    EXPECT_EQ(panel->width(), 2910 / 15);
    EXPECT_EQ(windows->Score()->width(), fullWidth + 200 / 15 - (2910 + 200) / 15);
    // Consecutive fifths between soprano and bass: the warning headline, its line, the place.
    EXPECT_EQ(panel->lblCorMSG1()->text(), state.messages.Text(25));
    ASSERT_EQ(panel->lstCorrection()->count(), 1);
    EXPECT_EQ(panel->lstCorrection()->item(0)->text(), state.messages.Text(35));
    EXPECT_EQ(panel->lblCorWhere()->text().remove(u'\n'),
              QStringLiteral("第1小節 第1拍：ソプラノとバス"));
    EXPECT_EQ(RedNotes().size(), 4u);
    EXPECT_EQ(prompter.beeps, 1);

    // The red notes show on the canvas.
    editor::view::ScoreView* view = windows->Score()->ScorePanel();
    const QImage image = view->Canvas(0)->grab().toImage();
    int redPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            redPixels += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(redPixels, 40);

    // Correct again: the window slides out, the marks are cleared.
    windows->Frame()->Action("mnuFileCorrect")->trigger();
    ASSERT_TRUE(RunUntil([&] { return state.layout.SidePanel == SidePanelKind::None; }));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(correction->Flow().Tag(), CorrectionTag::Generator);
    EXPECT_EQ(windows->Score()->width(), fullWidth);
    EXPECT_TRUE(RedNotes().empty());
}

TEST_F(RunningProgram, FaultlessAnswerIsCongratulatedWithSoundingNotes) {
    Open("correct.hm");
    windows->Frame()->Action("mnuFileCorrect")->trigger();
    correction::view::CorrectionWindow* panel = windows->Correction()->Window();
    EXPECT_EQ(panel->lblCorMSG1()->text(), state.messages.Text(39));
    EXPECT_EQ(panel->lblCorMSG1()->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(windows->Correction()->Flow().Tag(), CorrectionTag::Congratulation);
    EXPECT_EQ(prompter.beeps, 0);
    ASSERT_TRUE(windows->Correction()->CongratulationTimer().isActive());
    // One measure of 4/4: 4 x 4 + 1 notes, one every 100 ms; the explanation empties at the
    // end.
    ASSERT_TRUE(
        RunUntil([&] { return !windows->Correction()->CongratulationTimer().isActive(); }, 12000));
    int sounded = 0;
    for (const auto& e : device.Events()) {
        sounded += e.Velocity() == 60 ? 1 : 0;
    }
    EXPECT_EQ(sounded, 17);
    EXPECT_TRUE(panel->lblCorMSG2()->text().isEmpty());
    EXPECT_EQ(windows->Correction()->Flow().Tag(), CorrectionTag::None);
}

TEST_F(RunningProgram, TheDuckWalksOnLongAnswersAndAClickEndsTheCongratulation) {
    Open("correct_six_measures.hm");
    windows->Frame()->Action("mnuFileCorrect")->trigger();
    CorrectionFeature* correction = windows->Correction();
    ASSERT_TRUE(correction->CongratulationTimer().isActive());
    ASSERT_TRUE(correction->DuckTimer().isActive());
    QLabel* duck = correction->Duck();
    ASSERT_TRUE(RunUntil([&] { return !windows->Panels()->Sliding(); }));
    const int x0 = duck->x();
    ASSERT_TRUE(RunUntil([&] { return duck->x() <= x0 - 10; }));
    EXPECT_TRUE(duck->isVisible());
    // While the duck walks the notes light up green and are not counted.
    EXPECT_EQ(correction->Flow().Tag(), CorrectionTag::Congratulation);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), duck->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(duck, &press);
    EXPECT_EQ(correction->Flow().Tag(), CorrectionTag::None);
    ASSERT_TRUE(RunUntil([&] { return !correction->CongratulationTimer().isActive(); }, 1000));
    EXPECT_FALSE(correction->DuckTimer().isActive());
    EXPECT_FALSE(duck->isVisible());
    // The last note sounded has been released.
    ASSERT_FALSE(device.Events().empty());
    EXPECT_EQ(device.Events().back().Velocity(), 0);
}

TEST_F(RunningProgram, PlaySoundsTheAnswerChordByChord) {
    Open("correct.hm");
    windows->Frame()->Action("mnuSelectPiano")->trigger();
    ASSERT_EQ(state.editor.Mode, editor::EditMode::Play);
    device.Clear();
    windows->Frame()->Action("mnuPlayPlay")->trigger();
    ASSERT_TRUE(windows->Playback()->PlayTimer().isActive());
    EXPECT_EQ(windows->Playback()->PlayTimer().interval(), 71);  // 120 in 4/4
    // The tempo slider never reaches 0 and holds every metre's default up to 360 (2/1).
    EXPECT_GE(windows->Score()->TempoSlider()->minimum(), 1);
    EXPECT_GE(windows->Score()->TempoSlider()->maximum(), 360);
    // The first chord sounds at the eighth tick, four notes, lowest first.
    ASSERT_TRUE(RunUntil([&] {
        int attacks = 0;
        for (const auto& e : device.Events()) {
            attacks += e.Velocity() > 0 ? 1 : 0;
        }
        return attacks >= 4;
    }));
    std::vector<int> velocities;
    for (const auto& e : device.Events()) {
        if (e.Velocity() > 0) {
            velocities.push_back(e.Velocity());
        }
    }
    EXPECT_EQ(velocities, (std::vector<int>{92, 87, 87, 107}));
    windows->Frame()->Action("mnuPlayStop")->trigger();
    EXPECT_FALSE(windows->Playback()->PlayTimer().isActive());
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(RunningProgram, AnotherScoreTakesAwayTheAnswersOfTheLastOne) {
    const QString data = QStringLiteral(QUILLANE_APP_DATA_DIR "/");
    state.session.LoadHarmonyFile(data + "st02.hm");
    ASSERT_EQ(state.document.CurrentFilePath, data + "st02.hm");
    const int scoreHeight = windows->Score()->height();
    editor::view::ScoreView* view = windows->Score()->ScorePanel();
    auto answerNotes = [&] {
        int n = 0;
        for (int i : state.score.Notes.Indices()) {
            n += state.score.Notes.Find(i)->Canvas() == document::kAnswerCanvas ? 1 : 0;
        }
        return n;
    };
    // The generator panel shows a count, the answer pane an example answer.
    ASSERT_TRUE(dispatcher.Run(QStringLiteral("mnuFileRobotCreate")));
    auto* indicator = windows->Frame()->findChild<QLabel*>(QStringLiteral("lblIndicator"));
    ASSERT_NE(indicator, nullptr);
    // The progress texts show whole, however long their numbers.
    auto* panel =
        windows->Frame()->findChild<solver::view::AnswerGeneratorPanel*>(QStringLiteral("picCreate"));
    ASSERT_NE(panel, nullptr);
    for (const QString& text : {QStringLiteral("ファイルを保存しています。 100% 終了"),
                                QStringLiteral("データを構築しています。 33.3333333333333 %終了"),
                                QStringLiteral("データを検証しています。 100% 終了")}) {
        panel->SetProgressText(text);
        EXPECT_EQ(panel->lblProgress()->text(), text);
        EXPECT_LE(QFontMetrics(panel->lblProgress()->font()).horizontalAdvance(text),
                  panel->lblProgress()->contentsRect().width())
            << text.toStdString();
        EXPECT_LE(panel->lblProgress()->geometry().right(), panel->width());
    }
    indicator->setText(QStringLiteral("正しい解答 280 通り"));
    ASSERT_TRUE(dispatcher.Run(QStringLiteral("mnuFileRobotExample")));
    auto* bar = windows->Frame()->findChild<QWidget*>(QStringLiteral("frameEditAnswer"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(view->Canvas(1)->isVisibleTo(windows->Score()));
    EXPECT_GT(answerNotes(), 0);
    EXPECT_GT(windows->Score()->height(), scoreHeight);
    EXPECT_TRUE(prompter.boxes.empty());

    // Another exercise: no bar, no pane, no count, the score window as it was.
    state.session.LoadHarmonyFile(data + "st04.hm");
    ASSERT_EQ(state.document.CurrentFilePath, data + "st04.hm");
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(view->Canvas(1)->isVisibleTo(windows->Score()));
    EXPECT_EQ(answerNotes(), 0);
    EXPECT_EQ(windows->Score()->height(), scoreHeight);
    EXPECT_TRUE(indicator->text().isEmpty());
    EXPECT_EQ(state.editor.ActiveCanvas, 0);

    // Making the score an exercise anew voids the count too.
    indicator->setText(QStringLiteral("正しい解答 280 通り"));
    state.session.AnnounceExerciseChanged();
    EXPECT_TRUE(indicator->text().isEmpty());
}

}  // namespace
}  // namespace quillane::app::view
