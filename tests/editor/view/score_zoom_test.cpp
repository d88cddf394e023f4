// SPDX-License-Identifier: GPL-3.0-or-later
// The score panel at every zoom: the pictures it paints and the elements its points hit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "document/coordinates.h"
#include "editor/view/score_view.h"
#include "score/harmony_load.h"

namespace quillane::editor::view {
namespace {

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
        view = std::make_unique<ScoreView>(score, commands, nullptr, settings);
        view->resize(width, 600);
        score.Header = loaded->Header;
        score.Exercise = loaded->Exercise;
        ok = view->DrawStaves();
        score = std::move(*loaded);
        view->Refresh();
    }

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
    const QString path = kGoldenDir + QLatin1Char('/') + name;
    if (qEnvironmentVariableIsSet("QUILLANE_WRITE_GOLDEN")) {
        QDir().mkpath(kGoldenDir);
        ASSERT_TRUE(image.save(path));
        return;
    }
    QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << path.toStdString();
    golden = golden.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(golden.size(), image.size()) << name.toStdString();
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

TEST_P(GoldenAtFullSize, CanvasesArePixelForPixelTheGoldenPictures) {
    ZoomFixture f(GetParam());
    ASSERT_TRUE(f.ok);
    const QString stem = QString::fromLatin1(GetParam()).section(QLatin1Char('.'), 0, 0);
    ExpectGolden(f.Render(0), stem + QStringLiteral("_main.png"));
    ExpectGolden(f.Render(2), stem + QStringLiteral("_members.png"));
}

INSTANTIATE_TEST_SUITE_P(Library, GoldenAtFullSize,
                         ::testing::Values("q05.hm", "q01.hm", "q10.hm"));

}  // namespace
}  // namespace quillane::editor::view
