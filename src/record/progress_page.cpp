// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/progress_page.h"

#include <QSet>
#include <algorithm>

#include "record/progress_chart.h"

namespace quillane::record {

namespace {

// How many of the most-failed families FamiliesSection lists; a record with fewer failed families
// lists all of them.
constexpr int kTopFamilies = 3;

// Used for every record or library value placed in element text or in a double-quoted attribute;
// toHtmlEscaped turns <, >, & and " into entities.
QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Embedded in the page's own <style> after the linked style.css, so on equal specificity these
// rules win; each one is scoped under the record body class.
const char kStyle[] = R"CSS(
body.record { font-family: sans-serif; margin: 1.2em 1.6em; }
.record h2 { margin-top: 1.4em; }
.record .summary { font-size: 1.05em; }
.record .empty { background: #f4f6fa; border: 1px solid #d6dbe4; padding: 1em 1.2em; }
.record .next { background: #eef6ee; border: 1px solid #b9d8b9; padding: 0.8em 1.2em; }
.record ol.families li { margin: 0.3em 0; }
.record a.export { display: inline-block; padding: 0.35em 0.9em; border: 1px solid #2f6fb5;
  border-radius: 4px; text-decoration: none; color: #2f6fb5; }
.record svg text { font-family: sans-serif; fill: #222; }
)CSS";

// Builds the 次の課題 box from NextExercise's choice. With no choice it tells an empty library ("no
// exercises found") apart from a library whose exercises are all solved. With a choice it may add
// a hint that the exercise trains the family failed most.
QString NextExerciseSection(const ProgressPageInput& input) {
    QString html = QStringLiteral("<h2>次の課題</h2>\n<div class=\"next\" id=\"next\">\n");
    const std::optional<LibraryExercise> next = NextExercise(input.library, input.attempts);
    if (!next) {
        html += input.library.empty()
                    ? QStringLiteral("<p>課題が見つかりません。</p>\n")
                    : QStringLiteral("<p>すべての課題が正解済みです。おめでとうございます！</p>\n");
        return html + QStringLiteral("</div>\n");
    }
    html += QStringLiteral("<p><a class=\"exercise\" href=\"%1\">%2 %3</a></p>\n")
                .arg(Escaped(ExerciseLink(*next)), Escaped(next->code), Escaped(next->name));
    // The first entry of FaultsPerFamily is taken as the family failed most. A key that
    // FamilyOfKey does not know gives no hint, and neither does an exercise that does not train
    // that family.
    const auto families = FaultsPerFamily(input.attempts);
    if (!families.empty()) {
        const auto family = correction::FamilyOfKey(families.front().first);
        if (family && ExercisesFamily(*next, *family)) {
            html += QStringLiteral("<p>いちばん多い誤り「%1」を練習できる課題です。</p>\n")
                        .arg(Escaped(correction::FamilyName(*family)));
        }
    }
    return html + QStringLiteral("</div>\n");
}

// Lists the families failed most, with their fault counts. Only keys that FamilyOfKey recognises
// get a commentary link; unknown keys still appear under FamilyDisplayName, which falls back to
// the raw key.
QString FamiliesSection(const std::vector<Attempt>& attempts) {
    const auto families = FaultsPerFamily(attempts);
    QString html = QStringLiteral("<h2>よく間違える規則</h2>\n");
    if (families.empty()) {
        return html + QStringLiteral("<p>まだ誤りの記録はありません。</p>\n");
    }
    html += QStringLiteral("<ol class=\"families\">\n");
    // With 2 failed families this gives 2 items; with 5 it gives kTopFamilies, that is 3.
    const size_t shown = std::min<size_t>(kTopFamilies, families.size());
    for (size_t i = 0; i < shown; ++i) {
        const auto& [key, count] = families[i];
        const auto family = correction::FamilyOfKey(key);
        // The two-string arg fills %1 (the attribute key) and %2 (the display name); the chained
        // arg(count) then fills %3.
        html += QStringLiteral("<li data-family=\"%1\">%2（%3回）").arg(Escaped(key),
                   Escaped(FamilyDisplayName(key))).arg(count);
        if (family) {
            html += QStringLiteral(" — <a class=\"commentary\" href=\"%1\">解説を読む</a>")
                        .arg(CommentaryPage(*family));
        }
        html += QStringLiteral("</li>\n");
    }
    return html + QStringLiteral("</ol>\n");
}

}  // namespace

// Relative on purpose: the page's <base href> is the content folder, so a file of
// "contents/ex/q05.hm" resolves to "hmopen/contents/ex/q05.hm" under it, as a catalogue link does.
QString ExerciseLink(const LibraryExercise& exercise) {
    return QStringLiteral("hmopen/") + exercise.file;
}

// %1 is filled twice, once for <title> and once for <h1>. The base href makes style.css, the
// exercise links and the commentary links resolve against the content folder.
QString ProgressPageHtml(const ProgressPageInput& input) {
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>%1</title>\n<base href=\"%2\">\n"
                       "<link rel=\"stylesheet\" href=\"style.css\">\n<style>%3</style>\n"
                       "</head>\n<body class=\"record\">\n<h1>%1</h1>\n")
                       .arg(kProgressPageTitle,
                            Escaped(input.contentFolder.toString(QUrl::FullyEncoded)),
                            QString::fromUtf8(kStyle));
    // An empty record gets only the welcome and the next exercise: no summary, charts, family list
    // or export link.
    if (input.attempts.empty()) {
        html += QStringLiteral(
            "<div class=\"empty\" id=\"empty\">\n<p>まだ記録がありません。</p>\n"
            "<p>課題を開いて答えを書き、添削（F9）すると、ここに解いた課題の数や間違えやすい"
            "規則が表示されます。まずは次の課題から始めましょう。</p>\n</div>\n");
        html += NextExerciseSection(input);
        return html + QStringLiteral("</body>\n</html>\n");
    }

    // Both sets hold distinct trimmed codes, so repeated attempts count once. For example, three
    // attempts on one code (one of them solved) plus one attempt with a blank code give 添削 4, 挑戦
    // 1, 正解 1.
    QSet<QString> solved;
    QSet<QString> tried;
    for (const Attempt& a : input.attempts) {
        const QString code = a.code.trimmed();
        if (code.isEmpty()) {
            continue;  // a file that is not an exercise of the library
        }
        tried.insert(code);
        if (a.solved) {
            solved.insert(code);
        }
    }
    // Each chained arg replaces the lowest %n still left, so the order of the calls must match %1
    // to %4.
    html += QStringLiteral("<p class=\"summary\">添削 %1 回、挑戦した課題 %2 題、正解した課題 "
                           "%3 題（全 %4 題）</p>\n")
                .arg(input.attempts.size())
                .arg(tried.size())
                .arg(solved.size())
                .arg(input.library.size());
    html += NextExerciseSection(input);
    html += QStringLiteral("<h2>レベル別の正解数</h2>\n");
    html += SolvedPerLevelSvg(SolvedPerLevel(input.library, input.attempts));
    html += QStringLiteral("<h2>週ごとの誤り（規則別）</h2>\n");
    // When no family has a fault, the line chart is replaced by the same sentence that
    // FamiliesSection shows.
    const WeeklyFaults weekly = FaultsPerWeek(input.attempts, input.zone);
    html += weekly.series.empty() ? QStringLiteral("<p>まだ誤りの記録はありません。</p>\n")
                                  : FaultsPerWeekSvg(weekly);
    html += FamiliesSection(input.attempts);
    // The export address is fully URL-encoded first and then HTML-escaped for the attribute.
    html += QStringLiteral("<h2>記録の書き出し</h2>\n<p><a class=\"export\" id=\"export\" "
                           "href=\"%1\">CSVファイルに書き出す</a></p>\n")
                .arg(Escaped(input.exportAddress.toString(QUrl::FullyEncoded)));
    return html + QStringLiteral("</body>\n</html>\n");
}

}  // namespace quillane::record
