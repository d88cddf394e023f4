// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/connections.h"

namespace quillane::solver {

using correction::CaptionId;
using correction::Degree;

ConnectionCatalogue::ConnectionCatalogue(const correction::RuleCatalogue& rules,
                                         const correction::RuleEngine& engine,
                                         const GeneratorExercise& exercise,
                                         VoicingCatalogue& voicings)
    : m_rules(rules), m_engine(engine), m_exercise(exercise), m_voicings(voicings) {}

const std::vector<correction::VoicingFacts>& ConnectionCatalogue::FactsOf(
    int code, const std::vector<Voicing>& list) {
    auto& facts = m_facts[&list];
    if (facts.size() != list.size()) {
        facts.clear();
        facts.reserve(list.size());
        const correction::RuleChord& chord = m_rules.At(code);
        for (const Voicing& v : list) {
            facts.push_back(correction::ConnectionJudge::Facts(m_engine, chord, v));
        }
    }
    return facts;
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

    // Chord k - 2 matters only through the flag (a dominant before VI - II).
    const correction::ConnectionJudge judge(m_engine, m_rules.At(codeA), m_rules.At(codeB), k, n,
                                            flag);
    // The rules of either chord alone decide whole rows and columns; the facts of every
    // voicing are worked out once per exercise.
    const std::vector<correction::VoicingFacts>& fromFacts = FactsOf(codeA, from);
    const std::vector<correction::VoicingFacts>& toFacts = FactsOf(codeB, to);
    std::vector<uint16_t>& toFaultless = m_columns;
    toFaultless.clear();
    for (size_t b = 0; b < to.size(); ++b) {
        if (judge.CurrentFaultless(toFacts[b])) {
            toFaultless.push_back(static_cast<uint16_t>(b));
        }
    }
    for (const correction::VoicingFacts& p : fromFacts) {
        if (!toFaultless.empty() && judge.PreviousFaultless(p)) {
            for (const uint16_t b : toFaultless) {
                if (judge.MotionFaultless(p, toFacts[b])) {
                    table->targets.push_back(b);
                }
            }
        }
        table->offsets.push_back(static_cast<uint32_t>(table->targets.size()));
    }
    m_checks += static_cast<long long>(from.size()) * static_cast<long long>(to.size());
    return *m_tables.emplace(key, std::move(table)).first->second;
}

}  // namespace quillane::solver
