// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>

namespace quillane::core {

// Number rules shared by every formula of the program: reals become integers by rounding
// halves to the even neighbour, integer division truncates toward zero, and the remainder
// keeps the sign of the dividend. Several geometry formulas (time slots, staff steps) give
// other answers under any other rule.

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
inline int RoundHalfEven(double x) {
    return static_cast<int>(std::nearbyint(x));  // default FE_TONEAREST is half-to-even
}

// Integer division truncated toward zero (-7 div 2 = -3). b must not be 0.
constexpr int DivTrunc(int a, int b) { return a / b; }

// Remainder with the sign of the dividend (-7 mod 3 = -1). b must not be 0.
constexpr int ModSigned(int a, int b) { return a % b; }

// Remainder in 0..b-1 for positive b, for table lookups by pitch class.
constexpr int ModFloor(int a, int b) {
    int r = a % b;
    return r < 0 ? r + b : r;
}

}  // namespace quillane::core
