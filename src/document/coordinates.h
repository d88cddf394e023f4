// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace quillane::document {

// Reading positions of the score canvas. Units are canvas pixels, y downwards; every
// function is applied to an element's centre. Rounding is half-to-even and division
// truncates toward zero, which decides the edges of slots and steps.

// Raw step 0..32 of a y position: below y = 125 the treble-staff formula (steps + 9),
// otherwise the bass-staff formula.
int16_t RawStepOfY(float y);
// Staff step 0..23 (F2..A5) of a y position.
int16_t StaffStepOfY(float y);
// Time slot (1-based) of an x position.
int16_t TimeSlotOfX(float x);
// Measure and beat (1-based) of an x position with B beats per measure. B must be >= 1.
int16_t MeasureOfX(float x, int beatsPerMeasure);
int16_t BeatOfX(float x, int beatsPerMeasure);

// y of the note-head centre of staff step e on the bass or treble staff.
constexpr float BassStaffY(int e) { return 194.0F - 4.0F * static_cast<float>(e); }
constexpr float TrebleStaffY(int e) { return 154.0F - 4.0F * static_cast<float>(e); }

}  // namespace quillane::document
