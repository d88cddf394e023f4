// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/progress_chart.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QXmlStreamReader>

#include "record_fixture.h"

namespace quillane::record {
namespace {

using testing::MakeAttempt;
using testing::SmallLibrary;

// One element of a chart as the SVG parser read it.
struct SvgElement {
    QString name;
    QMap<QString, QString> attributes;
    QString text;
    double Number(const char* attribute) const {
        return attributes.value(QString::fromLatin1(attribute)).toDouble();
    }
};

// Every element of the SVG, in document order; fails the test when it is not well-formed.
std::vector<SvgElement> ParseSvg(const QString& svg) {
    // The open stack holds indexes into elements, not pointers, because push_back may reallocate.
    // Its top is the innermost open element, which receives character data, so text inside a child
    // is never added to its parent.
    std::vector<SvgElement> elements;
    QXmlStreamReader xml(svg);
    std::vector<size_t> open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            SvgElement e;
            e.name = xml.name().toString();
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                e.attributes.insert(a.name().toString(), a.value().toString());
            }
            open.push_back(elements.size());
            elements.push_back(e);
        } else if (xml.isCharacters() && !open.empty()) {
            elements[open.back()].text += xml.text().toString();
        } else if (xml.isEndElement()) {
            open.pop_back();
        }
    }
    // These are EXPECT checks, not ASSERT, because gtest's ASSERT macros only work in functions
    // returning void; the caller still gets whatever was parsed.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_FALSE(elements.empty());
    if (!elements.empty()) {
        // The root must be the svg element; the many-family test reads its width and height.
        EXPECT_EQ(elements.front().name, QStringLiteral("svg"));
    }
    return elements;
}

// Matches the whole class attribute exactly, so an element with several classes is not found.
// Document order is kept, which lets the tests pair the i-th bar with the i-th level.
std::vector<SvgElement> OfClass(const std::vector<SvgElement>& all, const char* cls) {
    std::vector<SvgElement> found;
    for (const SvgElement& e : all) {
        if (e.attributes.value(QStringLiteral("class")) == QLatin1String(cls)) {
            found.push_back(e);
        }
    }
    return found;
}

// Splits a polyline's points attribute on blanks into "x,y" pairs. A malformed pair fails the
// check but still yields a point, because QStringList::value returns an empty string past the end
// and that reads as 0.
std::vector<std::pair<double, double>> Points(const SvgElement& polyline) {
    std::vector<std::pair<double, double>> points;
    for (const QString& p :
         polyline.attributes.value(QStringLiteral("points")).split(' ', Qt::SkipEmptyParts)) {
        const QStringList xy = p.split(',');
        EXPECT_EQ(xy.size(), 2);
        points.emplace_back(xy.value(0).toDouble(), xy.value(1).toDouble());
    }
    return points;
}

// 2 November 2026 is a Monday, so it starts the first week in the weekly tests, and each
// addDays(7) steps exactly one week.
const QDate kMonday(2026, 11, 2);

// Level 1: L1-01 solved twice and L1-03 solved; L1-02 only tried. Level 2: nothing solved.
// An exercise outside the library solved at level 4.
std::vector<Attempt> SmallRecord() {
    // MakeAttempt's third argument is the hour. An attempt without a fault list counts as solved;
    // one with faults does not.
    return {MakeAttempt("L1-01", kMonday, 9, {"fifth"}), MakeAttempt("L1-01", kMonday, 10),
            MakeAttempt("L1-01", kMonday.addDays(1), 10), MakeAttempt("L1-03", kMonday, 11),
            MakeAttempt("L1-02", kMonday, 12, {"octave"}), MakeAttempt("L4-77", kMonday, 13)};
}

// Expected rows are level, solved, total. Level 1 counts L1-01 once though it was solved twice,
// plus L1-03: 2 of 3. Level 2 gets a bar, 0 of 2, though never tried, so levels come from the
// library. L4-77 gives level 4 a bar of 1 solved out of 0. No level 3 appears, as neither library
// nor record has one.
TEST(SolvedPerLevel, CountsDistinctSolvedExercisesAgainstTheLibrary) {
    const std::vector<LevelBar> bars = SolvedPerLevel(SmallLibrary(), SmallRecord());
    ASSERT_EQ(bars.size(), 3u);
    const int expected[][3] = {{1, 2, 3}, {2, 0, 2}, {4, 1, 0}};
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].level, expected[i][0]);
        EXPECT_EQ(bars[i].solved, expected[i][1]);
        EXPECT_EQ(bars[i].total, expected[i][2]);
    }
}

