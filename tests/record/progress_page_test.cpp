// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/progress_page.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "browser/link_rule.h"
#include "record_fixture.h"

namespace quillane::record {
namespace {

using testing::MakeAttempt;

// The trailing slash lets exercise files and contents/ be appended to it directly.
const QString kAppFolder = QStringLiteral(QUILLANE_APP_DATA_DIR "/");
const QDate kMonday(2026, 11, 2);

// Builds page input from the shipped library with UTC as the zone, so week grouping does not
// depend on the machine. The export file need not exist; the test only compares the link.
ProgressPageInput Input(std::vector<Attempt> attempts) {
    ProgressPageInput input;
    input.attempts = std::move(attempts);
    input.library = ReadExerciseLibrary(kAppFolder);
    input.contentFolder = QUrl::fromLocalFile(kAppFolder + QStringLiteral("contents/"));
    input.exportAddress = QUrl::fromLocalFile(QStringLiteral("/tmp/record-page/export.csv"));
    input.zone = QTimeZone::utc();
    return input;
}

// The href of every link of the page with the class attribute of the link, in page order.
std::vector<std::pair<QString, QString>> Links(const QString& html) {
    std::vector<std::pair<QString, QString>> links;
    // The pattern needs class as the first attribute of each <a>, with href after it; links
    // written otherwise are not collected.
    const QRegularExpression link(QStringLiteral("<a class=\"([^\"]*)\"[^>]*href=\"([^\"]*)\""));
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        links.emplace_back(m.captured(1), m.captured(2));
    }
    return links;
}

// The address a link of the page leads to, resolved against its <base>.
QUrl Resolved(const QString& html, const QString& href) {
    // Only the first <base> is used. A page without one fails the check, and its hrefs are
    // resolved against an empty URL.
    const QRegularExpression base(QStringLiteral("<base href=\"([^\"]*)\">"));
    const auto m = base.match(html);
    EXPECT_TRUE(m.hasMatch());
    return QUrl(m.captured(1)).resolved(QUrl(href));
}

int Count(const QString& html, const QString& what) {
    // A plain substring count, not a parse, so "<svg " with a blank does not match "<svg>".
    return static_cast<int>(html.count(what));
}

TEST(ProgressPage, LinksLeadToTheCommentaryTheNextExerciseAndTheExport) {
    // Totals over the two faulty attempts are fifth 3, range 2, augmented 2 and octave 1. The
    // third attempt, with no faults, solves L1-01, so the next exercise must be another one.
    const ProgressPageInput input = Input({
        MakeAttempt("L1-01", kMonday, 9, {"fifth", "fifth", "octave", "range", "augmented"}),
        MakeAttempt("L1-01", kMonday.addDays(8), 9, {"fifth", "augmented", "range"}),
        MakeAttempt("L1-01", kMonday.addDays(9), 9),
    });
    const QString html = ProgressPageHtml(input);

    std::vector<QString> commentary;
    std::vector<QString> exercises;
    std::vector<QString> exports;
    for (const auto& [cls, href] : Links(html)) {
        // Hrefs may be relative, so each is resolved against the page's base before it is checked.
        const QUrl address = Resolved(html, href);
        if (cls == QLatin1String("commentary")) {
            ASSERT_TRUE(address.isLocalFile());
            EXPECT_TRUE(QFile::exists(address.toLocalFile())) << href.toStdString();
            commentary.push_back(href);
        } else if (cls == QLatin1String("exercise")) {
            // Followed as the browser follows a catalogue link.
            const QString full = address.toString();
            // The exercise link must be a harmony link that ResolveHarmonyLink turns into opening
            // a file under the app folder, as it would for a catalogue link.
            ASSERT_TRUE(browser::IsHarmonyLink(full));
            const auto target = browser::ResolveHarmonyLink(full, kAppFolder);
            ASSERT_EQ(target.kind, browser::HarmonyLinkTarget::Kind::Open);
            exercises.push_back(QFileInfo(target.path).fileName());
        } else if (cls == QLatin1String("export")) {
            exports.push_back(address.toString());
        } else {
            ADD_FAILURE() << "unexpected link " << cls.toStdString();
        }
    }
    // The three families failed most, most first: fifths (3), then range (2) before
    // augmented steps (2) as the more important family.
    EXPECT_EQ(commentary, (std::vector<QString>{"parallels.html", "ranges.html",
                                                "resolution.html"}));
    // Each family item carries its lower-case key in data-family. The items come in the same order
    // as the commentary links: fifth to parallels, range to ranges, augmented to resolution.
    const QRegularExpression family(QStringLiteral("<li data-family=\"([a-z_]+)\">"));
    QStringList families;
    for (auto it = family.globalMatch(html); it.hasNext();) {
        families << it.next().captured(1);
    }
    EXPECT_EQ(families, (QStringList{"fifth", "range", "augmented"}));
    // L1-01 is solved; fifths are practised everywhere, so the next one in order.
    EXPECT_EQ(exercises, (std::vector<QString>{"q02.hm"}));
    EXPECT_EQ(exports, (std::vector<QString>{input.exportAddress.toString()}));

    // Both charts are there and well-formed; nothing is fetched and nothing runs.
    EXPECT_EQ(Count(html, "<svg "), 2);
    // The lazy .*?, with dot matching newlines, takes each chart on its own; a greedy pattern
    // would join both charts into one match.
    const QRegularExpression svg(QStringLiteral("<svg .*?</svg>"),
                                 QRegularExpression::DotMatchesEverythingOption);
    for (auto it = svg.globalMatch(html); it.hasNext();) {
        QXmlStreamReader xml(it.next().captured(0));
        while (!xml.atEnd()) {
            xml.readNext();
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    }
    EXPECT_EQ(Count(html, "<script"), 0);
    EXPECT_EQ(Count(html, " src="), 0);
    EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("href=\"[a-z]+://(?!/)"))));
}

