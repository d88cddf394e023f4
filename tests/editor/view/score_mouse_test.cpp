// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/view/score_mouse.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMap>
#include <QTest>

#include "document/coordinates.h"

namespace quillane::editor::view {
namespace {

class SilentPrompter : public core::IPrompter {
public:
    Answer Show(const QString& text, Icon, Buttons, const QString&) override {
        shown << text;
        return Answer::Ok;
    }
    void Beep() override { ++beeps; }
    QStringList shown;
    int beeps = 0;
};

class RecordingStatusBar : public IStatusBar {
public:
    void SetPanel(const QString& panel, const QString& text) override { panels[panel] = text; }
    QMap<QString, QString> panels;
};

void EnsureApp() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "score_mouse_test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // lives until exit, like the program's own
    }
}

// The main canvas of a two-measure 4/4 score in C major, driven with real mouse events.
class ScoreMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        score.Exercise.MeasureCount = 2;
        score.Exercise.BeatsPerMeasure = 4;
        score.Exercise.BeatUnit = 4;
        ScoreViewSettings settings;
        settings.appFolder = QStringLiteral(QUILLANE_APP_DATA_DIR);
        view = std::make_unique<ScoreView>(score, commands, nullptr, settings);
        view->resize(700, 300);
        ASSERT_TRUE(view->DrawStaves());
        editor = std::make_unique<NoteEditor>(score, state, dirty, prompter, commands, &status);
        mouse = std::make_unique<ScoreMouse>(*view, *editor, prompter);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        state.Mode = EditMode::Input;
        state.CurrentGlyph = QStringLiteral("q");
    }

    static QPoint OnStep(int slot, int raw) {
        const float y = raw > 16 ? document::TrebleStaffY(raw - 9) : document::BassStaffY(raw);
        return {static_cast<int>(document::NoteLeftOfSlot(slot) + 12), static_cast<int>(y)};
    }
    // A point on the head of a note (the head sits a little left of the element's centre).
    QPoint OnHead(int note) {
        const document::Element& n = *score.Notes.Find(note);
        return {static_cast<int>(n.Left + 10), static_cast<int>(n.CentreY())};
    }
    int NoteAt(int slot, int raw) {
        for (int i : score.Notes.Indices()) {
            const document::Element& n = *score.Notes.Find(i);
            if (document::TimeSlotOfX(n.CentreX()) == slot &&
                document::RawStepOfY(n.CentreY()) == raw) {
                return i;
            }
        }
        return 0;
    }
    void Click(QPoint at) {
        QWidget* canvas = view->Canvas(0);
        QTest::mousePress(canvas, Qt::LeftButton, {}, at);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at);
    }

    document::Score score;
    core::CommandStateTable commands;
    EditorState state;
    bool dirty = false;
    SilentPrompter prompter;
    RecordingStatusBar status;
    std::unique_ptr<ScoreView> view;
    std::unique_ptr<NoteEditor> editor;
    std::unique_ptr<ScoreMouse> mouse;
};

TEST_F(ScoreMouseTest, PlaceDragAndDeleteNotes) {
    // Input mode: a click writes a note on the line or space under the pointer.
    Click(OnStep(2, 21));
    const int upper = NoteAt(2, 21);
    ASSERT_NE(upper, 0);
    EXPECT_FLOAT_EQ(score.Notes.Find(upper)->Left, document::NoteLeftOfSlot(2));
    EXPECT_TRUE(dirty);
    EXPECT_FALSE(state.DragInProgress);
    EXPECT_FALSE(view->DragInProgress());

    // A second one step lower stands beside it, stem down.
    Click(OnStep(2, 20));
    const int lower = NoteAt(2, 20);
    ASSERT_NE(lower, 0);
    EXPECT_FLOAT_EQ(score.Notes.Find(lower)->Left, document::NoteLeftOfSlot(2) + 50.0F / 6);
    EXPECT_EQ(score.Notes.Find(lower)->Caption, QStringLiteral("Q"));

    // Edit mode: drag the upper note by its head to slot 5; the lower one returns.
    state.Mode = EditMode::Edit;
    QWidget* canvas = view->Canvas(0);
    // Hovering over its head brings it in front of the shifted note that overlaps it.
    QTest::mouseMove(canvas, OnHead(upper));
    QTest::mousePress(canvas, Qt::LeftButton, {}, OnHead(upper));
    EXPECT_TRUE(view->DragInProgress());
    QTest::mouseMove(canvas, OnStep(4, 23));
    QTest::mouseMove(canvas, OnStep(5, 24));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, OnStep(5, 24));
    EXPECT_EQ(NoteAt(5, 24), upper);
    EXPECT_FLOAT_EQ(score.Notes.Find(upper)->Left, document::NoteLeftOfSlot(5));
    EXPECT_FLOAT_EQ(score.Notes.Find(lower)->Left, document::NoteLeftOfSlot(2));
    EXPECT_EQ(state.SelectedSlot, 5);
    EXPECT_EQ(prompter.beeps, 0);

    // The dragged note stays selected; Delete removes it.
    EXPECT_EQ(score.Notes.Find(upper)->ForeColor, document::kColourSelected);
    editor->DeleteCommand();
    EXPECT_FALSE(score.Notes.Exists(upper));
    EXPECT_TRUE(score.Notes.Exists(lower));

    // A click outside the note area writes nothing.
    state.Mode = EditMode::Input;
    Click(QPoint(60, 100));
    EXPECT_EQ(score.Notes.Size(), 1);
}