TEST(SolvedPerLevelSvg, OneBarPerLevelWithItsLabelAndAHeightInProportion) {
    // Level 5 has a total of 0, checking that a bar is still drawn and that its value label drops
    // the denominator.
    const std::vector<LevelBar> bars = {{1, 4, 4}, {2, 2, 8}, {3, 0, 5}, {5, 1, 0}};
    const auto svg = ParseSvg(SolvedPerLevelSvg(bars));
    const auto rects = OfClass(svg, "bar");
    const auto totals = OfClass(svg, "total");
    const auto labels = OfClass(svg, "label");
    const auto values = OfClass(svg, "value");
    ASSERT_EQ(rects.size(), bars.size());
    ASSERT_EQ(totals.size(), bars.size());
    ASSERT_EQ(labels.size(), bars.size());
    ASSERT_EQ(values.size(), bars.size());
    // Heights are compared in units of one exercise, taken from level 1, whose 4 solved give its
    // bar 4 units; this keeps the chart's pixel size out of the test.
    const double unit = rects[0].Number("height") / 4;  // level 1: 4 solved
    ASSERT_GT(unit, 0);
    // SVG y grows downward, so the bottom edge is y plus height, and every bar and total must
    // share this edge.
    const double baseline = rects[0].Number("y") + rects[0].Number("height");
    const QString expectedValues[] = {"4/4", "2/8", "0/5", "1"};
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rects[i].attributes.value("data-level").toInt(), bars[i].level);
        EXPECT_EQ(rects[i].attributes.value("data-count").toInt(), bars[i].solved);
        // The 0.11 tolerance allows coordinates written with one decimal.
        EXPECT_NEAR(rects[i].Number("height"), unit * bars[i].solved, 0.11);
        EXPECT_NEAR(totals[i].Number("height"), unit * bars[i].total, 0.11);
        // Every bar stands on the axis, left to right in level order.
        EXPECT_NEAR(rects[i].Number("y") + rects[i].Number("height"), baseline, 0.11);
        EXPECT_NEAR(totals[i].Number("y") + totals[i].Number("height"), baseline, 0.11);
        if (i > 0) {
            // Each bar begins strictly to the right of the previous bar's right edge, so bars
            // neither overlap nor touch.
            EXPECT_GT(rects[i].Number("x"), rects[i - 1].Number("x") + rects[i - 1].Number("width"));
        }
        EXPECT_EQ(labels[i].text, QStringLiteral("L%1").arg(bars[i].level));
        EXPECT_EQ(values[i].text, expectedValues[i]);
    }
    // The largest level (8 exercises) fills the plot: the scale is not the solved maximum.
    EXPECT_NEAR(totals[1].Number("height"), 2 * rects[0].Number("height"), 0.11);
}

