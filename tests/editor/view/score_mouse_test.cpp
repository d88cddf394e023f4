#include "editor/view/score_mouse.h"

#include <gtest/gtest.h>

#include <QApplication>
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
        editor = std::make_unique<NoteEditor>(score, state, dirty, prompter, commands);
        mouse = std::make_unique<ScoreMouse>(*view, *editor, prompter);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        state.Mode = 2;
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
    state.Mode = 1;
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
    state.Mode = 2;
    Click(QPoint(60, 100));
    EXPECT_EQ(score.Notes.Size(), 1);
}

}  // namespace
}  // namespace quillane::editor::view