TEST_F(ScoreMouseTest, StackedHeadsGiveTheEditableNoteFirstAndAClickOnNothingDeselects) {
    score.Keys.Rebuild(0);
    // A given A3 (raw step 9) in slot 3 and, exactly under its head, a tenor the student
    // moved onto the same pitch; and an earlier selected note elsewhere.
    Click(OnStep(3, 9));
    const int given = NoteAt(3, 9);
    ASSERT_NE(given, 0);
    Click(OnStep(6, 25));
    const int earlier = NoteAt(6, 25);
    ASSERT_NE(earlier, 0);
    document::Element* g = score.Notes.Find(given);
    g->Tag = QStringLiteral("L4");
    g->ForeColor = document::kColourBlack;
    const int tenor = score.Notes.Add();
    document::Element copy = *g;
    copy.Index = static_cast<int16_t>(tenor);
    copy.Tag = QStringLiteral("U4");
    *score.Notes.Find(tenor) = copy;
    ASSERT_EQ(score.Notes.Find(earlier)->ForeColor, document::kColourSelected);

    state.Mode = EditMode::Edit;
    QWidget* canvas = view->Canvas(0);
    const QPoint head = OnHead(given);
    // Hovering brings the first head under the pointer, the given one, to the front.
    QTest::mouseMove(canvas, head);
    const auto colour = [&](int i) { return score.Notes.Find(i)->ForeColor; };
    Click(head);
    EXPECT_EQ(colour(tenor), document::kColourSelected);
    EXPECT_EQ(colour(earlier), document::kColourBlack);
    EXPECT_EQ(status.panels.value(QStringLiteral("2")), QStringLiteral("A"));
    EXPECT_EQ(status.panels.value(QStringLiteral("3")), QStringLiteral("1/3"));
    EXPECT_FLOAT_EQ(score.Notes.Find(tenor)->Left, g->Left);  // drawn where it was
    EXPECT_FLOAT_EQ(score.Notes.Find(tenor)->Top, g->Top);

    // The second click at the same place takes the given note, which selects nothing.
    Click(head);
    EXPECT_EQ(colour(tenor), document::kColourBlack);
    EXPECT_EQ(colour(given), document::kColourBlack);
    EXPECT_TRUE(status.panels.value(QStringLiteral("2")).isEmpty());
    // And the third one the tenor again.
    Click(head);
    EXPECT_EQ(colour(tenor), document::kColourSelected);

    // A click on an empty place of the staff selects nothing and leaves nothing selected,
    // in either editing mode.
    for (EditMode mode : {EditMode::Edit, EditMode::Input}) {
        Click(OnHead(earlier));
        ASSERT_EQ(colour(earlier), document::kColourSelected);
        state.Mode = mode;
        // Below the bass staff, outside the note area: the canvas itself.
        Click(QPoint(static_cast<int>(document::NoteLeftOfSlot(4)) + 12, 240));
        EXPECT_EQ(colour(earlier), document::kColourBlack) << "mode " << static_cast<int>(mode);
        state.Mode = EditMode::Edit;
    }
    EXPECT_EQ(prompter.beeps, 0);
}

}  // namespace
}  // namespace quillane::editor::view
