// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <random>
#include <vector>

#include "solver/big_count.h"
#include "solver/candidates.h"
#include "solver/connections.h"
#include "solver/voicings.h"

namespace quillane::solver {

// One complete answer: the chord codes [1..N] and the voicings [1..N].
struct AnswerChain {
    std::vector<int> codes;
    std::vector<Voicing> voicings;
};

// The generator of an exercise: the chord-sequence graph, the voicings and the connection
// tables, shared by every sequence.
class Solver {
public:
    Solver(const correction::RuleCatalogue& rules, const GeneratorExercise& exercise);
    Solver(const correction::RuleCatalogue& rules, const GeneratorExercise& exercise,
           const std::vector<int>& candidateCodes);

    int N() const { return m_graph.N(); }
    const SequenceGraph& Sequences() const { return m_graph; }
    VoicingCatalogue& Voicings() { return m_voicings; }
    ConnectionCatalogue& Connections() { return m_connections; }
    const GeneratorExercise& Exercise() const { return m_graph.Exercise(); }

    // The exact number of correct answers over all sequences (computed once).
    const Count& TotalAnswers();

    // Draws one answer uniformly at random among all TotalAnswers(); false when there is
    // none.
    bool Sample(gmp_randclass& random, AnswerChain& out);

    // Pulls, in file order, only the sequences that have at least one answer: a prefix is
    // followed only while some voicing reached through it still has a completion.
    class AnsweredCursor {
    public:
        explicit AnsweredCursor(Solver& solver);
        // The walk asks this cursor about every prefix: it stays where it was made.
        AnsweredCursor(const AnsweredCursor&) = delete;
        AnsweredCursor& operator=(const AnsweredCursor&) = delete;
        bool Next(std::vector<int>& codes);

    private:
        bool Enter(size_t j, int candidate);
        Solver& m_solver;
        SequenceGraph::Cursor m_walk;
        std::vector<std::vector<char>> m_reached;  // voicings reached at each position
        bool m_done = false;
    };

private:
    template <typename T>
    void CountAll();
    // Whether voicing v of candidate i at position j (flag: chord j - 1 is dominant) has a
    // completion.
    bool HasCompletion(int j, size_t i, size_t v, bool flag) const {
        const size_t at = 2 * v + (flag ? 1 : 0);
        return m_wide ? m_waysWide[static_cast<size_t>(j)][i][at] != 0
                      : m_ways128[static_cast<size_t>(j)][i][at] != 0;
    }

    SequenceGraph m_graph;
    VoicingCatalogue m_voicings;
    ConnectionCatalogue m_connections;
    bool m_counted = false;
    bool m_wide = false;  // the counts needed arbitrary precision
    Count m_total;
    // Completions of every node: [j][candidate][2 * voicing + (chord j - 1 is dominant)].
    std::vector<std::vector<std::vector<Count128>>> m_ways128;
    std::vector<std::vector<std::vector<Count>>> m_waysWide;
};

// The chains of one chord sequence: voicing numbers (0-based) per position whose every
// connection is correct, ordered lexicographically.
class ChainSearch {
public:
    ChainSearch(Solver& solver, const std::vector<int>& codes);

    // The exact number of chains.
    const Count& Answers() const { return m_answers; }
    // Calls visit with the voicing numbers [1..N] of every chain in order until it returns
    // false; returns false when stopped.
    bool Enumerate(const std::function<bool(const std::vector<int>& chain)>& visit) const;
    const std::vector<Voicing>& VoicingsAt(int j) const { return *m_lists[static_cast<size_t>(j)]; }
    const std::vector<int>& Codes() const { return m_codes; }
    // The exact size in bytes of the answer file holding every chain.
    Count FileBytes() const;

private:
    template <typename T>
    bool Live(int j, size_t v) const;

    std::vector<int> m_codes;
    int m_n = 0;
    std::vector<const std::vector<Voicing>*> m_lists;
    std::vector<const ConnectionTable*> m_tables;  // [k] between k - 1 and k
    std::vector<std::vector<char>> m_live;         // voicing lies on a chain
    Count m_answers;
};

}  // namespace quillane::solver