TEST(ProgressPage, AnEmptyRecordWelcomesTheStudentToTheFirstExercise) {
    // With no attempts the page has no charts, and its one link opens the first exercise by a
    // relative href.
    const QString html = ProgressPageHtml(Input({}));
    EXPECT_TRUE(html.contains(QStringLiteral("まだ記録がありません")));
    EXPECT_EQ(Count(html, "<svg"), 0);
    const auto links = Links(html);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].first, QStringLiteral("exercise"));
    EXPECT_EQ(links[0].second, QStringLiteral("hmopen/contents/ex/q01.hm"));
}

TEST(ProgressPage, TextsFromTheRecordAreEscaped) {
    // A fault key and an exercise name that carry markup must come out as text: the key's <, > and
    // & are escaped, and the name's script tag never appears as a tag.
    ProgressPageInput input = Input({MakeAttempt("L1-01", kMonday, 9, {"<b>odd&key"})});
    input.library = {testing::MakeExercise("L1-01", 5, false, true)};
    input.library[0].name = QStringLiteral("<script>x</script>");
    const QString html = ProgressPageHtml(input);
    EXPECT_FALSE(html.contains(QStringLiteral("<b>odd")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;odd&amp;key")));
    EXPECT_EQ(Count(html, "<script"), 0);
}

TEST(ProgressPage, EveryExerciseSolvedSaysSoInsteadOfALink) {
    // One solved attempt per shipped exercise leaves NextExercise nothing to choose, and the page
    // then must have no exercise link at all.
    std::vector<Attempt> record;
    for (const LibraryExercise& x : ReadExerciseLibrary(kAppFolder)) {
        record.push_back(MakeAttempt(x.code, kMonday, 9));
    }
    const QString html = ProgressPageHtml(Input(record));
    EXPECT_TRUE(html.contains(QStringLiteral("すべての課題が正解済みです")));
    for (const auto& [cls, href] : Links(html)) {
        EXPECT_NE(cls, QStringLiteral("exercise"));
    }
}

}  // namespace
}  // namespace quillane::record
