// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <QString>
#include <string>

namespace quillane::solver {

// Exact counts of chord sequences and answers. They outgrow 64 bits (a 32-chord exercise
// with a given soprano has some 5 x 10^19 chord sequences) and may outgrow 128 bits, so they
// are arbitrary-precision integers; the counting loops run in 128 bits first and repeat in
// arbitrary precision only when a sum would not fit.
using Count = mpz_class;
using Count128 = unsigned __int128;

// Thrown by AddCounts when a 128-bit sum would wrap.
struct CountOverflow {};

inline void AddCounts(Count128& to, Count128 add) {
    if (__builtin_add_overflow(to, add, &to)) {
        throw CountOverflow{};
    }
}
inline void AddCounts(Count& to, const Count& add) {
    to += add;
}

inline Count ToCount(Count128 v) {
    Count out = static_cast<unsigned long>(v >> 64);
    out <<= 64;
    out += static_cast<unsigned long>(v & ~static_cast<unsigned long>(0));
    return out;
}
inline Count ToCount(const Count& v) {
    return v;
}

inline std::string Digits(const Count& c) {
    return c.get_str();
}
inline QString DigitsText(const Count& c) {
    return QString::fromStdString(c.get_str());
}

}  // namespace quillane::solver
