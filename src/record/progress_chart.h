// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QTimeZone>
#include <vector>

#include "record/attempt.h"
#include "record/next_exercise.h"

namespace quillane::record {

// One bar of the solved-per-level chart.
struct LevelBar {
    int level = 0;
    int solved = 0;  // distinct exercises of the level with a solved attempt
    int total = 0;   // exercises of the level in the library (0 when it has none)
};

// The levels of the library and of the record, lowest first, with their solved exercises.
// Exercises of the record that are not in the library count at their code's level; codes
// without a level are left out.
std::vector<LevelBar> SolvedPerLevel(const std::vector<LibraryExercise>& library,
                                     const std::vector<Attempt>& attempts);

// Faults per family per week. Weeks start on Monday in the given time zone and run without
// a gap from the week of the first attempt to the week of the last one; an attempt without a
// valid time is left out.
struct WeeklyFaults {
    std::vector<QDate> weeks;  // the Monday of each week
    struct Series {
        QString family;           // the family key
        std::vector<int> counts;  // one per week
    };
    std::vector<Series> series;  // families with at least one fault, most faults first
};
WeeklyFaults FaultsPerWeek(const std::vector<Attempt>& attempts, const QTimeZone& zone);

// The bar chart as an SVG element: one <rect class="bar" data-level data-count> per level,
// its height in proportion to the solved exercises on a scale up to the largest level; a
// pale <rect class="total"> behind it for the level's size; the label "L<n>" under it and
// "solved/total" above it.
QString SolvedPerLevelSvg(const std::vector<LevelBar>& bars);

// The line chart as an SVG element: one <polyline class="series" data-family> per family
// with one point per week (x in week order, y in proportion to the faults on a scale up to
// the largest weekly count), a dot per point, the week's Monday ("12/7") under the axis and
// a legend with the families' names.
QString FaultsPerWeekSvg(const WeeklyFaults& weekly);

// A family's display name: its Japanese name, or the key itself when it is not known.
QString FamilyDisplayName(const QString& key);

}  // namespace quillane::record
