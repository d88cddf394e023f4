// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/coordinates.h"

#include <algorithm>

#include "core/numeric.h"

namespace quillane::document {

using core::DivTrunc;
using core::ModSigned;
using core::RoundHalfEven;

int16_t RawStepOfY(float y) {
    if (y < 125.0F) {
        // Treble formula. For y = 100: 155.6 − 100 rounds to 56, 56 / 4 = 14, and 14 + 9 = 23.
        return static_cast<int16_t>(DivTrunc(RoundHalfEven(155.6 - static_cast<double>(y)), 4) + 9);
    }
    // Bass formula. For y = 170: 25 / 4 = 6. Just below y = 195, small negative values truncate to
    // 0.
    return static_cast<int16_t>(DivTrunc(RoundHalfEven(195.0 - static_cast<double>(y)), 4));
}

int16_t StaffStepOfY(float y) {
    int r = RawStepOfY(y);
    // Raw steps above 16 come from the treble formula; removing the 9 puts them on the continuous
    // 0..23 scale.
    if (r > 16) {
        r -= 9;
    }
    return static_cast<int16_t>(std::clamp(r, 0, 23));
}

int16_t TimeSlotOfX(float x) {
    // Slots are 50 px wide from x = 110. For example, x = 160 gives 1 + 1 = 2, and anything from
    // about 86 to 159 gives slot 1.
    return static_cast<int16_t>(DivTrunc(RoundHalfEven(static_cast<double>(x) - 110.0), 50) + 1);
}

int16_t MeasureOfX(float x, int beatsPerMeasure) {
    // Beats count from 0. For x = 360 with 4 beats: 250 / 50 = 5, so measure 5 / 4 + 1 = 2.
    const int beats = DivTrunc(RoundHalfEven(static_cast<double>(x) - 110.0), 50);
    return static_cast<int16_t>(DivTrunc(beats, beatsPerMeasure) + 1);
}

int16_t BeatOfX(float x, int beatsPerMeasure) {
    const int beats = DivTrunc(RoundHalfEven(static_cast<double>(x) - 110.0), 50);
    // Same beat count as above; x = 360 with 4 beats gives beat 5 mod 4 + 1 = 2.
    return static_cast<int16_t>(ModSigned(beats, beatsPerMeasure) + 1);
}

}  // namespace quillane::document
