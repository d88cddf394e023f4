// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/progress_chart.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>

namespace quillane::record {

namespace {

// Chart geometry in SVG user units.
constexpr double kBarChartWidth = 520;
constexpr double kChartHeight = 240;
constexpr double kMarginLeft = 40;
constexpr double kMarginRight = 16;
constexpr double kMarginTop = 24;
constexpr double kMarginBottom = 40;
// 240 − 24 − 40 = 176 units of height for the bars or the lines.
constexpr double kPlotHeight = kChartHeight - kMarginTop - kMarginBottom;
constexpr double kLineChartWidth = 560;
constexpr double kLegendWidth = 150;

// Distinct line colours; families beyond them take the colours again.
const char* const kPalette[] = {"#d0443e", "#2f6fb5", "#3a9a4a", "#e08a1e", "#7b4fb0",
                                "#1f9aa8", "#b5417f", "#6d6d2a", "#8a5a3c", "#555555"};

// Always one decimal: 40 becomes "40.0". QString::number ignores the locale, so the separator is
// always a dot, as SVG needs.
QString Number(double v) {
    return QString::number(v, 'f', 1);
}

// Monday is day 1 and Sunday day 7, so a Sunday moves back 6 days. An invalid date stays invalid,
// and FaultsPerWeek relies on that.
QDate MondayOf(const QDate& date) {
    return date.addDays(1 - date.dayOfWeek());
}

}  // namespace

// A key the correction does not know is shown as it is.
QString FamilyDisplayName(const QString& key) {
    const std::optional<correction::FaultFamily> family = correction::FamilyOfKey(key);
    return family ? correction::FamilyName(*family) : key;
}

// Every library exercise adds to its level's total. Solved codes are counted once each, even when
// a level has no library exercise; such a bar then has a total of 0. QMap keeps the levels in
// ascending order.
std::vector<LevelBar> SolvedPerLevel(const std::vector<LibraryExercise>& library,
                                     const std::vector<Attempt>& attempts) {
    QMap<int, LevelBar> levels;
    for (const LibraryExercise& x : library) {
        LevelBar& bar = levels[x.level];
        bar.level = x.level;
        ++bar.total;
    }
    QSet<QString> counted;
    for (const Attempt& a : attempts) {
        const QString code = a.code.trimmed();
        const int level = LevelOfCode(code);
        // Two solved attempts at "L1-05" add one, not two.
        if (!a.solved || level == 0 || counted.contains(code)) {
            continue;
        }
        counted.insert(code);
        LevelBar& bar = levels[level];
        bar.level = level;
        ++bar.solved;
    }
    return {levels.begin(), levels.end()};
}

// Two passes: the first finds the first and last week, and the second fills the counts.
WeeklyFaults FaultsPerWeek(const std::vector<Attempt>& attempts, const QTimeZone& zone) {
    WeeklyFaults weekly;
    // An attempt without a valid time has no week: it is left out of the chart.
    QDate first;
    QDate last;
    for (const Attempt& a : attempts) {
        // The time is moved into the zone before its date is taken, so a late Sunday in UTC can
        // fall in the next week locally.
        const QDate monday = MondayOf(a.time.toTimeZone(zone).date());
        if (!monday.isValid()) {
            continue;
        }
        first = first.isValid() ? std::min(first, monday) : monday;
        last = last.isValid() ? std::max(last, monday) : monday;
    }
    if (!first.isValid()) {
        return weekly;
    }
    // Every week between the first and the last gets a slot, even a week with no attempts, so gaps
    // show as zero.
    for (QDate week = first; week <= last; week = week.addDays(7)) {
        weekly.weeks.push_back(week);
    }
    // The series follow FaultsPerFamily's order, most faults first. That order also sets their
    // colours and their legend rows.
    for (const auto& [family, total] : FaultsPerFamily(attempts)) {
        weekly.series.push_back({family, std::vector<int>(weekly.weeks.size(), 0)});
    }
    QHash<QString, size_t> index;
    for (size_t i = 0; i < weekly.series.size(); ++i) {
        index.insert(weekly.series[i].family, i);
    }
    for (const Attempt& a : attempts) {
        const QDate monday = MondayOf(a.time.toTimeZone(zone).date());
        if (!monday.isValid()) {
            continue;
        }
        // For a Monday 14 days after the first one, the index is 14 / 7 = 2.
        const auto week = static_cast<size_t>(first.daysTo(monday) / 7);
        for (const RecordedFault& f : a.faults) {
            // Every family met here has a series, because the series were built from the faults of
            // these same attempts.
            ++weekly.series[index.value(f.family)].counts[week];
        }
    }
    return weekly;
}

// The scale starts at 1 so the divisions below never divide by zero. It is the largest solved
// count or total over all bars.
QString SolvedPerLevelSvg(const std::vector<LevelBar>& bars) {
    int scale = 1;
    for (const LevelBar& b : bars) {
        scale = std::max({scale, b.solved, b.total});
    }
    const double plotWidth = kBarChartWidth - kMarginLeft - kMarginRight;
    // Each bar gets an equal slot of the 520 − 40 − 16 = 464 units. With no bars, only the axis
    // and the scale are written.
    const double slot = bars.empty() ? plotWidth : plotWidth / static_cast<double>(bars.size());
    // The bar takes 60% of its slot and is centred in it. With 4 bars, the slot is 116, the bar
    // 69.6 wide, and the first bar starts at x = 40 + 23.2 = 63.2.
    const double barWidth = slot * 0.6;
    const double baseline = kMarginTop + kPlotHeight;
    QString svg = QStringLiteral(
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart levels\" "
                      "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" role=\"img\" "
                      "aria-label=\"レベル別の正解数\">\n")
                      .arg(kBarChartWidth)
                      .arg(kChartHeight);
    svg += QStringLiteral("<line class=\"axis\" x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" "
                          "stroke=\"#444\"/>\n")
               .arg(Number(kMarginLeft), Number(baseline), Number(kBarChartWidth - kMarginRight));
    svg += QStringLiteral("<text class=\"scale\" x=\"%1\" y=\"%2\" text-anchor=\"end\" "
                          "font-size=\"11\">%3</text>\n")
               .arg(Number(kMarginLeft - 6), Number(kMarginTop + 4))
               .arg(scale);
    for (size_t i = 0; i < bars.size(); ++i) {
        const LevelBar& b = bars[i];
        const double x = kMarginLeft + slot * static_cast<double>(i) + (slot - barWidth) / 2;
        // The grey total bar is drawn first and the blue solved bar over it. With scale 10 and a
        // total of 5, the grey bar is 176 × 5 / 10 = 88 high.
        const double totalHeight = kPlotHeight * b.total / scale;
        const double height = kPlotHeight * b.solved / scale;
        svg += QStringLiteral("<rect class=\"total\" x=\"%1\" y=\"%2\" width=\"%3\" "
                              "height=\"%4\" fill=\"#e4e8ef\"/>\n")
                   .arg(Number(x), Number(baseline - totalHeight), Number(barWidth),
                        Number(totalHeight));
        svg += QStringLiteral("<rect class=\"bar\" data-level=\"%5\" data-count=\"%6\" "
                              "x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"#2f6fb5\"/>\n")
                   .arg(Number(x), Number(baseline - height), Number(barWidth), Number(height))
                   .arg(b.level)
                   .arg(b.solved);
        const double centre = x + barWidth / 2;
        svg += QStringLiteral("<text class=\"label\" x=\"%1\" y=\"%2\" text-anchor=\"middle\" "
                              "font-size=\"12\">L%3</text>\n")
                   .arg(Number(centre), Number(baseline + 16))
                   .arg(b.level);
        // Shows "solved/total" when the library has exercises at that level, and the solved count
        // alone otherwise.
        const QString value = b.total > 0 ? QStringLiteral("%1/%2").arg(b.solved).arg(b.total)
                                          : QString::number(b.solved);
        svg += QStringLiteral("<text class=\"value\" x=\"%1\" y=\"%2\" text-anchor=\"middle\" "
                              "font-size=\"11\">%3</text>\n")
                   .arg(Number(centre), Number(baseline - std::max(height, totalHeight) - 4),
                        value);
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

QString FaultsPerWeekSvg(const WeeklyFaults& weekly) {
    int scale = 1;
    for (const auto& s : weekly.series) {
        for (int c : s.counts) {
            scale = std::max(scale, c);
        }
    }
    // The legend column sits to the right of the plot, so the picture is 560 + 150 = 710 wide.
    const double width = kLineChartWidth + kLegendWidth;
    // The legend may run below the plot when many families failed.
    const double height =
        std::max(kChartHeight, kMarginTop + 18.0 * static_cast<double>(weekly.series.size()));
    const double plotRight = kLineChartWidth - kMarginRight;
    const double plotWidth = plotRight - kMarginLeft;
    const double baseline = kMarginTop + kPlotHeight;
    const size_t n = weekly.weeks.size();
    // A single week is centred. Otherwise the weeks are spread evenly from the left margin to
    // plotRight, with the last week at plotRight.
    auto xOf = [&](size_t week) {
        return n <= 1 ? kMarginLeft + plotWidth / 2
                      : kMarginLeft + plotWidth * static_cast<double>(week) /
                                          static_cast<double>(n - 1);
    };
    // A count of zero lies on the baseline, and the largest count reaches the top margin.
    auto yOf = [&](int count) { return baseline - kPlotHeight * count / scale; };

    QString svg = QStringLiteral(
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart weeks\" "
                      "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" role=\"img\" "
                      "aria-label=\"週ごとの規則別の誤り\">\n")
                      .arg(width)
                      .arg(height);
    svg += QStringLiteral("<line class=\"axis\" x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" "
                          "stroke=\"#444\"/>\n")
               .arg(Number(kMarginLeft), Number(baseline), Number(plotRight));
    svg += QStringLiteral("<line class=\"axis\" x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" "
                          "stroke=\"#444\"/>\n")
               .arg(Number(kMarginLeft), Number(kMarginTop), Number(baseline));
    svg += QStringLiteral("<text class=\"scale\" x=\"%1\" y=\"%2\" text-anchor=\"end\" "
                          "font-size=\"11\">%3</text>\n")
               .arg(Number(kMarginLeft - 6), Number(kMarginTop + 4))
               .arg(scale);
    // Week labels; with many weeks only every few of them, so that they do not overlap.
    const size_t step = std::max<size_t>(1, (n + 7) / 8);
    for (size_t w = 0; w < n; w += step) {
        svg += QStringLiteral("<text class=\"week\" x=\"%1\" y=\"%2\" text-anchor=\"middle\" "
                              "font-size=\"11\">%3</text>\n")
                   .arg(Number(xOf(w)), Number(baseline + 16),
                        weekly.weeks[w].toString(QStringLiteral("M/d")));
    }
    for (size_t i = 0; i < weekly.series.size(); ++i) {
        const auto& s = weekly.series[i];
        // The palette has 10 colours, so the 11th family takes the first colour again.
        const QString colour = QString::fromLatin1(kPalette[i % std::size(kPalette)]);
        QStringList points;
        for (size_t w = 0; w < s.counts.size(); ++w) {
            points << Number(xOf(w)) + QLatin1Char(',') + Number(yOf(s.counts[w]));
        }
        // Family keys go into attributes, so they are escaped first.
        const QString key = s.family.toHtmlEscaped();
        svg += QStringLiteral("<polyline class=\"series\" data-family=\"%1\" points=\"%2\" "
                              "fill=\"none\" stroke=\"%3\" stroke-width=\"2\"/>\n")
                   .arg(key, points.join(QLatin1Char(' ')), colour);
        for (size_t w = 0; w < s.counts.size(); ++w) {
            svg += QStringLiteral("<circle class=\"point\" data-family=\"%1\" cx=\"%2\" "
                                  "cy=\"%3\" r=\"3\" fill=\"%4\"/>\n")
                       .arg(key, Number(xOf(w)), Number(yOf(s.counts[w])), colour);
        }
        // The rows go down from the top margin; the colour square sits 10 units above the text's
        // baseline.
        const double legendY = kMarginTop + 18.0 * static_cast<double>(i);
        svg += QStringLiteral("<rect class=\"legend-key\" x=\"%1\" y=\"%2\" width=\"12\" "
                              "height=\"12\" fill=\"%3\"/>\n")
                   .arg(Number(kLineChartWidth), Number(legendY - 10), colour);
        svg += QStringLiteral("<text class=\"legend\" data-family=\"%1\" x=\"%2\" y=\"%3\" "
                              "font-size=\"12\">%4</text>\n")
                   .arg(key, Number(kLineChartWidth + 18), Number(legendY),
                        FamilyDisplayName(s.family).toHtmlEscaped());
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

}  // namespace quillane::record
