// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small records and a small library for the record's tests.

#include <QDateTime>
#include <QTimeZone>
#include <initializer_list>
#include <utility>

#include "record/attempt.h"
#include "record/next_exercise.h"

namespace quillane::record::testing {

// An attempt at `code` on the given UTC day and hour; solved when it has no faults.
inline Attempt MakeAttempt(const QString& code, QDate day, int hour,
                           std::initializer_list<const char*> faultFamilies = {}) {
    Attempt a;
    a.time = QDateTime(day, QTime(hour, 0), QTimeZone::utc());
    a.code = code;
    a.exerciseId = code + QStringLiteral("-id");
    a.file = QStringLiteral("/home/student/%1.hm").arg(code);
    a.minutes = 12.5;
    int measure = 1;
    for (const char* family : faultFamilies) {
        a.faults.push_back({QString::fromLatin1(family), measure++, 2, {4, 3}});
    }
    a.solved = a.faults.empty();
    a.headline = a.solved ? 39 : 40;
    a.headlineText = a.solved ? QStringLiteral("正解です") : QStringLiteral("誤りがあります");
    return a;
}

inline LibraryExercise MakeExercise(const char* code, int chordRange, bool minor,
                                    bool bassGiven) {
    LibraryExercise x;
    x.code = QString::fromLatin1(code);
    x.level = LevelOfCode(x.code);
    x.number = NumberOfCode(x.code);
    x.name = x.code + QStringLiteral(" の課題");
    x.file = QStringLiteral("contents/ex/q%1.hm").arg(x.number, 2, 10, QLatin1Char('0'));
    x.chordRange = chordRange;
    x.minor = minor;
    x.bassGiven = bassGiven;
    return x;
}

// Two levels: a major bass exercise, a minor one and a given soprano at level 1; a major and
// a minor one at level 2.
inline std::vector<LibraryExercise> SmallLibrary() {
    return {MakeExercise("L1-01", 5, false, true), MakeExercise("L1-02", 5, true, true),
            MakeExercise("L1-03", 5, false, false), MakeExercise("L2-04", 9, false, true),
            MakeExercise("L2-05", 9, true, true)};
}

}  // namespace quillane::record::testing
