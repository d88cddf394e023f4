#include "solver/connections.h"

namespace quillane::solver {

using correction::CaptionId;
using correction::Degree;

ConnectionCatalogue::ConnectionCatalogue(const correction::RuleCatalogue& rules,
                                         const correction::RuleEngine& engine,
                                         const GeneratorExercise& exercise,
                                         VoicingCatalogue& voicings)
    : m_rules(rules),
      m_engine(engine),
      m_exercise(exercise),
      m_voicings(voicings),
      m_scratch(exercise.EmptyTables()) {
    for (int code = 1; code < 2100; ++code) {
        if (m_rules.At(code).present && m_rules.At(code).group == Degree::V) {
            m_dominantCode = code;
            break;
        }
    }
}

bool ConnectionCatalogue::IsDominant(int code) const {
    return m_rules.At(code).group == Degree::V;
}

const ConnectionTable& ConnectionCatalogue::Between(int k, int codeA, int codeB,
                                                    bool dominantBefore) {
    const int n = m_exercise.N();
    // The chord two back matters only for VI - II, and only from chord 3 on.
    const bool flag = dominantBefore && k >= 3 && m_rules.At(codeA).caption == CaptionId::VI &&
                      m_rules.At(codeB).caption == CaptionId::II;
    const int gA = m_exercise.givenNotes[static_cast<size_t>(k - 1)];
    const int gB = m_exercise.givenNotes[static_cast<size_t>(k)];
    // What the voicings and rules depend on: both chords, both given notes, whether chord
    // k - 1 is the first, whether chord k is the last, and the flag.
    const uint64_t key = (static_cast<uint64_t>(codeA) << 42) | (static_cast<uint64_t>(gA) << 35) |
                         (static_cast<uint64_t>(codeB) << 20) | (static_cast<uint64_t>(gB) << 13) |
                         (static_cast<uint64_t>(k - 1 == 1) << 2) |
                         (static_cast<uint64_t>(k == n) << 1) | (flag ? 1U : 0U);
    auto it = m_tables.find(key);
    if (it != m_tables.end()) {
        return *it->second;
    }
    const std::vector<Voicing>& from = m_voicings.At(codeA, k - 1);
    const std::vector<Voicing>& to = m_voicings.At(codeB, k);
    auto table = std::make_unique<ConnectionTable>();
    table->offsets.reserve(from.size() + 1);
    table->offsets.push_back(0);

    correction::ChordTables& t = m_scratch;
    // Rows k - 2, k - 1, k as the rules read them at chord k. Chord k is the last exactly when
    // k == n, and k - 1 is the first exactly when k == 2, as in the exercise.
    if (k >= 3) {
        t.ChordNotes[static_cast<size_t>(k - 2)][0] =
            static_cast<int16_t>(flag ? m_dominantCode : 0);
    }
    correction::ChordRow& rowA = t.ChordNotes[static_cast<size_t>(k - 1)];
    correction::ChordRow& rowB = t.ChordNotes[static_cast<size_t>(k)];
    rowA[0] = static_cast<int16_t>(codeA);
    rowB[0] = static_cast<int16_t>(codeB);
    for (const Voicing& a : from) {
        for (size_t i = 0; i < 4; ++i) {
            rowA[i + 1] = a[i];
        }
        for (size_t b = 0; b < to.size(); ++b) {
            for (size_t i = 0; i < 4; ++i) {
                rowB[i + 1] = to[b][i];
            }
            correction::OmissionState fresh;
            ++m_checks;
            if (m_engine.ContextRules(t, k, fresh, nullptr) == 0) {
                table->targets.push_back(static_cast<uint16_t>(b));
            }
        }
        table->offsets.push_back(static_cast<uint32_t>(table->targets.size()));
    }
    return *m_tables.emplace(key, std::move(table)).first->second;
}

}  // namespace quillane::solver
