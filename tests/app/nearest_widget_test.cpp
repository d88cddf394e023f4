// SPDX-License-Identifier: GPL-3.0-or-later
// 修正案 and ヒント in the running program: on an exercise with nothing written yet, the
// suggestion (the correction window's button) fills the answer pane with every generated note
// coloured and the bar's count, the student's canvas untouched, and the hint (its menu
// command) names the first chord.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "running_program.h"
#include "solver/exercise.h"
#include "solver/nearest_answer.h"

namespace quillane::app::view {
namespace {

using testing::RunningProgram;

QStringList MainCanvas(const document::Score& score) {
    QStringList out;
    for (int i : score.Notes.Indices()) {
        const document::Element& e = *score.Notes.Find(i);
        if (e.Canvas() == document::kMainCanvas) {
            out << QStringLiteral("n%1 %2 %3 %4 %5")
                       .arg(i)
                       .arg(e.Left)
                       .arg(e.Top)
                       .arg(e.Tag)
                       .arg(e.ForeColor);
        }
    }
    for (int i : score.Chords.Indices()) {
        const document::Element& e = *score.Chords.Find(i);
        if (e.Canvas() == document::kMainCanvas) {
            out << QStringLiteral("c%1 %2 %3").arg(i).arg(e.Left).arg(e.Tag);
        }
    }
    return out;
}

TEST(NearestInTheProgram, AnEmptyAnswerGetsEveryNoteSuggestedAndTheFirstChordAsHint) {
    RunningProgram p(false, "q01.hm");
    ASSERT_TRUE(p.StartWithExercise());
    EXPECT_TRUE(p.state.commands.IsEnabled(QStringLiteral("mnuFileNearest")));
    EXPECT_TRUE(p.state.commands.IsEnabled(QStringLiteral("mnuFileNearestHint")));
    const solver::ExerciseResult ex = solver::ExerciseOfScore(p.state.score);
    ASSERT_TRUE(ex.ok);
    const int n = ex.exercise.N();
    const QStringList before = MainCanvas(p.state.score);
    const size_t boxes = p.prompter.boxes.size();  // the start-up's own

    // The correction window's button does what the menu command does.
    auto* button = p.windows->Frame()->findChild<QPushButton*>(QStringLiteral("cmdNearest"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("修正案"));
    emit button->clicked(false);  // the window is enabled only while a verdict shows
    QTest::qWait(30);
    EXPECT_EQ(p.prompter.boxes.size(), boxes) << "no message: a suggestion was found";
    auto* bar = p.windows->Frame()->findChild<QWidget*>(QStringLiteral("frameEditAnswer"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    auto* note = bar->findChild<QLabel*>(QStringLiteral("lblAnswerNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("%1 個の音を直すと正解になります").arg(3 * n));
    int pane = 0;
    int coloured = 0;
    for (int i : p.state.score.Notes.Indices()) {
        const document::Element& e = *p.state.score.Notes.Find(i);
        if (e.Canvas() == document::kAnswerCanvas) {
            ++pane;
            coloured += e.ForeColor == solver::kColourChangedNote;
        }
    }
    EXPECT_EQ(pane, 4 * n);
    EXPECT_EQ(coloured, 3 * n) << "every generated note, not the given one";
    EXPECT_EQ(MainCanvas(p.state.score), before);

    p.Run("mnuFileNearestHint");
    ASSERT_EQ(p.prompter.boxes.size(), boxes + 1);
    const QString hint = p.prompter.boxes.back().text;
    const QStringList lines = hint.split(u'\n');
    ASSERT_EQ(lines.size(), 5) << hint.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("第1小節 第1拍"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("和音：")));
    for (int k = 2; k < 5; ++k) {
        EXPECT_TRUE(lines[k].contains(QStringLiteral("：（なし） → "))) << lines[k].toStdString();
    }
    EXPECT_EQ(MainCanvas(p.state.score), before);
}

}  // namespace
}  // namespace quillane::app::view
