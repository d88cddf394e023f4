// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/view/chord_member_controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QTest>

#include "../chord_test_fakes.h"

namespace quillane::editor::view {
namespace {

class ChordMemberControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(QApplication::instance(), nullptr);  // created by the test environment
        s_catalogue = new core::ChordCatalogue;
        ASSERT_TRUE(s_catalogue->Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Chord2.crd")));
    }
    static void TearDownTestSuite() { delete s_catalogue; }

    void SetUp() override {
        score.Exercise.BassExercise = -1;
        score.Exercise.ValidChordCount = 5;
        score.Keys.Rebuild(0);
        const int box = score.Chords.Add();
        score.Chords.Find(box)->Left = document::ChordBoxLeftOfSlot(1);
        score.Chords.Find(box)->Tag = QStringLiteral("U0004");
        host.score = &score;
        panel.resize(400, 260);
        canvas.setParent(&panel);
        canvas.setGeometry(0, 0, 173, 249);
    }

    // A left click delivered straight to the widget's event filters.
    static void Click(QWidget* w) {
        const QPointF at(3, 3);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }

    static core::ChordCatalogue* s_catalogue;
    document::Score score;
    core::CommandStateTable commands;
    testing::FakePrompter prompter;
    testing::FakeHost host;
    ChordBoxes boxes{score, *s_catalogue, commands, prompter, host};
    QWidget panel;
    QWidget canvas;
};
core::ChordCatalogue* ChordMemberControlsTest::s_catalogue = nullptr;

// Selecting a chord whose tones miss the given bass shows the names and the error, presses B
// and slides the window open step by step until the link reads "Close".
TEST_F(ChordMemberControlsTest, MisfitOpensTheWindowAndShowsTheError) {
    ChordMemberControls controls(boxes, &canvas, &panel);
    std::vector<int> lefts;
    std::vector<bool> slid;
    controls.SetViewportLeft = [&](int left) { lefts.push_back(left); };
    controls.WindowSlid = [&](bool open) { slid.push_back(open); };
    controls.SetLinkVisible(true);
    panel.show();

    boxes.SelectChordBox(1);  // no given note at all: 0 is no tone of V
    EXPECT_EQ(controls.DegreeName()->text(), QStringLiteral("V"));
    EXPECT_EQ(controls.LetterName()->text(), QStringLiteral("G"));
    EXPECT_TRUE(controls.ErrorLabel()->isVisibleTo(&panel));
    EXPECT_TRUE(controls.Button(4)->styleSheet().contains(QStringLiteral("#fffadc")));
    EXPECT_TRUE(controls.Sliding());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !controls.Sliding(); }, 5000));
    ASSERT_FALSE(lefts.empty());
    EXPECT_EQ(lefts.front(), 10);
    EXPECT_EQ(lefts.back(), 173);
    EXPECT_EQ(slid, std::vector<bool>{true});
    EXPECT_TRUE(boxes.Window().open);
    EXPECT_EQ(controls.Link()->text(), QStringLiteral("Close"));

    // A click on W rebuilds the window for the whole chord; a click on the link closes it.
    Click(controls.Button(0));
    EXPECT_EQ(boxes.Window().chosenButton, 0);
    Click(controls.Link());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controls.Sliding(); }, 5000));
    EXPECT_EQ(lefts.back(), 0);
    EXPECT_FALSE(boxes.Window().open);
    EXPECT_EQ(controls.Link()->text(), QStringLiteral("Open"));
}

TEST_F(ChordMemberControlsTest, HintPanelShowsAndCloses) {
    SimpleHintPanel hint(&panel);
    hint.Show(ChordBoxes::ChordHintText(), QStringLiteral("Chord"));
    EXPECT_EQ(hint.ShownKind(), QStringLiteral("Chord"));
    EXPECT_EQ(hint.text(), ChordBoxes::ChordHintText());
    hint.Close();
    EXPECT_TRUE(hint.ShownKind().isEmpty());
    EXPECT_FALSE(hint.isVisible());
}

TEST_F(ChordMemberControlsTest, ChordHintKeepsItsSuppressBoxAndClicksCloseOnlyUsablePanels) {
    panel.show();
    SimpleHintPanel hint(&panel);
    hint.resize(160, 240);
    std::vector<bool> closed;
    hint.ChordHintClosed = [&closed](bool ticked) { closed.push_back(ticked); };

    hint.Show(ChordBoxes::ChordHintText(), QStringLiteral("Chord"));
    ASSERT_TRUE(hint.SuppressBox()->isVisible());
    hint.SuppressBox()->setChecked(true);
    QTest::mouseClick(&hint, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(closed, std::vector<bool>{true});

    // The exercise's advice: no box, and closing reports nothing about the chord hint.
    hint.Show(QStringLiteral("advice"), QStringLiteral("Hint"));
    EXPECT_FALSE(hint.SuppressBox()->isVisible());
    QTest::mouseClick(&hint, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(closed.size(), 1u);

    // The file details take no clicks.
    hint.Show(QStringLiteral("details"), QStringLiteral("Details"));
    QTest::mouseClick(&hint, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_TRUE(hint.isVisible());
}

}  // namespace
}  // namespace quillane::editor::view
