// SPDX-License-Identifier: GPL-3.0-or-later
// The correction window's list of every fault in the running program, offscreen: its lines in
// score order; a click paints that fault's notes and chord boxes red and every other fault's
// light red (read back from the score's element colours) and brings its place into view; a
// long list scrolls with the window; the list is emptied when the window closes and filled
// anew by the next correction, and a correct answer lists nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <set>

#include "document/coordinates.h"
#include "document/note_pitch.h"
#include "editor/fault_marks.h"
#include "editor/staff_layout.h"
#include "editor/view/score_view.h"
#include "../event_wait.h"
#include "running_program.h"

namespace quillane::app::view {
namespace {

using quillane::testing::WaitFor;

// A painted element as the student sees it: a note by its time slot and pitch, a chord box by
// its time slot (pitch 0).
struct Mark {
    int slot = 0;
    int pitch = 0;
    auto operator<=>(const Mark&) const = default;
};
using Marks = std::set<Mark>;

std::ostream& operator<<(std::ostream& os, const Mark& m) {
    return os << (m.pitch == 0 ? "box " : "note ") << m.slot << (m.pitch == 0 ? "" : "/")
              << (m.pitch == 0 ? std::string() : std::to_string(m.pitch));
}

class FaultList : public ::testing::Test,
                  protected testing::SilentDevice,
                  protected testing::ProgramRig {
protected:
    FaultList() : ProgramRig(device) {}
    void SetUp() override {
        ASSERT_TRUE(Start());
        prompter.boxes.clear();
    }
    void Open(const char* file) {
        const QString path = QStringLiteral(QUILLANE_TEST_DATA_DIR "/cli/") + file;
        state.session.LoadHarmonyFile(path);
        ASSERT_EQ(state.document.CurrentFilePath, path);
    }
    void Correct() {
        windows->Frame()->Action("mnuFileCorrect")->trigger();
        ASSERT_TRUE(WaitFor([&] { return !windows->Panels()->Sliding(); }));
    }
    correction::view::CorrectionWindow* Panel() const { return windows->Correction()->Window(); }
    QListWidget* List() const { return Panel()->lstFaults(); }
    QStringList Lines() const {
        QStringList lines;
        for (int row = 0; row < List()->count(); ++row) {
            lines << List()->item(row)->text();
        }
        return lines;
    }
    // Clicks a line of the list as the student does, after scrolling the window to it.
    void Click(int row) {
        QListWidgetItem* item = List()->item(row);
        ASSERT_NE(item, nullptr);
        const QRect rect = List()->visualItemRect(item);
        Panel()->ResultScroller()->ensureVisible(List()->x() + rect.center().x(),
                                                 List()->y() + rect.center().y(), 0, rect.height());
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // The notes painted in `colour` (fore colour) and the chord boxes (back colour).
    Marks Painted(int32_t colour) const {
        Marks marks;
        for (int i : state.score.Notes.Indices()) {
            const document::Element& e = *state.score.Notes.Find(i);
            if (e.ForeColor == colour) {
                marks.insert(
                    {document::TimeSlotOfX(e.CentreX()), document::PitchOfNote(state.score, i)});
            }
        }
        for (int i : state.score.Chords.Indices()) {
            const document::Element& e = *state.score.Chords.Find(i);
            if (e.BackColor == colour) {
                marks.insert({document::TimeSlotOfX(e.CentreX()), 0});
            }
        }
        return marks;
    }
    // Whether time slot `slot`'s column lies in the visible part of the score.
    bool SlotVisible(int slot) const {
        editor::view::ScoreView* view = windows->Score()->ScorePanel();
        const int left = -editor::CanvasLeftOfScroll(view->ScrollValue(), view->ViewportWidth(),
                                                     view->CanvasWidth());
        const int x = 50 * slot + 70;
        return x >= left && x + 20 <= left + view->ViewportWidth();
    }
};

constexpr int C3 = 48, D3 = 50, G3 = 55, D4 = 62, G4 = 67, A4 = 69, C5 = 72, E5 = 76;

TEST_F(FaultList, ListsEveryFaultInScoreOrderAndPaintsTheClickedOneRedTheOthersLightRed) {
    // I - II - I six-four - I in 2/4, one chord a beat (written by the command line's tests):
    // C3 C4 E4 G4, D3 F3 D4 A4, G3 C4 G4 E5, C3 E4 G4 C5.
    struct Line {
        const char* text;
        Marks red;
    };
    const std::vector<Line> expected = {
        {"第1小節 第2拍：ソプラノとバス — 連続5度", {{1, C3}, {1, G4}, {2, D3}, {2, A4}}},
        {"第2小節 第1拍：アルトとバス — 連続8度", {{2, D3}, {2, D4}, {3, G3}, {3, G4}}},
        {"第2小節 第2拍 — Iの第2転回形の次は、VまたはV7（基本形）に進みます。", {{3, 0}, {4, 0}}},
        {"第2小節 第2拍：ソプラノとバス — 外声の並達8度", {{3, G3}, {3, E5}, {4, C3}, {4, C5}}},
    };
    Open("progression_beats_warnings.hm");
    Correct();
    ASSERT_TRUE(List()->isVisible());
    QStringList texts;
    for (const Line& line : expected) {
        texts << QString::fromUtf8(line.text);
    }
    EXPECT_EQ(Lines(), texts);

    // Before a click the verdict's own painting shows (the progression's chord boxes), nothing
    // in light red.
    EXPECT_EQ(Painted(document::kColourMarked), expected[2].red);
    EXPECT_TRUE(Painted(editor::kColourAlsoMarked).empty());

    for (size_t row = 0; row < expected.size(); ++row) {
        SCOPED_TRACE(expected[row].text);
        Click(static_cast<int>(row));
        EXPECT_EQ(List()->currentRow(), static_cast<int>(row));
        Marks others;
        for (size_t other = 0; other < expected.size(); ++other) {
            if (other != row) {
                others.insert(expected[other].red.begin(), expected[other].red.end());
            }
        }
        for (const Mark& m : expected[row].red) {
            others.erase(m);
        }
        EXPECT_EQ(Painted(document::kColourMarked), expected[row].red);
        EXPECT_EQ(Painted(editor::kColourAlsoMarked), others);
    }
    EXPECT_TRUE(prompter.boxes.empty());
}

// Four measures of parallel fifths and octaves: more lines than the window shows at once.
// Every line is whole in the list, the window scrolls to the last, and a click on it scrolls
// the score to its place. Closing the window empties the list; the next correction fills it
// again; a correct answer lists nothing.
TEST_F(FaultList, ALongListScrollsWithTheWindowAndIsEmptiedWhenTheWindowCloses) {
    Open("parallel_everywhere.hm");
    Correct();
    const QStringList lines = Lines();
    ASSERT_GE(lines.size(), 30);
    QListWidget* list = List();
    // The list is as tall as its lines: none is cut or hidden behind a scroll bar of its own.
    for (int row = 0; row < list->count(); ++row) {
        const QRect rect = list->visualItemRect(list->item(row));
        EXPECT_TRUE(list->viewport()->rect().contains(rect)) << row;
    }
    // The window scrolls far enough to show the list's last line.
    QScrollArea* scroller = Panel()->ResultScroller();
    EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(scroller->verticalScrollBar()->maximum() + scroller->viewport()->height(),
              list->geometry().bottom());
    // Beside the window's scroll bar the list and the labels above it are whole.
    ASSERT_TRUE(scroller->verticalScrollBar()->isVisible());
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             list, Panel()->lblCorMSG1(), Panel()->lblCorMSG2(), Panel()->lblCorWhere()}) {
        EXPECT_LT(w->geometry().right(), scroller->viewport()->width())
            << w->objectName().toStdString();
    }

    const int last = list->count() - 1;
    const correction::Fault fault = windows->Correction()->Faults().at(static_cast<size_t>(last));
    ASSERT_FALSE(SlotVisible(fault.slot));
    Click(last);
    EXPECT_TRUE(SlotVisible(fault.slot));
    EXPECT_FALSE(Painted(document::kColourMarked).empty());

    // "x" closes the window and empties the list.
    QTest::mouseClick(Panel()->cmdClose(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return state.layout.SidePanel == SidePanelKind::None; }));
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(windows->Correction()->Faults().empty());

    // The next correction lists the faults again, from the first.
    Correct();
    EXPECT_EQ(Lines(), lines);
    // Correct again closes the window and empties the list.
    windows->Frame()->Action("mnuFileCorrect")->trigger();
    ASSERT_TRUE(WaitFor([&] { return state.layout.SidePanel == SidePanelKind::None; }));
    EXPECT_EQ(list->count(), 0);

    Open("correct.hm");
    Correct();
    EXPECT_EQ(Panel()->lblCorMSG1()->text(), state.messages.Text(39));
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(list->isVisible());
}

}  // namespace
}  // namespace quillane::app::view
