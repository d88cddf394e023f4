// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/handout_layout.h"

#include <algorithm>
#include <cmath>

#include "core/pitch.h"

namespace quillane::print {

std::optional<StaffSize> StaffSizeNamed(const QString& name) {
    if (name == QStringLiteral("small")) {
        return StaffSize::Small;
    }
    if (name == QStringLiteral("medium")) {
        return StaffSize::Medium;
    }
    if (name == QStringLiteral("large")) {
        return StaffSize::Large;
    }
    return std::nullopt;
}

// Large leaves the switch and gets 1.0, as does any value outside the three cases.
double ScaleOfStaffSize(StaffSize size) {
    switch (size) {
        case StaffSize::Small:
            return 0.6;
        case StaffSize::Medium:
            return 0.75;
        case StaffSize::Large:
            break;
    }
    return 1.0;
}

HandoutExercise HandoutExerciseOf(const document::ExerciseRecord& exercise) {
    // Fields in the order measures, beats, unit.
    return {exercise.MeasureCount, exercise.BeatsPerMeasure, exercise.BeatUnit};
}

int HandoutLayout::SystemsOnSheet(int sheet) const {
    int systems = 0;
    for (const HandoutBlock& block : blocks) {
        // Adds up the systems of every block placed on that sheet; a sheet with no blocks gives 0.
        systems += block.sheet == sheet ? block.layout.Systems() : 0;
    }
    return systems;
}

int HandoutLayout::ExercisesOnSheet(int sheet) const {
    return static_cast<int>(std::count_if(
        blocks.begin(), blocks.end(), [sheet](const HandoutBlock& b) { return b.sheet == sheet; }));
}

HandoutLayout LayOutHandout(const std::vector<HandoutExercise>& exercises,
                            const HandoutOptions& options) {
    HandoutLayout out;
    const double chosen = ScaleOfStaffSize(options.staffSize);
    // The sheet y of the first title line on every sheet: 40, or 76 with the name line.
    const double first = kSheetMargin + (options.nameLine ? kNameLineHeight : 0);
    const double bottom = kSheetHeight - kSheetMargin;
    const double staffLength = kSheetWidth - 2 * kSheetMargin;
    double y = first;
    bool sheetEmpty = true;
    for (size_t i = 0; i < exercises.size(); ++i) {
        const HandoutExercise& ex = exercises[i];
        HandoutBlock block;
        block.exercise = static_cast<int>(i);
        // The systems of an exercise depend on its metre only; how tall they are on the
        // sheet depends on the scale.
        const PageLayout probe =
            LayOutPage(ex.measures, ex.beats, ex.unit, 1000, PageVariant::Normal);
        // At least one system, so an exercise without measures still gets a finite scale below.
        const int systems = std::max(probe.Systems(), 1);
        // The music height a whole sheet offers below one title line: about 1136 - 40 - 30 = 1066
        // units without a name line.
        const double room = bottom - first - kExerciseHeaderHeight;
        // The chosen scale, lowered only when the exercise's systems would not fit the whole room
        // at it.
        block.scale = std::min(chosen, room / (systems * kSystemHeight));
        // The page picture's own margins stand outside the sheet's: its staff starts on the
        // sheet's left margin and its right end (for a full system) on the right margin.
        const PageMargins margins = MarginsOf(PageVariant::Normal);
        // Picture width so that after scaling its staff spans the sheet between the margins: at
        // 0.75 the 751-unit staff needs about 1002 picture pixels plus the picture's own margins.
        const double width = staffLength / block.scale + margins.left + margins.right;
        block.layout = LayOutPage(ex.measures, ex.beats, ex.unit,
                                  static_cast<int>(std::lround(width)), PageVariant::Normal);
        block.layout.margins.title = false;  // the sheet draws its own title line
        // Shifts the picture left by its scaled left margin so that its staff begins on the
        // sheet's margin.
        block.left = kSheetMargin - margins.left * block.scale;
        const double gap = sheetEmpty ? 0 : kExerciseGap;
        // A block on an empty sheet is never moved on, so an exercise taller than the room cannot
        // start sheet after sheet.
        if (!sheetEmpty && y + gap + block.Height() > bottom) {
            ++out.sheets;
            y = first;
            sheetEmpty = true;
        }
        // The gap goes only between two exercises on one sheet, never above the first.
        block.top = y + (sheetEmpty ? 0 : kExerciseGap);
        block.sheet = out.sheets;
        y = block.top + block.Height();
        sheetEmpty = false;
        out.blocks.push_back(block);
    }
    // During the loop sheets is the index of the current sheet; here it becomes a count, 0 when
    // there are no exercises.
    out.sheets = out.blocks.empty() ? 0 : out.sheets + 1;
    return out;
}

// With measuresOf {3, 3, 2}, system 2 starts at 1 + 3 + 3 = 7; a system past the last gives one
// past the final measure, 9.
int FirstMeasureOfSystem(const PageLayout& layout, int system) {
    int measure = 1;
    for (int n = 0; n < system && n < layout.Systems(); ++n) {
        measure += layout.measuresOf[n];
    }
    return measure;
}

QString KeyAndMetreText(const document::ExerciseRecord& exercise) {
    const QString key =
        core::KeyDisplayName(core::KeyText(exercise.KeySignature, exercise.IsMinor()), 2);
    // The unit fills %2 and the beats %3: BeatUnit 4 and 3 beats give "4分の3拍子".
    return QStringLiteral("%1 %2分の%3拍子")
        .arg(key)
        .arg(exercise.BeatUnit)
        .arg(exercise.BeatsPerMeasure);
}

QString ExerciseTitle(const document::ExerciseRecord& exercise) {
    // simplified() trims and turns line breaks and runs of spaces into single spaces, so a blank
    // text leaves only the key and metre.
    const QString text = exercise.ExerciseText.simplified();
    const QString keyAndMetre = KeyAndMetreText(exercise);
    // The two parts are joined with a full-width space.
    return text.isEmpty() ? keyAndMetre : text + QStringLiteral("　") + keyAndMetre;
}

}  // namespace quillane::print
