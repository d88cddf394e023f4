// SPDX-License-Identifier: GPL-3.0-or-later
// Every shipped exercise has at least one correct answer: each is loaded as `quillane-cli
// count` loads it and counted exactly by the answer generator.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "exercise_builder.h"
#include "exercise_loader.h"
#include "solver/search.h"

namespace quillane::solver::testing {
namespace {

const QString kAppFolder = QStringLiteral(QUILLANE_APP_DATA_DIR "/");

struct Counted {
    bool loaded = false;
    QString error;
    Count answers = 0;
};

Counted CountAnswers(const QString& path) {
    Counted c;
    cli::LoadedExercise ex;
    cli::CommandOutput failure;
    if (!cli::LoadExerciseForCommand(path, {}, kAppFolder, ex, failure)) {
        c.error = QString::fromUtf8(failure.out);
        return c;
    }
    c.loaded = true;
    Solver solver(*ex.rules, ex.exercise);
    c.answers = solver.TotalAnswers();
    return c;
}

TEST(LibraryCount, EveryShippedExerciseHasACorrectAnswer) {
    const QDir library(kAppFolder + QStringLiteral("contents/ex"));
    QStringList paths;
    for (const QString& name : library.entryList({QStringLiteral("*.hm")}, QDir::Files)) {
        paths << library.filePath(name);
    }
    ASSERT_GE(paths.size(), 40);
    // The start exercises the program opens on first start are exercises too.
    const QDir data(kAppFolder);
    for (const QString& name : data.entryList({QStringLiteral("st*.hm")}, QDir::Files)) {
        paths << data.filePath(name);
    }
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const Counted c = CountAnswers(path);
        ASSERT_TRUE(c.loaded) << c.error.toStdString();
        EXPECT_GT(c.answers, 0) << "no correct answer";
    }
}

// The catalogue page shows, beside every exercise it links, the exact count of its answers.
TEST(LibraryCount, TheCatalogueShowsEachExercisesCount) {
    QFile page(kAppFolder + QStringLiteral("contents/exercises.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    const QRegularExpression row(
        QStringLiteral("<tr><td>[^<]*</td><td><a href=\"hmopen/(contents/ex/[^\"]+\\.hm)\">.*"
                       "<td class=\"count\">([0-9,]+)</td></tr>"));
    int rows = 0;
    for (auto it = row.globalMatch(html); it.hasNext(); ++rows) {
        const QRegularExpressionMatch m = it.next();
        SCOPED_TRACE(m.captured(1).toStdString());
        const Counted c = CountAnswers(kAppFolder + m.captured(1));
        ASSERT_TRUE(c.loaded) << c.error.toStdString();
        EXPECT_EQ(m.captured(2).remove(u',').toStdString(), Digits(c.answers));
    }
    EXPECT_EQ(rows, QDir(kAppFolder + QStringLiteral("contents/ex"))
                        .entryList({QStringLiteral("*.hm")}, QDir::Files)
                        .size());
}

// Every catalogue row agrees with its score: the measures column, and a measure count in the
// exercise's name ("８小節"), are the file's; the name is the file's exercise name.
TEST(LibraryCount, EveryCatalogueNameAgreesWithItsScore) {
    QFile page(kAppFolder + QStringLiteral("contents/exercises.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    const QRegularExpression row(QStringLiteral(
        "<tr><td>([^<]*)</td><td><a href=\"hmopen/(contents/ex/[^\"]+\\.hm)\">([^<]*)</a></td>"
        "<td>[^<]*</td><td>[^<]*</td><td>([0-9]+)</td>"));
    const QRegularExpression named(QStringLiteral("([0-9０-９]+)小節"));
    int rows = 0;
    for (auto it = row.globalMatch(html); it.hasNext(); ++rows) {
        const QRegularExpressionMatch m = it.next();
        SCOPED_TRACE(m.captured(2).toStdString());
        const auto r = document::ReadHarmonyFile(kAppFolder + m.captured(2));
        ASSERT_TRUE(r.has_value()) << r.error().text.toStdString();
        EXPECT_EQ(m.captured(1), r->Exercise.ClassificationCode);
        EXPECT_EQ(m.captured(3), r->Exercise.ExerciseName.toHtmlEscaped());
        EXPECT_EQ(m.captured(4).toInt(), r->Exercise.MeasureCount);
        const QRegularExpressionMatch n = named.match(m.captured(3));
        if (n.hasMatch()) {
            int measures = 0;
            for (QChar c : n.captured(1)) {
                measures = 10 * measures + c.digitValue();
            }
            EXPECT_EQ(measures, r->Exercise.MeasureCount) << m.captured(3).toStdString();
        }
    }
    EXPECT_GE(rows, 40);
}

// The check catches an exercise without an answer: a given bass on C sharp in C major,
// which no chord of the first range has as its bass.
TEST(LibraryCount, AnExerciseWithoutAnAnswerCountsZero) {
    ExerciseOutline outline = Given({48, 53, 49, 55, 48});
    document::Score score = BuildExercise(outline);
    document::AddcolnClass(score);
    document::HarmonyFile file;
    file.Exercise = score.Exercise;
    file.Elements = score.ElementCollection;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("none.hm"));
    ASSERT_TRUE(document::WriteHarmonyFile(path, file).has_value());
    const Counted c = CountAnswers(path);
    ASSERT_TRUE(c.loaded) << c.error.toStdString();
    EXPECT_EQ(c.answers, 0);
}

}  // namespace
}  // namespace quillane::solver::testing
