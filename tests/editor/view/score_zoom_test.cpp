// SPDX-License-Identifier: GPL-3.0-or-later
// The score panel at every zoom: the pictures it paints and the elements its points hit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <tuple>

#include "../../text_prompter.h"
#include "document/coordinates.h"
#include "editor/view/score_mouse.h"
#include "editor/view/score_view.h"
#include "editor/zoom.h"
#include "score/harmony_load.h"

namespace quillane::editor::view {
namespace {

// Returns the running QApplication if there is one, or else makes one on first call and keeps it
// for the rest of the process. The argc and argv it is given are static because QApplication keeps
// references to them for its whole lifetime.
QApplication& ZoomApp() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *existing;
    }
    static int argc = 1;
    static char name[] = "editor_view_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

const QString kGoldenDir = QStringLiteral(QUILLANE_TEST_DATA_DIR "/view");

// The score view over a library exercise, loaded as the program loads it.
class ZoomFixture {
public:
    // Loads a library exercise and builds a view `width` pixels wide over it. `ok` is false if the
    // load or DrawStaves fails, and in that case `view` may still be null.
    explicit ZoomFixture(const char* exercise, int width = 1200) {
        ZoomApp();
        score::LoadContext context;
        context.chordDefinitionCount = 1000;
        auto loaded = score::LoadHarmonyScore(
            QStringLiteral(QUILLANE_APP_DATA_DIR "/contents/ex/") + QString::fromLatin1(exercise),
            context);
        ok = loaded.has_value();
        if (!ok) {
            return;
        }
        ScoreViewSettings settings;
        settings.appFolder = QStringLiteral(QUILLANE_APP_DATA_DIR);
        // The view is handed the fixture's own score member, which is still empty at this point.
        view = std::make_unique<ScoreView>(score, commands, nullptr, settings);
        view->resize(width, 600);
        // Header and Exercise are copied in before DrawStaves so the staves are drawn for this
        // exercise. The whole loaded score replaces the member only after that, and Refresh then
        // repaints with it.
        score.Header = loaded->Header;
        score.Exercise = loaded->Exercise;
        ok = view->DrawStaves();
        score = std::move(*loaded);
        view->Refresh();
    }

