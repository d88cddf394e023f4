// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/catalogue_marks.h"

#include <map>

namespace quillane::record {

// Groups the attempts by trimmed code in a std::map, so the list comes out sorted by code as
// QString compares it. Each entry counts all its attempts and stays solved once any one of them
// was solved.
std::vector<ExerciseProgress> ProgressByExercise(const std::vector<Attempt>& attempts) {
    std::map<QString, ExerciseProgress> byCode;
    for (const Attempt& attempt : attempts) {
        const QString code = attempt.code.trimmed();
        // A code that is empty or only spaces belongs to no exercise.
        if (code.isEmpty()) {
            continue;
        }
        ExerciseProgress& progress = byCode[code];
        progress.code = code;
        ++progress.attempts;
        progress.solved = progress.solved || attempt.solved;
    }
    std::vector<ExerciseProgress> list;
    list.reserve(byCode.size());
    for (auto& [code, progress] : byCode) {
        list.push_back(std::move(progress));
    }
    return list;
}

QString MarkText(const ExerciseProgress& progress) {
    if (progress.solved) {
        return QStringLiteral("正解済 ✓");
    }
    // An entry that has no attempts and is not solved gets an empty mark.
    return progress.attempts > 0 ? QStringLiteral("挑戦中") : QString();
}

}  // namespace quillane::record
