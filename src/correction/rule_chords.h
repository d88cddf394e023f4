// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/chord_catalogue.h"

namespace quillane::correction {

// Chord symbols that the rules compare by name. Every other caption is Other.
enum class CaptionId : uint8_t { Other, I, If, Is, II, IIf, V, V7, V7so, V9s, VI };

// Degree of a chord as the rules see it; None stands for the missing chord before chord 1.
enum class Degree : int8_t { None = -2, Unknown = -1, I = 0, II, IV, V, VI };

// A chord definition reduced to what the rules read, resolved once when the catalogue is
// loaded so that the checks compare small numbers only.
struct RuleChord {
    bool present = false;
    Degree group = Degree::None;
    CaptionId caption = CaptionId::Other;
    int8_t invert = -1;    // Invert as written; -1 when the field is empty
    int8_t invertNum = 0;  // Invert read as a number (empty reads as 0)
    int8_t assign = 0;     // 0 triad, 7, 9
    int8_t root = 0;       // degree pitch class of the root
    int8_t bass = 0;       // degree pitch class of the bass tone
    int8_t noteCount = 0;  // non-empty Note1..Note4
    std::array<int8_t, 4> notes{};
    uint16_t noteMask = 0;  // bit d set when degree pitch class d is one of the notes
    std::array<int8_t, 12> toneFunction{};  // ToneFunction of each degree pitch class
};

// The chord catalogue in the form the rule engine reads: one RuleChord per code, found by
// indexing. Built once from a loaded catalogue; a code the catalogue does not hold reads as
// an absent chord (present == false).
class RuleCatalogue {
public:
    RuleCatalogue() = default;
    explicit RuleCatalogue(const core::ChordCatalogue& catalogue);

    // The chord of a code; the empty chord (present == false) for an absent or out-of-range
    // code.
    const RuleChord& At(int code) const {
        return (code > 0 && code < static_cast<int>(m_chords.size()))
                   ? m_chords[static_cast<size_t>(code)]
                   : m_absent;
    }
    // The chord that stands before chord 1: every field empty.
    static const RuleChord& NoChord();

    static CaptionId CaptionIdOf(const QString& caption);

private:
    std::vector<RuleChord> m_chords;
    RuleChord m_absent;
};

}  // namespace quillane::correction