    // The image is filled with magenta before rendering, so any pixel the canvas leaves unpainted
    // shows up as a difference against the golden picture.
    QImage Render(int canvas) const {
        ScoreCanvas* c = view->Canvas(canvas);
        QImage image(c->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        c->render(&image);
        return image;
    }

    bool ok = false;
    document::Score score;
    core::CommandStateTable commands;
    std::unique_ptr<ScoreView> view;
};

// Compares a rendering with its golden picture; QUILLANE_WRITE_GOLDEN=1 writes the picture
// instead (only ever from a build whose rendering has been checked by eye).
void ExpectGolden(const QImage& image, const QString& name) {
    // Golden pictures live under the test-data view folder, named by the caller, for example
    // q05_main.png.
    const QString path = kGoldenDir + QLatin1Char('/') + name;
    if (qEnvironmentVariableIsSet("QUILLANE_WRITE_GOLDEN")) {
        QDir().mkpath(kGoldenDir);
        ASSERT_TRUE(image.save(path));
        return;
    }
    QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << path.toStdString();
    // The golden picture is converted to the same RGB32 format Render produces before the sizes
    // and pixels are compared.
    golden = golden.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(golden.size(), image.size()) << name.toStdString();
    // No tolerance is allowed: a single pixel that differs fails the comparison, and the message
    // reports how many pixels differ.
    int differing = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            differing += golden.pixel(x, y) != image.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << name.toStdString();
}

// Library exercises with notes, chord boxes, accidentals and a figured bass.
class GoldenAtFullSize : public ::testing::TestWithParam<const char*> {};

// Canvas 0 (the main staves) and canvas 2 (the chord members) are both compared. The stem drops
// everything from the first dot, so "q05.hm" gives q05_main.png and q05_members.png.
TEST_P(GoldenAtFullSize, CanvasesArePixelForPixelTheGoldenPictures) {
    ZoomFixture f(GetParam());
    ASSERT_TRUE(f.ok);
    const QString stem = QString::fromLatin1(GetParam()).section(QLatin1Char('.'), 0, 0);
    ExpectGolden(f.Render(0), stem + QStringLiteral("_main.png"));
    ExpectGolden(f.Render(2), stem + QStringLiteral("_members.png"));
}

INSTANTIATE_TEST_SUITE_P(Library, GoldenAtFullSize,
                         ::testing::Values("q05.hm", "q01.hm", "q10.hm"));

// The rows of a column that are dark, each run of dark rows counted once (its first row).
std::vector<int> DarkRunStarts(const QImage& image, int x, int top, int bottom) {
    // A pixel counts as dark when its grey value is below 128. For example, dark rows 50, 51 and
    // 60 with row 52 light give {50, 60}, because row 51 continues the run that starts at 50.
    std::vector<int> starts;
    bool inRun = false;
    for (int y = top; y <= bottom; ++y) {
        const bool dark = qGray(image.pixel(x, y)) < 128;
        if (dark && !inRun) {
            starts.push_back(y);
        }
        inRun = dark;
    }
    return starts;
}

TEST(ZoomedRendering, StaffLinesStandTwiceAsFarApartAt200) {
    ZoomFixture f("q05.hm");
    ASSERT_TRUE(f.ok);
    // A column between two notes of the second measure, through both staves.
    const int x = 260;
    const std::vector<int> full = DarkRunStarts(f.Render(0), x, 40, 215);
    ASSERT_EQ(full.size(), 10u);  // five lines a staff
    // At 200 % the same column lies at 2 * x and the searched rows double too. The canvas height
    // doubles, and the gap between each pair of neighbouring lines must be exactly twice its
    // full-size gap.
    f.view->SetZoomPercent(200);
    const QImage zoomed = f.Render(0);
    ASSERT_EQ(zoomed.height(), 2 * 249);
    const std::vector<int> doubled = DarkRunStarts(zoomed, 2 * x, 80, 430);
    ASSERT_EQ(doubled.size(), 10u);
    for (size_t i = 1; i < full.size(); ++i) {
        EXPECT_EQ(doubled[i] - doubled[i - 1], 2 * (full[i] - full[i - 1])) << i;
    }
    // The lines thicken with the zoom: two screen pixels each.
    for (int y : doubled) {
        // Each line is dark at its first row and at the next row, and light two rows down.
        // Together these checks mean every line is exactly two pixels thick.
        EXPECT_LT(qGray(zoomed.pixel(2 * x, y + 1)), 128) << y;
        EXPECT_GE(qGray(zoomed.pixel(2 * x, y + 2)), 128) << y;
    }
    // Glyphs are drawn at the zoomed size: the treble clef's ink spans twice the rows.
    const auto inkRows = [](const QImage& image, QRect area) {
        int first = -1;
        int last = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int cx = area.left(); cx <= area.right(); ++cx) {
                if (qGray(image.pixel(cx, y)) < 128) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        return last - first;
    };
    // The 200 % area is the 100 % area with every coordinate doubled. The tolerance of 3 rows
    // allows for rounding at the glyph edges.
    const int clef = inkRows(f.Render(0), QRect(2 * 36, 2 * 40, 2 * 14, 2 * 100));
    f.view->SetZoomPercent(100);
    const int clefFull = inkRows(f.Render(0), QRect(36, 40, 14, 100));
    EXPECT_NEAR(clef, 2 * clefFull, 3);
    // Back at 100 % the picture is today's again.
    ExpectGolden(f.Render(0), QStringLiteral("q05_main.png"));
}

// A press on the panel at the screen point of a score point, through whatever widget is
// there, as a person's click arrives.
struct Pressed {
    ScoreCanvas* canvas = nullptr;
    CanvasMouse mouse;
};
// Converts the score point to canvas coordinates at the current zoom, then to panel coordinates,
// and asks the panel which child widget lies there. If that child is not a ScoreCanvas, the result
// has a null canvas and a default mouse. Otherwise a press and a release are sent to it, and the
// first mousePressed emission supplies the mouse.
Pressed PressAt(ScoreView& view, int canvasIndex, QPointF scorePoint) {
    QSignalSpy spy(&view, &ScoreView::mousePressed);
    QWidget* canvas = view.Canvas(canvasIndex);
    const QPointF onPanel = canvas->mapTo(&view, view.ToScreen(scorePoint));
    auto* target = qobject_cast<ScoreCanvas*>(view.childAt(onPanel.toPoint()));
    Pressed pressed;
    pressed.canvas = target;
    if (target == nullptr) {
        return pressed;
    }
    const QPointF local = target->mapFrom(&view, onPanel);
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    if (!spy.isEmpty()) {
        pressed.mouse = spy.at(0).at(0).value<CanvasMouse>();
    }
    return pressed;
}

// The panel is only 700 pixels wide, so at higher zooms some points fall outside the viewport and
// the scroll cases matter.
TEST(ZoomedHits, EveryZoomHitsWhatTheFullSizeHitsAtTheMappedPoint) {
    ZoomFixture f("q05.hm", 700);
    ASSERT_TRUE(f.ok);
    f.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.view.get()));
    f.view->SetPlayBarVisible(0, true);
    f.view->SetPlayBarX(0, 400);
    // A note head, a chord box, a note's edge, empty staff, the play-bar handle, below the
    // system; every note and box of the first measures.
    std::vector<QPointF> points = {{140.5, 174.2}, {125, 233}, {150.9, 171}, {300, 86},
                                   {400, 16},      {90, 240},  {111, 226.5}};
    // Every note on canvas 0 whose left edge is below 300 adds a point 10 pixels into it, at its
    // vertical centre.
    for (int i : f.score.Notes.Indices()) {
        const document::Element& n = *f.score.Notes.Find(i);
        if (n.Canvas() == 0 && n.Left < 300) {
            points.emplace_back(n.Left + 10, n.CentreY());
        }
    }
    struct Case {
        int zoom;
        int scroll;
    };
    const Case cases[] = {{50, 0},  {75, 0},  {100, 0},   {150, 0}, {175, 0},
                          {200, 0}, {250, 0}, {250, 100}, {400, 0}, {400, 37}};
    for (const Case& c : cases) {
        f.view->SetZoomPercent(c.zoom);
        f.view->SetScrollValue(c.scroll);
        for (const QPointF& point : points) {
            // Points whose x plus CanvasLeft falls outside the viewport width are skipped. This is
            // why each case checks only the points visible at that zoom and scroll.
            const QPointF shown = point + QPointF(f.view->CanvasLeft(), 0);
            if (shown.x() < 0 || shown.x() >= f.view->ViewportWidth()) {
                continue;  // scrolled out of the viewport
            }
            const Pressed pressed = PressAt(*f.view, 0, point);
            const std::string where = std::to_string(c.zoom) + "% scroll " +
                                      std::to_string(c.scroll) + " at " +
                                      std::to_string(point.x()) + "," + std::to_string(point.y());
            ASSERT_EQ(pressed.canvas, f.view->Canvas(0)) << where;
            // Whatever widget the click lands on, it must report the same element and the same
            // score position (within 1e-3) that the view finds by hit-testing the unscaled point
            // directly.
            EXPECT_EQ(pressed.mouse.hit, f.view->ElementAt(0, point)) << where;
            EXPECT_NEAR(pressed.mouse.pos.x(), point.x(), 1e-3) << where;
            EXPECT_NEAR(pressed.mouse.pos.y(), point.y(), 1e-3) << where;
        }
    }
    // The hits themselves are the ones the full-size score has there.
    EXPECT_EQ(f.view->ElementAt(0, {400, 16}).kind, ElementKind::PlayBarHandle);
    EXPECT_EQ(f.view->ElementAt(0, {125, 233}).kind, ElementKind::ChordBox);
    EXPECT_EQ(f.view->ElementAt(0, {300, 86}).kind, ElementKind::None);
}

