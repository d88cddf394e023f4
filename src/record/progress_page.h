// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTimeZone>
#include <QUrl>
#include <vector>

#include "record/attempt.h"
#include "record/next_exercise.h"

namespace quillane::record {

// The title of the page and of its menu command.
inline const QString kProgressPageTitle = QStringLiteral("学習記録");

struct ProgressPageInput {
    std::vector<Attempt> attempts;          // the record, oldest first
    std::vector<LibraryExercise> library;   // the shipped exercises
    QUrl contentFolder;  // the content folder ("file:///…/contents/"): the page's base, so
                         // that its links read as the catalogue's do
    QUrl exportAddress;  // where the export link points; the browser turns it into the
                         // CSV export instead of following it
    QTimeZone zone = QTimeZone::systemTimeZone();  // the student's weeks
};

// The 学習記録 page: the number of attempts and solved exercises, the solved exercises per
// level (bar chart), the faults per family per week (line chart), the three families failed
// most with links to their commentary pages, 次の課題 as a harmony link that opens the
// exercise as a catalogue link does, and the CSV export link. An empty record shows a short
// welcome with the first exercise instead of the charts. Self-contained: the charts are
// inline SVG, and the page holds no script.
QString ProgressPageHtml(const ProgressPageInput& input);

// The harmony link of an exercise, relative to the content folder
// ("hmopen/contents/ex/q05.hm").
QString ExerciseLink(const LibraryExercise& exercise);

}  // namespace quillane::record
