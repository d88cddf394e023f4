// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "correction/checks.h"
#include "solver/exercise.h"

namespace quillane::solver {

// Four notes of one chord: bass, tenor, alto, soprano (also for a given soprano).
using Voicing = std::array<int16_t, 4>;

// The voicings of a chord at a position of the exercise, in the order they are numbered:
// every combination of the generated voices' candidates (notes within the voice's range that
// belong to the chord and that the grand staff shows and reads back, spelled by their degree
// from F2 to A5, in order of distance from the given note), the voice nearest the given
// note varying slowest, that passes the generator's filters and the correction's rules for a
// single chord (and, at chord 1, the omission and spacing rules of the first chord). A voicing
// list depends only on the chord, the given note and whether the position is the first or the
// last, so lists are built once and shared.
class VoicingCatalogue {
public:
    VoicingCatalogue(const correction::RuleCatalogue& rules, const correction::RuleEngine& engine,
                     const GeneratorExercise& exercise);

    // Voicings of `code` at position j (1..N) of the exercise.
    const std::vector<Voicing>& At(int code, int j);

private:
    std::vector<Voicing> Build(int code, int given, bool first, bool last);

    const correction::RuleCatalogue& m_rules;
    const correction::RuleEngine& m_engine;
    const GeneratorExercise& m_exercise;
    correction::ChordTables m_scratch;
    std::array<bool, 128> m_showable{};  // the note can be written on the grand staff
    std::unordered_map<uint64_t, std::unique_ptr<std::vector<Voicing>>> m_lists;
};

}  // namespace quillane::solver