TEST(ZoomedHits, TheChordMemberWindowSitsBesideTheViewportAtEveryZoom) {
    ZoomFixture f("q05.hm", 900);
    ASSERT_TRUE(f.ok);
    f.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.view.get()));
    for (int zoom : {100, 150, 250}) {
        f.view->SetZoomPercent(zoom);
        f.view->SetChordMemberWindowOpen(true);
        f.view->SetViewportLeft(kChordMemberCanvasWidth);
        const Pressed members = PressAt(*f.view, 2, {100, 120});
        ASSERT_EQ(members.canvas, f.view->Canvas(2)) << zoom;
        EXPECT_EQ(members.mouse.canvas, 2);
        EXPECT_NEAR(members.mouse.pos.x(), 100, 1e-3);
        // The main canvas starts where the members end, whatever the zoom.
        const Pressed main = PressAt(*f.view, 0, {5, 120});
        ASSERT_EQ(main.canvas, f.view->Canvas(0)) << zoom;
        EXPECT_NEAR(main.mouse.pos.x(), 5, 1e-3);
        EXPECT_EQ(f.view->Viewport(0)->x(), editor::ToScreen(kChordMemberCanvasWidth, zoom));
        // The window is closed and the left edge reset at the end of each pass, so every zoom
        // starts from the same layout.
        f.view->SetChordMemberWindowOpen(false);
        f.view->SetViewportLeft(0);
    }
}

// Notes written and dragged with the mouse in the editor, the same score points at every zoom.
class ZoomedEditing : public ::testing::Test {
protected:
    // Builds an empty two-measure score with four quarter-note beats per measure, then a view, a
    // NoteEditor and a ScoreMouse over it. The window is shown so the sent mouse events reach real
    // widgets.
    void SetUp() override {
        ZoomApp();
        score.Exercise.MeasureCount = 2;
        score.Exercise.BeatsPerMeasure = 4;
        score.Exercise.BeatUnit = 4;
        ScoreViewSettings settings;
        settings.appFolder = QStringLiteral(QUILLANE_APP_DATA_DIR);
        view = std::make_unique<ScoreView>(score, commands, nullptr, settings);
        view->resize(1200, 700);
        ASSERT_TRUE(view->DrawStaves());
        editor = std::make_unique<NoteEditor>(score, state, dirty, prompter, commands, nullptr);
        mouse = std::make_unique<ScoreMouse>(*view, *editor, prompter);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        state.CurrentGlyph = QStringLiteral("q");
    }

