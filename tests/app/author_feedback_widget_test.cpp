// SPDX-License-Identifier: GPL-3.0-or-later
// The author's feedback in the running program: a sharp written in a C-major exercise is
// named in the status bar at once, and Create Exercises states what the students will meet.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "correction/rule_chords.h"
#include "editor/view/exercise_dialog.h"
#include "editor/view/score_view.h"
#include "running_program.h"
#include "solver/author_feedback.h"

namespace quillane::app::view {
namespace {

using testing::RunningProgram;

// Fills the exercise dialog with a code and a name and presses OK; every other dialog (the
// save dialog among them) is cancelled.
void AnswerExerciseDialog(RunningProgram& p, const QString& code) {
    p.closer.answer = [code](QWidget* modal) {
        if (qobject_cast<editor::view::ExerciseDialog*>(modal) == nullptr) {
            return false;
        }
        modal->findChild<QLineEdit*>(QStringLiteral("txtStrID"))->setText(code);
        modal->findChild<QLineEdit*>(QStringLiteral("txtExName"))->setText(code);
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            if (button->text() == u"OK") {
                button->click();
            }
        }
        return true;
    };
}

TEST(AuthorFeedback, StatusBarNamesTheSharpAndStatesWhatCreateExercisesFinds) {
    RunningProgram p(true, "q01.hm");  // L1-01, C major, seven given bass notes
    ASSERT_TRUE(p.StartWithExercise());
    ScoreStatusBar* status = p.windows->Score()->StatusBar();
    const correction::RuleCatalogue rules(p.state.chords);
    p.Run("mnuFileView");

    // Opened for modification (the open dialog is cancelled: the notes on screen become the
    // author's own again), then made an exercise: the generator's count.
    p.Run("mnuFileModify");
    AnswerExerciseDialog(p, QStringLiteral("T-01"));
    p.Run("mnuFileExercises");
    const solver::ExerciseFeedback counted = solver::JudgeExercise(p.state.score, rules);
    ASSERT_EQ(counted.kind, solver::ExerciseFeedback::Kind::Answers);
    EXPECT_EQ(status->PanelText(QStringLiteral("Text")), counted.text);
    EXPECT_EQ(counted.text, QStringLiteral("正しい解答 38 通り"));  // as quillane-cli count says

    // The first bass note, selected with the mouse in the edit mode and raised.
    p.Run("mnuFileModify");
    p.Run("mnuSelectEdit");
    const int first = p.state.score.Notes.Indices().front();
    const document::Element& note = *p.state.score.Notes.Find(first);
    const QPoint at(static_cast<int>(note.CentreX()), static_cast<int>(note.CentreY()));
    QWidget* canvas = p.windows->Score()->ScorePanel()->Canvas(0);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    QTest::qWait(30);
    p.Run("mnuEditSharp");
    QTest::qWait(30);
    const QString named = solver::AccidentalInCText(1, p.state.score.Exercise.BeatsPerMeasure);
    EXPECT_EQ(status->PanelText(QStringLiteral("Text")), named);
    // Undone, the sign is gone and so is the text; redone, it is named again.
    p.Run("mnuEditUndo");
    EXPECT_EQ(status->PanelText(QStringLiteral("Text")), QString());
    p.Run("mnuEditRedo");
    EXPECT_EQ(status->PanelText(QStringLiteral("Text")), named);

    // Made an exercise with the sharp: the correction would refuse every answer.
    p.Run("mnuFileExercises");
    const QString refused = status->PanelText(QStringLiteral("Text"));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("ハ長調の課題の第1小節 第1拍に")))
        << refused.toStdString();
    EXPECT_EQ(refused, solver::JudgeExercise(p.state.score, rules).text);
}

}  // namespace
}  // namespace quillane::app::view
