// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

#include "correction/checks.h"
#include "solver/big_count.h"
#include "solver/exercise.h"

namespace quillane::solver {

// The chord codes a student can enter for an exercise: those the chord symbol dialog offers
// for its vocabulary size and mode (major codes, or their minor twins 1000 + code), present
// in the catalogue, in ascending order.
std::vector<int> CandidateCodes(const correction::RuleCatalogue& rules, int vocabularySize,
                                bool minor);

// The codes among `codes` whose tones the exercise's key can write: in C major, where the
// correction refuses every sharp and flat, only the chords whose bass and tones all belong
// to the scale; in every other key all of them.
std::vector<int> WritableCodes(const correction::RuleCatalogue& rules,
                               const correction::ExerciseSettings& settings,
                               const std::vector<int>& codes);

// The candidates of every position: for a given bass the codes whose bass tone is the given
// note's degree pitch class; for a given soprano each code once for every one of its listed
// tones that is the soprano's pitch class (so a code listing it twice stands there twice).
// Index 0 is empty.
std::vector<std::vector<int>> CandidateLists(const correction::RuleEngine& engine,
                                             const correction::RuleCatalogue& rules,
                                             const GeneratorExercise& exercise,
                                             const std::vector<int>& codes);

// Every admissible chord sequence of an exercise as the paths of a layered graph: the nodes
// of layer j are the candidates of position j, an edge joins two neighbouring candidates when
// the progression rule allows the step, and chord 1 must pass the rule on its own. Nodes
// that lie on no complete path are pruned. Sequences are ordered lexicographically by
// candidate index, which is the order the candidate file lists them in.
class SequenceGraph {
public:
    SequenceGraph(const correction::RuleCatalogue& rules, const GeneratorExercise& exercise);
    // With the candidate codes given (tests; the default is CandidateCodes of the exercise).
    SequenceGraph(const correction::RuleCatalogue& rules, const GeneratorExercise& exercise,
                  const std::vector<int>& codes);

    int N() const { return m_n; }
    const GeneratorExercise& Exercise() const { return m_exercise; }
    const correction::RuleEngine& Engine() const { return m_engine; }
    const correction::RuleCatalogue& Rules() const { return m_rules; }

    // Candidate codes of position j (1..N), pruned or not.
    const std::vector<int>& Candidates(int j) const { return m_candidates[static_cast<size_t>(j)]; }
    // Whether candidate i of position j lies on a complete sequence.
    bool Live(int j, int i) const { return m_live[static_cast<size_t>(j)][static_cast<size_t>(i)]; }
    // Live candidate indices of position 1 that may open a sequence.
    const std::vector<int>& Starts() const { return m_starts; }
    // Live candidates of position j + 1 that may follow candidate i of position j.
    const std::vector<int>& Next(int j, int i) const {
        return m_next[static_cast<size_t>(j)][static_cast<size_t>(i)];
    }

    // The exact number of sequences S.
    const Count& Sequences() const { return m_sequences; }
    // Progression-rule evaluations made to build the graph.
    long long RuleChecks() const { return m_ruleChecks; }

    // Calls visit with the codes [1..N] of every sequence in order until it returns false.
    // Returns false when stopped.
    bool Enumerate(const std::function<bool(const std::vector<int>& codes)>& visit) const;

    // The one depth-first walk over the graph: pulls the sequences one at a time, in the same
    // order as Enumerate (lexicographic by candidate index). A walk given `enter` asks it about
    // every candidate it places at a position j (1..N), with the path before it in place
    // (Node(1..j - 1)); a candidate it refuses is skipped with every sequence through it.
    class Cursor {
    public:
        using Enter = std::function<bool(size_t j, int candidate)>;
        explicit Cursor(const SequenceGraph& graph, Enter enter = {});
        // The next sequence's codes [1..N]; false after the last.
        bool Next(std::vector<int>& codes);
        // The candidate index at position j of the path walked (1..N).
        int Node(size_t j) const { return m_node[j]; }

    private:
        const SequenceGraph& m_graph;
        Enter m_enter;
        std::vector<int> m_node;
        std::vector<size_t> m_pos;
        size_t m_j = 1;
        bool m_done = false;
        bool m_resume = false;
    };

private:
    void Build(const std::vector<int>& codes);

    const correction::RuleCatalogue& m_rules;
    GeneratorExercise m_exercise;
    correction::RuleEngine m_engine;
    int m_n = 0;
    std::vector<std::vector<int>> m_candidates;
    std::vector<std::vector<char>> m_live;
    std::vector<int> m_starts;
    std::vector<std::vector<std::vector<int>>> m_next;
    Count m_sequences;
    long long m_ruleChecks = 0;
};

}  // namespace quillane::solver