// Worked case: the Sunday 23:00 UTC attempt falls in the week of 2 Nov in UTC but in the week of 9
// Nov in Tokyo, moving one fifth from the first count to the second. The week of 16 Nov has no
// attempt yet is listed with zeros, and the attempts of 23 and 24 Nov share one week.
TEST(FaultsPerWeek, WeeksRunWithoutGapsFromMondayInTheStudentsZone) {
    // Sunday 8 Nov 23:00 UTC is Monday 9 Nov 08:00 in Tokyo.
    const std::vector<Attempt> record = {
        MakeAttempt("L1-01", kMonday.addDays(2), 10, {"fifth", "fifth", "octave"}),
        MakeAttempt("L1-01", kMonday.addDays(6), 23, {"fifth"}),
        MakeAttempt("L1-02", kMonday.addDays(21), 0, {"octave", "augmented", "augmented"}),
        MakeAttempt("L1-02", kMonday.addDays(22), 0),
    };
    const struct {
        const char* zone;
        std::vector<QDate> weeks;
        std::vector<std::pair<const char*, std::vector<int>>> series;
    } cases[] = {
        {"UTC",
         {kMonday, kMonday.addDays(7), kMonday.addDays(14), kMonday.addDays(21)},
         {{"fifth", {3, 0, 0, 0}}, {"octave", {1, 0, 0, 1}}, {"augmented", {0, 0, 0, 2}}}},
        {"Asia/Tokyo",
         {kMonday, kMonday.addDays(7), kMonday.addDays(14), kMonday.addDays(21)},
         {{"fifth", {2, 1, 0, 0}}, {"octave", {1, 0, 0, 1}}, {"augmented", {0, 0, 0, 2}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // QTimeZone is built from an IANA id, and attempts are placed in weeks by their date in
        // that zone.
        const WeeklyFaults weekly = FaultsPerWeek(record, QTimeZone(c.zone));
        EXPECT_EQ(weekly.weeks, c.weeks);
        ASSERT_EQ(weekly.series.size(), c.series.size());
        for (size_t i = 0; i < c.series.size(); ++i) {
            // Series order is fixed too: fifth, with 3 faults, first, then octave and augmented,
            // with 2 each, in that order.
            EXPECT_EQ(weekly.series[i].family, QString::fromLatin1(c.series[i].first));
            EXPECT_EQ(weekly.series[i].counts, c.series[i].second);
        }
    }
    // An empty record gives no weeks at all, not one empty week.
    EXPECT_TRUE(FaultsPerWeek({}, QTimeZone::utc()).weeks.empty());
    // An attempt without a time has no week, alone or among others.
    Attempt timeless = MakeAttempt("L1-01", kMonday, 9, {"fifth"});
    timeless.time = QDateTime();
    const WeeklyFaults alone = FaultsPerWeek({timeless}, QTimeZone::utc());
    EXPECT_TRUE(alone.weeks.empty());
    EXPECT_TRUE(alone.series.empty());
    std::vector<Attempt> mixed = record;
    // The timeless attempt sits among the others, so any shift in the week span or the counts
    // would show. Its fifth must not be counted, which keeps fifth at 3 in the first week.
    mixed.insert(mixed.begin() + 1, timeless);
    const WeeklyFaults withTimeless = FaultsPerWeek(mixed, QTimeZone::utc());
    EXPECT_EQ(withTimeless.weeks, cases[0].weeks);
    ASSERT_FALSE(withTimeless.series.empty());
    EXPECT_EQ(withTimeless.series[0].counts, (std::vector<int>{3, 0, 0, 0}));
}

TEST(FaultsPerWeekSvg, OnePolylinePerFamilyWithOnePointPerWeekInProportion) {
    // Three weeks and three series, one with an unknown key, are built by hand so the drawing is
    // tested apart from FaultsPerWeek.
    WeeklyFaults weekly;
    weekly.weeks = {kMonday, kMonday.addDays(7), kMonday.addDays(14)};
    weekly.series = {{"fifth", {4, 2, 0}}, {"hidden_octave", {1, 2, 3}}, {"unknown_key", {0, 0, 1}}};
    const auto svg = ParseSvg(FaultsPerWeekSvg(weekly));
    const auto lines = OfClass(svg, "series");
    ASSERT_EQ(lines.size(), weekly.series.size());
    const auto zero = Points(lines[0])[2];  // fifth's third week: no fault
    const auto four = Points(lines[0])[0];  // fifth's first week: the largest count
    // One fault's unit is the vertical distance from fifth's zero point up to its four-fault
    // point, divided by 4; y grows downward, so the zero point has the larger y.
    const double unit = (zero.second - four.second) / 4;
    ASSERT_GT(unit, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].attributes.value("data-family"), weekly.series[i].family);
        const auto points = Points(lines[i]);
        ASSERT_EQ(points.size(), weekly.weeks.size());
        for (size_t w = 0; w < points.size(); ++w) {
            // Each point's height above the zero line must equal its count in units;
            // hidden_octave's third week, for example, sits 3 units up.
            EXPECT_NEAR(zero.second - points[w].second, unit * weekly.series[i].counts[w], 0.11);
            if (w > 0) {
                EXPECT_GT(points[w].first, points[w - 1].first);
            }
            // Every family is drawn at the same week positions.
            EXPECT_NEAR(points[w].first, Points(lines[0])[w].first, 0.01);
        }
    }
    // A dot on every point, a legend line per family with its Japanese name, the weeks'
    // Mondays under the axis.
    EXPECT_EQ(OfClass(svg, "point").size(), 9u);
    // Nine dots are three series times three weeks. The legend entries follow series order.
    const auto legend = OfClass(svg, "legend");
    ASSERT_EQ(legend.size(), 3u);
    EXPECT_EQ(legend[0].text, QStringLiteral("連続5度"));
    EXPECT_EQ(legend[1].text, QStringLiteral("外声の並達8度"));
    EXPECT_EQ(legend[2].text, QStringLiteral("unknown_key"));
    std::vector<QString> weeks;
    for (const SvgElement& e : OfClass(svg, "week")) {
        weeks.push_back(e.text);
    }
    // Week labels are month/day without leading zeros, one per week, in order.
    EXPECT_EQ(weeks, (std::vector<QString>{"11/2", "11/9", "11/16"}));
}

// One week gives every polyline a single point, and listing every family makes the legend as long
// as it can be. Each legend entry's position must stay below the root's width and height.
TEST(FaultsPerWeekSvg, ASingleWeekAndAManyFamilyLegendStayInsideTheChart) {
    WeeklyFaults weekly;
    weekly.weeks = {kMonday};
    for (correction::FaultFamily family : correction::AllFaultFamilies()) {
        weekly.series.push_back({correction::FamilyKey(family), {1}});
    }
    const auto svg = ParseSvg(FaultsPerWeekSvg(weekly));
    // The root's width and height must be plain numbers: a unit suffix would read as 0 and fail
    // the checks below.
    const double height = svg.front().Number("height");
    const double width = svg.front().Number("width");
    const auto lines = OfClass(svg, "series");
    ASSERT_EQ(lines.size(), weekly.series.size());
    for (const SvgElement& line : lines) {
        ASSERT_EQ(Points(line).size(), 1u);
    }
    for (const SvgElement& e : OfClass(svg, "legend")) {
        EXPECT_LT(e.Number("y"), height);
        EXPECT_LT(e.Number("x"), width);
    }
}

}  // namespace
}  // namespace quillane::record
