// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/view/score_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "document/coordinates.h"
#include "editor/view/indicator_strip.h"
#include "render/score_glyphs.h"

namespace quillane::editor::view {
namespace {

// One application for the whole run, left alive at exit (its fonts outlive the tests).
QApplication& App() {
    static int argc = 1;
    static char name[] = "editor_view_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class FakeStatusBar : public IStatusBar {
public:
    void SetPanel(const QString& panel, const QString& text) override { panels[panel] = text; }
    QHash<QString, QString> panels;
};

bool Dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// Ink in a rectangle, leaving out the staff-line rows so that only glyph pixels count.
struct Ink {
    int count = 0;
    int top = 1 << 20;
    int bottom = -1;
};
Ink InkIn(const QImage& image, QRect area) {
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const bool staffRow = (y >= 70 && y <= 102 && (y - 70) % 8 == 0) ||
                              (y >= 158 && y <= 190 && (y - 158) % 8 == 0);
        if (staffRow) {
            continue;
        }
        for (int x = area.left(); x <= area.right(); ++x) {
            if (Dark(image, x, y)) {
                ++ink.count;
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    return ink;
}

class ScoreViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        score.Exercise.MeasureCount = 2;
        score.Exercise.BeatsPerMeasure = 3;
        score.Exercise.BeatUnit = 4;
        score.Exercise.KeySignature = 2;  // D major
        ScoreViewSettings settings;
        settings.appFolder = QStringLiteral(QUILLANE_APP_DATA_DIR);
        view = std::make_unique<ScoreView>(score, commands, &status, settings);
        view->resize(700, 300);
        ASSERT_TRUE(view->DrawStaves());
    }

    QImage Render(int canvas) {
        ScoreCanvas* c = view->Canvas(canvas);
        QImage image(c->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        c->render(&image);
        return image;
    }

    document::Score score;
    core::CommandStateTable commands;
    FakeStatusBar status;
    std::unique_ptr<ScoreView> view;
};

TEST_F(ScoreViewTest, DrawsStavesAndFurnitureWhereTheGeometrySays) {
    ASSERT_TRUE(view->MusicFontLoaded());
    const QImage image = Render(0);
    ASSERT_EQ(image.width(), 455);  // 50 * 6 + 155
    ASSERT_EQ(image.height(), 249);
    if (qEnvironmentVariableIsSet("QUILLANE_SHOT_DIR")) {
        image.save(qEnvironmentVariable("QUILLANE_SHOT_DIR") + "/score_view_d_major_3_4.png");
    }

    // Staff lines from x 30 to 410, white between them and beyond their ends.
    for (int y : {70, 78, 86, 94, 102, 158, 166, 174, 182, 190}) {
        EXPECT_TRUE(Dark(image, 200, y)) << y;
        EXPECT_TRUE(Dark(image, 410, y)) << y;
        EXPECT_FALSE(Dark(image, 200, y + 4)) << y;
        EXPECT_FALSE(Dark(image, 420, y)) << y;
    }
    // Left line, bar line, final double bar; nothing between the staves elsewhere.
    for (int x : {30, 260, 407, 410}) {
        EXPECT_TRUE(Dark(image, x, 130)) << x;
    }
    EXPECT_FALSE(Dark(image, 300, 130));
    EXPECT_FALSE(Dark(image, 408, 130));
    // Measure number "2" right of the bar line at 260, its top at 58.
    const Ink number = InkIn(image, QRect(254, 56, 12, 14));
    EXPECT_GT(number.count, 5);
    EXPECT_GE(number.top, 58);

    // Treble clef: rises above the top line and hangs below the bottom line.
    const Ink treble = InkIn(image, QRect(31, 40, 23, 100));
    EXPECT_GT(treble.count, 100);
    EXPECT_LT(treble.top, 66);
    EXPECT_GT(treble.bottom, 106);
    // It curls around the G line: ink just above and below y 94 near the middle of the cell.
    EXPECT_GT(InkIn(image, QRect(34, 88, 16, 5)).count, 0);
    EXPECT_GT(InkIn(image, QRect(34, 95, 16, 5)).count, 0);
    // Bass clef: from the top line of the bass staff down into the staff, dots either side of
    // the F line (166) at the right of its cell.
    const Ink bass = InkIn(image, QRect(31, 140, 23, 70));
    EXPECT_GT(bass.count, 60);
    EXPECT_GE(bass.top, 155);
    EXPECT_LE(bass.bottom, 190);
    EXPECT_GT(InkIn(image, QRect(48, 160, 8, 5)).count, 0);
    EXPECT_GT(InkIn(image, QRect(48, 167, 8, 5)).count, 0);
    // Brace left of the system line from the top to the bottom line.
    EXPECT_GT(InkIn(image, QRect(16, 130, 13, 1)).count, 0);
    const Ink brace = InkIn(image, QRect(16, 60, 13, 140));
    EXPECT_LE(brace.top, 72);
    EXPECT_GE(brace.bottom, 188);
    EXPECT_LE(brace.bottom, 192);

    // Key signature: F# centred on the top line (x 59.5), C# on the C5 space (x 65.5, y 82),
    // and the same a staff lower; nothing where a third sharp would go.
    const Ink fSharp = InkIn(image, QRect(55, 58, 9, 24));
    EXPECT_GT(fSharp.count, 15);
    EXPECT_NEAR((fSharp.top + fSharp.bottom) / 2.0, 70, 2.5);
    const Ink cSharp = InkIn(image, QRect(62, 70, 8, 24));
    EXPECT_NEAR((cSharp.top + cSharp.bottom) / 2.0, 82, 2.5);
    EXPECT_NEAR(
        (InkIn(image, QRect(55, 154, 9, 24)).top + InkIn(image, QRect(55, 154, 9, 24)).bottom) /
            2.0,
        166, 2.5);
    // Time signature 3/4 at Left 64: one digit over the other in each staff.
    const Ink upper = InkIn(image, QRect(68, 69, 18, 17));
    const Ink lower = InkIn(image, QRect(68, 87, 18, 16));
    EXPECT_GT(upper.count, 20);
    EXPECT_GT(lower.count, 20);
    EXPECT_GT(InkIn(image, QRect(68, 157, 18, 34)).count, 40);

    // The chord-member canvas carries clefs, key signature and brace but no time signature.
    const QImage members = Render(2);
    ASSERT_EQ(members.width(), 173);
    EXPECT_GT(InkIn(members, QRect(31, 40, 23, 100)).count, 100);
    EXPECT_EQ(InkIn(members, QRect(70, 69, 30, 34)).count, 0);
    EXPECT_TRUE(Dark(members, 160, 70));
    EXPECT_FALSE(Dark(members, 165, 70));
}

TEST_F(ScoreViewTest, NotesTheirLedgerLinesAndChordBoxesAreDrawnFromTheScore) {
    // A4 on the bass staff (raw step 16) in slot 2, blue: three ledger lines above the staff.
    const int note = score.Notes.Add();
    document::Element* n = score.Notes.Find(note);
    n->Caption = QStringLiteral("q");
    n->Tag = QStringLiteral("U4");
    n->Left = document::NoteLeftOfSlot(2);
    n->Top = 194 - 4 * 16 - 34;
    n->ForeColor = document::kColourSelected;
    const int box = score.Chords.Add();
    score.Chords.Find(box)->Left = document::ChordBoxLeftOfSlot(2);
    score.Chords.Find(box)->Caption = QStringLiteral("Click");
    // Around it: C4 on the treble staff (one ledger line below it), a dotted half on the D5
    // line with its dot 4 px higher, and a sharp before a stem-down quarter.
    const auto add = [&](const char* caption, float left, float centreY) {
        const int i = score.Notes.Add();
        document::Element* e = score.Notes.Find(i);
        e->Caption = QString::fromLatin1(caption);
        e->Tag = QStringLiteral("U4");
        e->Left = left;
        e->Top = centreY - 34;
        return i;
    };
    const auto attach = [&](const char* caption, int noteIndex, float left, float top) {
        const int i = score.Symbols.Add();
        document::Element* e = score.Symbols.Find(i);
        e->Caption = QString::fromLatin1(caption);
        e->Tag = QString::number(noteIndex);
        e->Left = left;
        e->Top = top;
    };
    add("w", document::NoteLeftOfSlot(3), document::TrebleStaffY(11));
    const int dotted = add("h", document::NoteLeftOfSlot(4), document::TrebleStaffY(19));
    attach(".", dotted, document::NoteLeftOfSlot(4) + 9, document::TrebleStaffY(19) - 34 - 4);
    const int sharp = add("Q", document::NoteLeftOfSlot(5), document::BassStaffY(7));
    attach("#", sharp, 60 + 50 * 5, document::BassStaffY(7) - 34);
    const int seven = score.Chords.Add();
    score.Chords.Find(seven)->Left = document::ChordBoxLeftOfSlot(5);
    score.Chords.Find(seven)->Caption = QStringLiteral("Ⅴ７");
    view->Refresh();
    const QImage image = Render(0);
    if (qEnvironmentVariableIsSet("QUILLANE_SHOT_DIR")) {
        image.save(qEnvironmentVariable("QUILLANE_SHOT_DIR") + "/score_view_elements.png");
    }
    EXPECT_TRUE(Dark(image, 222, 110));  // the C4 ledger line
    EXPECT_FALSE(Dark(image, 222, 118));

    for (int y : {150, 142, 134}) {
        EXPECT_TRUE(Dark(image, 172, y)) << y;
        EXPECT_TRUE(Dark(image, 192, y)) << y;
        EXPECT_FALSE(Dark(image, 194, y)) << y;
    }
    EXPECT_FALSE(Dark(image, 180, 126));
    // The note head at the element's vertical centre (y 130) is blue.
    bool blue = false;
    for (int x = 176; x < 188; ++x) {
        const QColor c = image.pixelColor(x, 130);
        blue = blue || (c.blue() > 200 && c.red() < 80 && c.green() < 80);
    }
    EXPECT_TRUE(blue);
    // The chord box: border and its background colour.
    EXPECT_TRUE(Dark(image, 160, 225));
    EXPECT_EQ(image.pixelColor(162, 227), render::ColourOfValue(document::kChordBoxBackColour));
}

TEST_F(ScoreViewTest, InputIsReportedInCanvasPixelsWithTheElementUnderThePointer) {
    const int note = score.Notes.Add();
    document::Element* n = score.Notes.Find(note);
    n->Tag = QStringLiteral("U4");
    n->Caption = QStringLiteral("q");
    n->Left = document::NoteLeftOfSlot(1);  // 120
    n->Top = 100;
    view->show();
    commands.SetChecked(QStringLiteral("mnuViewNotePanel"), true);
    view->SetEditingMode(EditMode::Input);

    QSignalSpy pressed(view.get(), &ScoreView::mousePressed);
    QSignalSpy moved(view.get(), &ScoreView::mouseMoved);
    QSignalSpy keys(view.get(), &ScoreView::keyPressed);
    ScoreCanvas* canvas = view->Canvas(0);

    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(130, 134));
    ASSERT_EQ(pressed.count(), 1);
    const auto press = pressed.at(0).at(0).value<CanvasMouse>();
    EXPECT_EQ(press.canvas, 0);
    EXPECT_EQ(press.hit, (ElementHit{ElementKind::Note, note}));
    EXPECT_EQ(press.pos, QPointF(130, 134));
    // While the button is held the note keeps the events, wherever the pointer goes.
    QMouseEvent drag(QEvent::MouseMove, QPointF(300, 80), canvas->mapToGlobal(QPointF(300, 80)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drag);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).value<CanvasMouse>().hit.index, note);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 80));

    // A free move over the empty canvas: stored, status panels, note-name panel.
    QMouseEvent hover(QEvent::MouseMove, QPointF(215, 94), canvas->mapToGlobal(QPointF(215, 94)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &hover);
    EXPECT_EQ(view->PointerPosition(), QPointF(215, 94));
    EXPECT_EQ(moved.last().at(0).value<CanvasMouse>().hit.kind, ElementKind::None);
    EXPECT_EQ(status.panels.value("4"), QStringLiteral("G"));
    EXPECT_EQ(status.panels.value("5"), QStringLiteral("1/3"));
    EXPECT_TRUE(view->NoteNamePanel()->isVisible());
    EXPECT_EQ(view->NoteNamePanel()->text(), QStringLiteral("G"));
    EXPECT_EQ(canvas->cursor().shape(), Qt::BitmapCursor);
    if (qEnvironmentVariableIsSet("QUILLANE_SHOT_DIR")) {
        view->SetPlayBarVisible(0, true);
        view->CalcIndicator(2, 4);
        view->grab().save(qEnvironmentVariable("QUILLANE_SHOT_DIR") + "/score_view_panel.png");
    }
    // Another score (loaded or new) is drawn: nothing names the old score's notes any more.
    ASSERT_TRUE(view->DrawStaves());
    EXPECT_FALSE(view->NoteNamePanel()->isVisible());
    EXPECT_EQ(view->NoteNamePanel()->text(), QString());
    EXPECT_EQ(status.panels.value("4"), QString());
    EXPECT_EQ(status.panels.value("5"), QString());

    // Focus given to a viewport goes to the main canvas, whose keys are reported.
    ASSERT_EQ(view->Viewport(0)->focusProxy(), canvas);
    ASSERT_EQ(view->Viewport(1)->focusProxy(), canvas);
    QTest::keyClick(canvas, Qt::Key_Up);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), Qt::Key_Up);
}

