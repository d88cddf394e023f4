// SPDX-License-Identifier: GPL-3.0-or-later
// The score panel's zoom in the running program: the View menu, the status bar, the score
// window's height, the flip, the saved file and the zoom kept across runs.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

#include "document/coordinates.h"
#include "editor/zoom.h"
#include "running_program.h"

namespace quillane::app::view::testing {
namespace {

using editor::view::ScoreView;

// Waits for the browser's layout animation to finish.
void SettleLayout(RunningProgram& p) {
    for (int i = 0; i < 200 && p.windows->BrowserPart()->Animating(); ++i) {
        QTest::qWait(10);
    }
}

// A click of a person on the main canvas at a point of the score, through whatever widget
// the panel has there.
void ClickScore(ScoreView& view, QPointF scorePoint) {
    const QPointF onPanel = view.Canvas(0)->mapTo(&view, view.ToScreen(scorePoint));
    QWidget* target = view.childAt(onPanel.toPoint());
    ASSERT_EQ(target, view.Canvas(0));
    const QPointF local = target->mapFrom(&view, onPanel);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    QTest::qWait(5);
}

TEST(ZoomInProgram, TheSavedFileAfterEditsAtAnyZoomIsTheFileOfTheSameEditsAtFullSize) {
    QByteArray original;
    QByteArray atFullSize;
    for (int zoom : {100, 175}) {
        RunningProgram p(false, "q05.hm");
        ASSERT_TRUE(p.StartWithExercise());
        if (original.isEmpty()) {
            QFile file(p.exercise);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            original = file.readAll();
        }
        ScoreView& view = *p.windows->Score()->ScorePanel();
        p.windows->Zoom()->SetZoom(zoom);
        ASSERT_EQ(view.ZoomPercent(), zoom);
        // Soprano notes over the first given notes in the input mode, then one dragged down
        // a step in the edit mode.
        p.Run("mnuSelectWrite");
        const int before = p.state.score.Notes.Size();
        for (int slot : {1, 2, 3}) {
            ClickScore(view, {document::NoteLeftOfSlot(slot) + 12.5, document::TrebleStaffY(12)});
        }
        ASSERT_EQ(p.state.score.Notes.Size(), before + 3) << zoom;
        p.Run("mnuSelectEdit");
        // The first save of an answer asks for its name.
        QTemporaryDir answers;
        const QString answer = answers.filePath(QStringLiteral("answer.hm"));
        p.closer.answer = [&answer](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                return false;
            }
            dialog->selectFile(answer);
            static_cast<QDialog*>(dialog)->accept();
            return true;
        };
        p.Run("mnuFileSave");
        QTest::qWait(100);
        QFile file(answer);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        EXPECT_NE(saved, original) << zoom;
        if (zoom == 100) {
            atFullSize = saved;
        } else {
            EXPECT_EQ(saved.toHex().toStdString(), atFullSize.toHex().toStdString());
        }
    }
}

TEST(ZoomInProgram, MenuCommandsTurnTheZoomAndTheScoreWindowFollowsThePanel) {
    RunningProgram p(false, "q05.hm");
    ASSERT_TRUE(p.StartWithExercise());
    ScoreView& view = *p.windows->Score()->ScorePanel();
    ScoreStatusBar& status = *p.windows->Score()->StatusBar();
    const TwipsRect score = p.windows->Layout().Score();
    const TwipsRect browser = p.windows->Layout().Browser();
    EXPECT_EQ(status.PanelText(QStringLiteral("Zoom")), QStringLiteral("100%"));

    struct Step {
        const char* command;
        int zoom;
    };
    for (const Step& step :
         {Step{"mnuViewZoomIn", 110}, Step{"mnuViewZoomIn", 125}, Step{"mnuViewZoomOut", 110},
          Step{"mnuViewZoomFull", 100}, Step{"mnuViewZoomOut", 90}}) {
        p.Run(step.command);
        EXPECT_EQ(view.ZoomPercent(), step.zoom) << step.command;
        EXPECT_EQ(status.PanelText(QStringLiteral("Zoom")), editor::ZoomText(step.zoom));
        // The score window grows by what the panel grows; the browser gives it up.
        const int grown = (view.PanelHeightAt(step.zoom) - view.PanelHeightAt(100)) * 15;
        EXPECT_EQ(p.windows->Layout().Score().height, score.height + grown) << step.zoom;
        EXPECT_EQ(p.windows->Layout().Browser().height, browser.height - grown) << step.zoom;
        EXPECT_EQ(p.windows->Score()->height(), (score.height + grown) / 15);
        EXPECT_EQ(view.Canvas(0)->height(), editor::ToScreen(249, step.zoom));
    }

    // Fitted: the score fills the panel's width (less than a score pixel short of it), and
    // the frame's height still holds it.
    p.Run("mnuViewZoomFit");
    const int fitted = view.ZoomPercent();
    EXPECT_GT(fitted, 100);
    EXPECT_LE(view.Canvas(0)->width(), view.width());
    EXPECT_GT(editor::ToScreen(view.CanvasWidth(), fitted + 1), view.width() - 1);
    EXPECT_TRUE(view.ScrollBar()->isHidden());
    EXPECT_GE(p.windows->Layout().Browser().height, 0);
    EXPECT_LE(p.windows->Score()->geometry().bottom(), p.windows->Frame()->ClientArea()->height());
    EXPECT_EQ(status.PanelText(QStringLiteral("Zoom")), editor::ZoomText(fitted));

    // The flip still swaps the two, the taller score window included, and back.
    p.Run("mnuViewZMRBrowserFlip");
    SettleLayout(p);
    ASSERT_TRUE(p.windows->Layout().BrowserOnTop());
    EXPECT_EQ(p.windows->Layout().Browser().top, 0);
    EXPECT_EQ(p.windows->Layout().Score().top, p.windows->Layout().Browser().height);
    p.Run("mnuViewZMRBrowserFlip");
    SettleLayout(p);
    ASSERT_FALSE(p.windows->Layout().BrowserOnTop());
    EXPECT_EQ(p.windows->Layout().Score().top, 0);

    // All-display covers the score window and keeps the zoom; leaving it restores the place.
    const TwipsRect fittedScore = p.windows->Layout().Score();
    const TwipsRect fittedBrowser = p.windows->Layout().Browser();
    p.Run("mnuViewZMRBrowserAll");
    SettleLayout(p);
    ASSERT_TRUE(p.windows->BrowserPart()->AllDisplayOn());
    p.Run("mnuViewZoomIn");
    p.Run("mnuViewZoomFull");
    EXPECT_EQ(view.ZoomPercent(), fitted);
    p.Run("mnuViewZMRBrowserAll");
    SettleLayout(p);
    EXPECT_FALSE(p.windows->BrowserPart()->AllDisplayOn());
    EXPECT_EQ(p.windows->Layout().Score(), fittedScore);
    EXPECT_EQ(p.windows->Layout().Browser(), fittedBrowser);

    // Back at 100 % the layout is the one the program started with.
    p.Run("mnuViewZoomFull");
    EXPECT_EQ(p.windows->Layout().Score(), score);
    EXPECT_EQ(p.windows->Layout().Browser(), browser);
}

// Zooming in, by the menu or the wheel, stops where the staves still fit the frame's height,
// so that nothing is cut off below it; zooming out is never held.
TEST(ZoomInProgram, ZoomingInStopsWhereTheStavesStillFitTheFrame) {
    RunningProgram p(false, "q05.hm");
    ASSERT_TRUE(p.StartWithExercise());
    ScoreView& view = *p.windows->Score()->ScorePanel();
    const int limit = p.windows->Zoom()->HeightLimit();
    ASSERT_GT(limit, 100);
    ASSERT_LT(limit, editor::kMaxZoomPercent) << "the frame must be too low for 400 %";
    for (int i = 0; i < 30; ++i) {
        p.Run("mnuViewZoomIn");
    }
    EXPECT_EQ(view.ZoomPercent(), limit);
    EXPECT_LE(p.windows->Score()->geometry().bottom(), p.windows->Frame()->ClientArea()->height());
    EXPECT_GT(editor::ToScreen(249, editor::ZoomInStep(limit)),
              editor::ToScreen(249, limit));  // the next step would have been larger

    p.Run("mnuViewZoomOut");
    EXPECT_LT(view.ZoomPercent(), limit);
    // The wheel stops at the same place.
    for (int i = 0; i < 30; ++i) {
        QWheelEvent wheel(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(&view, &wheel);
    }
    EXPECT_EQ(view.ZoomPercent(), limit);
    EXPECT_LE(p.windows->Score()->geometry().bottom(), p.windows->Frame()->ClientArea()->height());
}

TEST(ZoomInProgram, TheZoomIsKeptInTheViewSettingsFileForTheNextRun) {
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("Quillane.conf"));
    {
        RunningProgram p(false, "q05.hm");
        p.state.shell.ViewSettingsPath = path;
        ASSERT_TRUE(p.StartWithExercise());
        p.Run("mnuViewZoomIn");
        p.Run("mnuViewZoomIn");
        ASSERT_EQ(p.windows->Score()->ScorePanel()->ZoomPercent(), 125);
    }
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("view/zoomPercent").toInt(), 125);
    RunningProgram p(false, "q05.hm");
    p.state.shell.ViewSettingsPath = path;
    ASSERT_TRUE(p.StartWithExercise());
    ScoreView& view = *p.windows->Score()->ScorePanel();
    EXPECT_EQ(view.ZoomPercent(), 125);
    EXPECT_EQ(p.windows->Score()->StatusBar()->PanelText(QStringLiteral("Zoom")),
              QStringLiteral("125%"));
    // The score window was placed for the remembered zoom.
    EXPECT_GE(p.windows->Score()->height(), p.windows->Score()->NaturalHeight());
    EXPECT_EQ(view.Canvas(0)->height(), editor::ToScreen(249, 125));
}

}  // namespace
}  // namespace quillane::app::view::testing
