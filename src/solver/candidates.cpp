// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/candidates.h"

#include <algorithm>
#include <span>

#include "core/numeric.h"
#include "score/chord_tree.h"

namespace quillane::solver {

using correction::RuleCatalogue;
using correction::RuleChord;

// Collects the rule-chord codes of every chord leaf of the chord tree for this vocabulary size and
// mode.
std::vector<int> CandidateCodes(const RuleCatalogue& rules, int vocabularySize, bool minor) {
    std::vector<int> codes;
    for (const score::ChordTreeNode& node : score::BuildChordTree(vocabularySize, minor)) {
        if (!node.IsChord()) {
            continue;
        }
        bool ok = false;
        // The key's text after its first character is the chord number; minor codes are that
        // number plus 1000.
        const int major = node.key.mid(1).toInt(&ok);
        const int code = minor ? 1000 + major : major;
        // Keys that do not parse, and codes the rules do not define, are skipped.
        if (ok && rules.At(code).present) {
            codes.push_back(code);
        }
    }
    // Sorting and removing duplicates gives an ascending list with no repeats, whatever order the
    // tree yields.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

std::vector<std::vector<int>> CandidateLists(const correction::RuleEngine& engine,
                                             const RuleCatalogue& rules,
                                             const GeneratorExercise& exercise,
                                             const std::vector<int>& codes) {
    // Index 0 stays empty; positions 1..N hold the codes that fit that position's given note.
    std::vector<std::vector<int>> lists(static_cast<size_t>(exercise.N()) + 1);
    for (int j = 1; j <= exercise.N(); ++j) {
        const int q = engine.DegreeClass(exercise.givenNotes[static_cast<size_t>(j)]);
        auto& list = lists[static_cast<size_t>(j)];
        for (int code : codes) {
            const RuleChord& c = rules.At(code);
            // With the bass given, the chord's bass degree must equal the given note's; otherwise
            // the given note must be one of the chord's tones.
            if (exercise.BassGiven()) {
                if (c.bass == q) {
                    list.push_back(code);
                }
            } else {
                for (int t = 0; t < c.noteCount; ++t) {
                    if (c.notes[static_cast<size_t>(t)] == q) {
                        list.push_back(code);
                    }
                }
            }
        }
    }
    return lists;
}

SequenceGraph::SequenceGraph(const RuleCatalogue& rules, const GeneratorExercise& exercise)
    : SequenceGraph(
          rules, exercise,
          CandidateCodes(rules, exercise.settings.vocabularySize, exercise.settings.minor)) {}

SequenceGraph::SequenceGraph(const RuleCatalogue& rules, const GeneratorExercise& exercise,
                             const std::vector<int>& codes)
    : m_rules(rules), m_exercise(exercise), m_engine(rules, exercise.settings), m_n(exercise.N()) {
    Build(codes);
}

std::vector<int> WritableCodes(const RuleCatalogue& rules,
                               const correction::ExerciseSettings& settings,
                               const std::vector<int>& codes) {
    // Only C major with no key signature is filtered; every other key keeps the codes unchanged.
    if (settings.keySignature != 0 || settings.minor) {
        return codes;
    }
    // The degree pitch classes of the C major scale: every other tone needs a sign.
    constexpr unsigned kScale =
        (1U << 0) | (1U << 2) | (1U << 4) | (1U << 5) | (1U << 7) | (1U << 9) | (1U << 11);
    std::vector<int> kept;
    for (int code : codes) {
        const RuleChord& c = rules.At(code);
        // ModSigned(x + 12, 12) folds a degree into 0..11, e.g. -1 gives 11, which is in the
        // scale. A chord with any tone outside the scale (e.g. 1) would need a sign, and is
        // dropped.
        bool plain = ((kScale >> core::ModSigned(c.bass + 12, 12)) & 1U) != 0;
        for (int t = 0; t < c.noteCount && plain; ++t) {
            plain =
                ((kScale >> core::ModSigned(c.notes[static_cast<size_t>(t)] + 12, 12)) & 1U) != 0;
        }
        if (plain) {
            kept.push_back(code);
        }
    }
    return kept;
}

void SequenceGraph::Build(const std::vector<int>& codes) {
    const size_t n = static_cast<size_t>(m_n);
    m_candidates = CandidateLists(m_engine, m_rules, m_exercise,
                                  WritableCodes(m_rules, m_exercise.settings, codes));
    m_live.assign(n + 1, {});
    m_next.assign(n + 1, {});
    // With no positions, the graph has no starts and zero sequences.
    if (m_n < 1) {
        m_sequences = 0;
        return;
    }
    // One scratch table is reused for every check; only the code slots of positions k and k-1 are
    // overwritten, so each call depends on its own arguments.
    correction::ChordTables t = m_exercise.EmptyTables();
    // Returns 0 when the progression rule allows the chord at position k after prevCode; at k = 1
    // prevCode is not written.
    auto rule = [&](int k, int prevCode, int code) {
        t.ChordNotes[static_cast<size_t>(k)][0] = static_cast<int16_t>(code);
        if (k >= 2) {
            t.ChordNotes[static_cast<size_t>(k - 1)][0] = static_cast<int16_t>(prevCode);
        }
        ++m_ruleChecks;
        return m_engine.ProgressionRule(t, static_cast<int>(k));
    };

    // Edges, then the nodes that reach the last position (backwards) and are reached from a
    // valid first chord (forwards).
    // Each layer's edges one after another: node a's run edgeStart[j][a] .. edgeStart[j][a + 1].
    std::vector<std::vector<size_t>> edgeStart(n + 1);
    std::vector<std::vector<int>> edgeTo(n + 1);
    // Every pair of candidates at j and j+1 is checked once, which costs |here| x |there| rule
    // calls, and accepted pairs are stored flat per layer.
    for (size_t j = 1; j < n; ++j) {
        const auto& here = m_candidates[j];
        const auto& there = m_candidates[j + 1];
        edgeStart[j].reserve(here.size() + 1);
        edgeStart[j].push_back(0);
        for (size_t a = 0; a < here.size(); ++a) {
            for (size_t b = 0; b < there.size(); ++b) {
                if (rule(static_cast<int>(j + 1), here[a], there[b]) == 0) {
                    edgeTo[j].push_back(static_cast<int>(b));
                }
            }
            edgeStart[j].push_back(edgeTo[j].size());
        }
    }
    // Node a's successors are the slice from edgeStart[j][a] to edgeStart[j][a + 1].
    auto edges = [&](size_t j, size_t a) {
        return std::span<const int>(edgeTo[j].data() + edgeStart[j][a],
                                    edgeStart[j][a + 1] - edgeStart[j][a]);
    };
    // Backward pass: every candidate at N ends a path, and an earlier one reaches the end if any
    // of its edges does.
    std::vector<std::vector<char>> reachesEnd(n + 1);
    reachesEnd[n].assign(m_candidates[n].size(), 1);
    for (size_t j = n - 1; j >= 1; --j) {
        reachesEnd[j].assign(m_candidates[j].size(), 0);
        for (size_t a = 0; a < m_candidates[j].size(); ++a) {
            for (int b : edges(j, a)) {
                if (reachesEnd[j + 1][static_cast<size_t>(b)]) {
                    reachesEnd[j][a] = 1;
                    break;
                }
            }
        }
    }
    // Forward pass: a first chord must also pass the rule on its own at position 1.
    std::vector<std::vector<char>> reached(n + 1);
    reached[1].assign(m_candidates[1].size(), 0);
    for (size_t a = 0; a < m_candidates[1].size(); ++a) {
        reached[1][a] = rule(1, 0, m_candidates[1][a]) == 0;
    }
    for (size_t j = 1; j < n; ++j) {
        reached[j + 1].assign(m_candidates[j + 1].size(), 0);
        for (size_t a = 0; a < m_candidates[j].size(); ++a) {
            if (!reached[j][a]) {
                continue;
            }
            for (int b : edges(j, a)) {
                reached[j + 1][static_cast<size_t>(b)] = 1;
            }
        }
    }
    // A node is live only when it is both reached from a valid start and able to reach position N.
    for (size_t j = 1; j <= n; ++j) {
        m_live[j].resize(m_candidates[j].size());
        for (size_t a = 0; a < m_candidates[j].size(); ++a) {
            m_live[j][a] = reached[j][a] && reachesEnd[j][a];
        }
    }
    for (size_t a = 0; a < m_candidates[1].size(); ++a) {
        if (m_live[1][a]) {
            m_starts.push_back(static_cast<int>(a));
        }
    }
    // Successor lists keep only live targets. A live node has a successor that reaches the end,
    // and that successor is reached through it, so it is live too. A walk along m_next therefore
    // never dead-ends.
    for (size_t j = 1; j < n; ++j) {
        m_next[j].resize(m_candidates[j].size());
        for (size_t a = 0; a < m_candidates[j].size(); ++a) {
            if (!m_live[j][a]) {
                continue;
            }
            m_next[j][a].reserve(edges(j, a).size());
            for (int b : edges(j, a)) {
                if (m_live[j + 1][static_cast<size_t>(b)]) {
                    m_next[j][a].push_back(b);
                }
            }
        }
    }

    // Paths from every node to the end, in 128 bits unless that would wrap.
    auto count = [&](auto zero) {
        using T = decltype(zero);
        // ways[j][a] is the number of paths from node a at position j to position N; e.g. a node
        // at N-1 with three live successors gets 3.
        std::vector<std::vector<T>> ways(n + 1);
        ways[n].assign(m_candidates[n].size(), T(1));
        for (size_t j = n - 1; j >= 1; --j) {
            ways[j].assign(m_candidates[j].size(), T(0));
            for (size_t a = 0; a < m_candidates[j].size(); ++a) {
                for (int b : m_next[j][a]) {
                    AddCounts(ways[j][a], ways[j + 1][static_cast<size_t>(b)]);
                }
            }
        }
        T total(0);
        for (int a : m_starts) {
            AddCounts(total, ways[1][static_cast<size_t>(a)]);
        }
        return ToCount(total);
    };
    // The 128-bit count is tried first; if any sum wraps, AddCounts throws and the whole count is
    // redone in arbitrary precision.
    try {
        m_sequences = count(Count128(0));
    } catch (const CountOverflow&) {
        m_sequences = count(Count(0));
    }
}

// Returns false only when visit asked to stop.
bool SequenceGraph::Enumerate(const std::function<bool(const std::vector<int>&)>& visit) const {
    Cursor cursor(*this);
    std::vector<int> codes;
    while (cursor.Next(codes)) {
        if (!visit(codes)) {
            return false;
        }
    }
    return true;
}

// m_node[j] is the candidate chosen at position j and m_pos[j] its index among that position's
// options; the cursor is done at once when there are no starts.
SequenceGraph::Cursor::Cursor(const SequenceGraph& graph, Enter enter)
    : m_graph(graph), m_enter(std::move(enter)) {
    const size_t n = static_cast<size_t>(graph.N());
    m_node.assign(n + 1, 0);
    m_pos.assign(n + 1, 0);
    m_done = n < 1 || graph.Starts().empty();
}

bool SequenceGraph::Cursor::Next(std::vector<int>& codes) {
    if (m_done) {
        return false;
    }
    const size_t n = static_cast<size_t>(m_graph.N());
    // After a sequence has been returned, the last position moves to its next option, so the same
    // sequence is not returned again.
    if (m_resume) {
        ++m_pos[m_j];  // past the sequence returned last
    }
    m_resume = true;
    // Iterative depth-first walk: m_pos[j] is the place in position j's options (the starts,
    // or the successors of the candidate before) being tried.
    while (true) {
        const std::vector<int>& options =
            m_j == 1 ? m_graph.Starts() : m_graph.Next(static_cast<int>(m_j - 1), m_node[m_j - 1]);
        // When a position's options are used up, the walk backs up a position and tries the next
        // option there; exhausting the starts ends the walk.
        if (m_pos[m_j] >= options.size()) {
            if (m_j == 1) {
                m_done = true;
                return false;
            }
            --m_j;
            ++m_pos[m_j];
            continue;
        }
        m_node[m_j] = options[m_pos[m_j]];
        // A rejected node is skipped together with every sequence that would continue through it.
        if (m_enter && !m_enter(m_j, m_node[m_j])) {
            ++m_pos[m_j];
            continue;
        }
        // A full path has been chosen; its codes are returned 1-based, with index 0 left at 0.
        if (m_j == n) {
            codes.assign(n + 1, 0);
            for (size_t j = 1; j <= n; ++j) {
                codes[j] = m_graph.Candidates(static_cast<int>(j))[static_cast<size_t>(m_node[j])];
            }
            return true;
        }
        ++m_j;
        m_pos[m_j] = 0;
    }
}

}  // namespace quillane::solver
