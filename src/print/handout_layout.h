// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "document/records.h"
#include "print/page_layout.h"

namespace quillane::print {

// A handout: exercises printed on A4 sheets for students to work on by hand, each with its
// title, code and bar numbers, as many to a sheet as fit at the chosen staff size, never an
// exercise cut across two sheets.
//
// Sheet units: one pixel of the page picture as the ordinary PDF prints it (the large staff
// size), 360 / 3.58 to the inch. y grows downwards from the sheet's top edge.

enum class StaffSize { Small, Medium, Large };

// "small", "medium", "large"; nothing for any other word.
std::optional<StaffSize> StaffSizeNamed(const QString& name);
// Page picture pixels to sheet units: 0.6, 0.75 and 1 (staves about 5, 6 and 8 mm high).
double ScaleOfStaffSize(StaffSize size);

constexpr double kSheetUnitsPerMm = 360.0 / 3.58 / 25.4;
constexpr double kSheetWidth = 210 * kSheetUnitsPerMm;
constexpr double kSheetHeight = 297 * kSheetUnitsPerMm;
constexpr double kSheetMargin = 40;           // all four sides (about 10 mm)
constexpr double kNameLineHeight = 36;        // the name line and the space below it
constexpr double kExerciseHeaderHeight = 30;  // the exercise's title line
constexpr double kExerciseGap = 14;           // between two exercises on a sheet
// The band of a system the sheet shows: from 24 below its top (above its highest note) to
// 24 below the next system's top (below its chord names), as the paged PDF cuts it.
constexpr double kSystemBandOffset = 24;

inline const QString kNameLineText = QStringLiteral("氏名＿＿＿＿ 日付＿＿＿＿");

struct HandoutOptions {
    StaffSize staffSize = StaffSize::Medium;
    bool nameLine = false;
    bool answers = false;          // one correct answer per exercise, else empty staves
    std::optional<uint64_t> seed;  // repeatable answers; a fresh draw without it
};

// What the layout needs of an exercise: its length and metre.
struct HandoutExercise {
    int measures = 0;
    int beats = 0;
    int unit = 0;
};
HandoutExercise HandoutExerciseOf(const document::ExerciseRecord& exercise);

// One exercise placed on a sheet.
struct HandoutBlock {
    int exercise = 0;  // index in the handout's list
    int sheet = 0;     // from 0
    double top = 0;    // sheet y of the title line
    double left = 0;   // sheet x of the page picture's x 0
    double scale = 1;  // page picture pixels to sheet units
    PageLayout layout;

    // Sheet y of the page picture's y 0: the first system's band starts right below the title.
    double MusicOrigin() const { return top + kExerciseHeaderHeight - kSystemBandOffset * scale; }
    double MusicHeight() const { return layout.Systems() * kSystemHeight * scale; }
    double Height() const { return kExerciseHeaderHeight + MusicHeight(); }
};

struct HandoutLayout {
    std::vector<HandoutBlock> blocks;  // in the order of the exercises
    int sheets = 0;

    int SystemsOnSheet(int sheet) const;
    int ExercisesOnSheet(int sheet) const;
};

// Lays the exercises out in order: each goes on the current sheet when it fits below the
// exercises already there, else it starts a new sheet. The staves span the sheet between its
// side margins. An exercise taller than a whole sheet at the chosen size gets a sheet of its
// own and is drawn smaller, so that it still is not cut.
HandoutLayout LayOutHandout(const std::vector<HandoutExercise>& exercises,
                            const HandoutOptions& options);

// The number of the first measure of a system (from 1).
int FirstMeasureOfSystem(const PageLayout& layout, int system);

// The key and metre in Japanese: "ハ長調 4分の4拍子".
QString KeyAndMetreText(const document::ExerciseRecord& exercise);
// The title of an exercise: its text (on one line) followed by the key and metre.
QString ExerciseTitle(const document::ExerciseRecord& exercise);

}  // namespace quillane::print