TEST_F(ScoreViewTest, ScrollValueMovesTheCanvasAndThePlayBarFollows) {
    score.Exercise.MeasureCount = 8;  // 24 slots: canvas 1355 px in a 700 px viewport
    ASSERT_TRUE(view->DrawStaves());
    ASSERT_FALSE(view->ScrollBar()->isHidden());
    EXPECT_EQ(view->ScrollValue(), 0);
    view->SetScrollValue(50);
    EXPECT_EQ(view->Canvas(0)->x(), CanvasLeftOfScroll(50, 700, 1355));
    EXPECT_EQ(view->Canvas(1)->x(), view->Canvas(0)->x());

    QSignalSpy counters(view.get(), &ScoreView::countersChanged);
    view->SetScrollValue(0);
    view->SetPlayBarVisible(0, true);
    view->CalcIndicator(4, 2);
    ASSERT_EQ(counters.count(), 1);
    EXPECT_EQ(counters.at(0).at(0).toInt(), 2);
    EXPECT_EQ(counters.at(0).at(1).toInt(), 1);
    EXPECT_EQ(counters.at(0).at(2).toInt(), 2);
    EXPECT_EQ(view->PlayBarLine(0), QLine(292, kPlayBarTop, 292, kPlayBarTop + kPlayBarLength));
    EXPECT_EQ(view->ElementAt(0, QPointF(292, 10)).kind, ElementKind::PlayBarHandle);
    // A drag keeps the bar where it is.
    view->CalcIndicator(5, 0, false);
    EXPECT_EQ(view->PlayBarLine(0).x1(), 292);
    // Slot 11 reaches the right edge of the 700 px view: the score pages right, here to the
    // end (100 / (1355 / 700 - 1) - 5 = 101.9).
    view->CalcIndicator(11, 0);
    EXPECT_EQ(view->ScrollValue(), 100);
    EXPECT_EQ(view->Canvas(0)->x(), 700 - 1355);
}

