// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace quillane::document {

// First record of a harmony file.
struct HeaderRecord {
    QString Signature = QStringLiteral("Velmarine");
    int16_t FileVersion = 1;
};

// The score's frame and the exercise properties, in stored order.
struct ExerciseRecord {
    int16_t MeasureCount = 0;
    int16_t ValidChordCount = 0;
    QString Advice;
    QString ExerciseName;
    QString ExerciseText;
    int16_t HalfCadenceCount = 0;
    int16_t SaveCount = 0;
    int16_t EssentialChordCount = 0;
    int16_t BassExercise = 0;      // -1 the bass is given, 0 the soprano is given
    int16_t PracticeExercise = 0;  // -1 practice exercise
    int16_t Minor = 0;             // -1 minor key
    int16_t KeySignature = 0;      // -7..+7
    QString MailAddress;
    QString HomePageAddress;
    int16_t Unused15 = 0;
    QString HalfCadences;  // four-digit time slots run together
    QString Unused17;
    QString ClassificationCode;
    int16_t BeatsPerMeasure = 0;
    int16_t BeatUnit = 0;

    bool IsMinor() const { return Minor != 0; }
    bool IsBassExercise() const { return BassExercise != 0; }
    int SlotCount() const { return static_cast<int>(MeasureCount) * BeatsPerMeasure; }
};

}  // namespace quillane::document