    // Unlike PressAt, events go straight to canvas 0, with the score point converted to screen
    // coordinates at the current zoom.
    void Send(QEvent::Type type, QPointF scorePoint, Qt::MouseButton button,
              Qt::MouseButtons held) {
        QWidget* canvas = view->Canvas(0);
        const QPointF at = view->ToScreen(scorePoint);
        QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
    void Click(QPointF p) {
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    // Steps above 16 are placed on the treble staff at step minus 9; the rest go on the bass
    // staff. For example, step 21 gives TrebleStaffY(12) and step 12 gives BassStaffY(12). The
    // point sits 12.5 pixels into the slot.
    static QPointF OnStep(int slot, int raw) {
        const float y = raw > 16 ? document::TrebleStaffY(raw - 9) : document::BassStaffY(raw);
        return {document::NoteLeftOfSlot(slot) + 12.5, y + 0.25};
    }

    // Writes three notes, drags the first by its head over two slots, and gives the notes.
    std::vector<std::tuple<QString, float, float, int32_t>> Edit(int zoom) {
        // The three clicks happen in Input mode and write the notes. The mode then switches to
        // Edit so the next press on a note head starts a drag.
        view->SetZoomPercent(zoom);
        state.Mode = EditMode::Input;
        Click(OnStep(2, 21));
        Click(OnStep(2, 20));
        Click(OnStep(3, 12));
        state.Mode = EditMode::Edit;
        if (score.Notes.Size() != 3) {
            ADD_FAILURE() << "the clicks at " << zoom << "% wrote " << score.Notes.Size();
            return {};
        }
        // Ends on the first non-zero index that Indices yields.
        int first = 0;
        for (int i : score.Notes.Indices()) {
            first = first == 0 ? i : first;
        }
        const document::Element& n = *score.Notes.Find(first);
        const QPointF head(n.Left + 10.3, n.CentreY() + 0.4);
        // A move with no button held comes before the press, as a real pointer reaches the head
        // before clicking on it.
        Send(QEvent::MouseMove, head, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, head, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(view->DragInProgress()) << zoom;
        // The drag passes over slot 4 and is released on slot 5 at step 24, so the first note
        // should end in slot 5.
        Send(QEvent::MouseMove, OnStep(4, 23), Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseMove, OnStep(5, 24), Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, OnStep(5, 24), Qt::LeftButton, Qt::NoButton);
        // Each note is recorded as its caption, left, top and colour. These are compared exactly
        // between zooms, so any rounding difference in the mapping fails the test.
        std::vector<std::tuple<QString, float, float, int32_t>> notes;
        for (int i : score.Notes.Indices()) {
            const document::Element& e = *score.Notes.Find(i);
            notes.emplace_back(e.Caption, e.Left, e.Top, e.ForeColor);
        }
        return notes;
    }
    void Reset() {
        // The zoom returns to 100 before DrawStaves, and the editor state and dirty flag are
        // cleared, so each zoom's Edit starts from the same point as the full-size run.
        view->SetZoomPercent(100);
        ASSERT_TRUE(view->DrawStaves());
        state = EditorState{};
        state.CurrentGlyph = QStringLiteral("q");
        dirty = false;
    }

    document::Score score;
    core::CommandStateTable commands;
    EditorState state;
    bool dirty = false;
    testfakes::TextPrompter prompter;
    std::unique_ptr<ScoreView> view;
    std::unique_ptr<NoteEditor> editor;
    std::unique_ptr<ScoreMouse> mouse;
};

TEST_F(ZoomedEditing, WritingAndDraggingEndWhereTheyEndAtFullSize) {
    // The full-size run is the reference: it must hold three notes, exactly one of them with its
    // left edge at slot 5.
    const auto full = Edit(100);
    ASSERT_EQ(full.size(), 3u);
    // The dragged note went to slot 5.
    EXPECT_EQ(
        std::count_if(full.begin(), full.end(),
                      [](const auto& n) { return std::get<1>(n) == document::NoteLeftOfSlot(5); }),
        1);
    // The zooms are run out of order, below and above full size, and each result must equal the
    // full-size notes element for element.
    for (int zoom : {250, 175, 50, 400}) {
        Reset();
        EXPECT_EQ(Edit(zoom), full) << zoom;
    }
}

}  // namespace
}  // namespace quillane::editor::view