TEST(IndicatorStripTest, LampsMirrorTheCommandTable) {
    App();
    core::CommandStateTable commands;
    commands.SetChecked(QStringLiteral("lblLed1(0)"), true);
    IndicatorStrip strip(commands);
    const auto colour = [&](const char* name) {
        return strip.Lamp(QString::fromLatin1(name))->palette().color(QPalette::Window);
    };
    EXPECT_EQ(colour("lblLed1(0)"), IndicatorStrip::LitColour());
    EXPECT_EQ(colour("lblLed1(1)"), IndicatorStrip::UnlitColour());
    commands.SetChecked(QStringLiteral("lblLed1(0)"), false);
    commands.SetChecked(QStringLiteral("lblLed2(4)"), true);
    commands.SetVisible(QStringLiteral("lblLed2(1)"), false);
    EXPECT_EQ(colour("lblLed1(0)"), IndicatorStrip::UnlitColour());
    EXPECT_EQ(colour("lblLed2(4)"), IndicatorStrip::LitColour());
    EXPECT_TRUE(strip.Lamp(QStringLiteral("lblLed2(1)"))->isHidden());
    EXPECT_EQ(strip.Lamp(QStringLiteral("lblLed3(0)")), nullptr);

    strip.SetCounters(2, 1, 7);
    EXPECT_EQ(strip.Counter(0)->text(), QStringLiteral("2"));
    EXPECT_EQ(strip.Counter(2)->text(), QStringLiteral("7"));
}

}  // namespace
}  // namespace quillane::editor::view
