// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "browser/link_rule.h"
#include "document/harmony_file.h"

namespace quillane::browser {
namespace {

// The data folder comes from a build-time macro, without a trailing slash, so each path below adds
// its own.
const QString kData = QStringLiteral(QUILLANE_APP_DATA_DIR);

// The shipped library: every exercise reads as the program reads it and is a complete,
// gradable exercise; together they cover what a term of harmony needs.
TEST(ExerciseLibrary, EveryExerciseIsCompleteAndTheLibraryCoversTheVocabulary) {
    const QDir folder(kData + "/contents/ex");
    // Lists the exercise files sorted by name; at least 40 are required.
    const QStringList files = folder.entryList({"*.hm"}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 40);
    // The allowed ValidChordCount values. Each file must use one of them, and every one of them
    // must appear in at least one file.
    const QSet<int> ranges = {5, 9, 12, 16, 18, 22, 26, 40, 56};
    QSet<int> rangesSeen;
    QSet<QString> metres;
    QSet<QString> codes;
    int minor = 0;
    int soprano = 0;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const auto read = document::ReadHarmonyFile(folder.filePath(name));
        // A failed read stops this file's checks and prints the reader's error text.
        ASSERT_TRUE(read.has_value()) << read.error().text.toStdString();
        const document::ExerciseRecord& e = read->Exercise;
        EXPECT_GE(e.MeasureCount, 4);
        EXPECT_LE(e.MeasureCount, 16);
        EXPECT_GE(e.KeySignature, -4);
        EXPECT_LE(e.KeySignature, 4);
        EXPECT_TRUE(ranges.contains(e.ValidChordCount));
        EXPECT_FALSE(e.ExerciseName.isEmpty());
        EXPECT_FALSE(e.ExerciseText.isEmpty());
        EXPECT_FALSE(e.Advice.isEmpty());
        // Classification codes must be unique, so each code is checked against the earlier files
        // before it is added.
        EXPECT_FALSE(codes.contains(e.ClassificationCode));
        // The home page address must begin with four digits followed by at least one more
        // character.
        EXPECT_TRUE(QRegularExpression("^\\d{4}.+").match(e.HomePageAddress).hasMatch());
        // The borrowed chords exist in major keys only.
        EXPECT_FALSE(e.ValidChordCount == 40 && e.IsMinor());
        codes.insert(e.ClassificationCode);
        rangesSeen.insert(e.ValidChordCount);
        // Metres are gathered as text such as "3/4"; the set of them is compared at the end.
        metres.insert(QStringLiteral("%1/%2").arg(e.BeatsPerMeasure).arg(e.BeatUnit));
        minor += e.IsMinor() ? 1 : 0;
        // Every exercise that is not a bass exercise counts as a soprano exercise.
        soprano += e.IsBassExercise() ? 0 : 1;

        // One given note and one empty chord box per chord; the last chord fills its measure.
        int given = 0;
        int boxes = 0;
        for (const document::Element& r : read->Elements) {
            // Given notes are elements of label type 0 whose tag starts with 'L'; chord boxes are
            // elements of label type 2.
            given += r.LabelType == 0 && r.Tag.startsWith('L') ? 1 : 0;
            boxes += r.LabelType == 2 ? 1 : 0;
        }
        // For example, 8 measures of 4/4 need (8 − 1) × 4 + 1 = 29 given notes: one per beat, plus
        // one for the last measure.
        EXPECT_EQ(given, (e.MeasureCount - 1) * e.BeatsPerMeasure + 1);
        EXPECT_EQ(boxes, given);
    }
    EXPECT_EQ(rangesSeen, ranges);
    EXPECT_EQ(metres, (QSet<QString>{"2/2", "3/4", "4/4", "2/4"}));
    EXPECT_GE(minor, 10);
    EXPECT_GE(soprano, 10);
}

TEST(ExerciseLibrary, CatalogueLinksEveryExerciseThroughHmopen) {
    QFile page(kData + "/contents/exercises.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QSet<QString> linked;
    // Captures every double-quoted href value ending in ".hm"; a file linked twice still counts
    // once in the set.
    const QRegularExpression link("href=\"([^\"]+\\.hm)\"");
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString href = it.next().captured(1);
        // Each href is made into a file address under the contents folder, the form that
        // IsHarmonyLink and ResolveHarmonyLink are given here.
        const QString address = "file://" + kData + "/contents/" + href;
        ASSERT_TRUE(IsHarmonyLink(address));
        const HarmonyLinkTarget target = ResolveHarmonyLink(address, kData + '/');
        ASSERT_EQ(target.kind, HarmonyLinkTarget::Kind::Open) << href.toStdString();
        EXPECT_TRUE(QFile::exists(target.path)) << target.path.toStdString();
        linked.insert(QFileInfo(target.path).fileName());
    }
    const QStringList files = QDir(kData + "/contents/ex").entryList({"*.hm"}, QDir::Files);
    // Set equality means every exercise file is linked and every link resolves to one of those
    // files by name.
    EXPECT_EQ(linked, QSet<QString>(files.begin(), files.end()));
}

TEST(ContentPages, TheBrowserPagesAndTheFramesetExist) {
    for (const char* name : {"zmrtop.html", "commframe.html", "comment.html", "exercises.html",
                             "members.html", "ranges.html", "omission.html", "parallels.html",
                             "resolution.html", "progression.html"}) {
        EXPECT_TRUE(QFile::exists(kData + "/contents/" + name)) << name;
    }
    QFile frameset(kData + "/contents/commframe.html");
    ASSERT_TRUE(frameset.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(frameset.readAll());
    // The frameset must name its frames Comment and Exercises; the catalogue widget test uses the
    // name Exercises to find its links.
    EXPECT_TRUE(html.contains("name=\"Comment\""));
    EXPECT_TRUE(html.contains("name=\"Exercises\""));
}

}  // namespace
}  // namespace quillane::browser
