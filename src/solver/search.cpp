// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/search.h"

namespace quillane::solver {

Solver::Solver(const correction::RuleCatalogue& rules, const GeneratorExercise& exercise)
    : Solver(rules, exercise,
             CandidateCodes(rules, exercise.settings.vocabularySize, exercise.settings.minor)) {}

// The members are built in their declaration order; the voicing and connection catalogues read
// m_graph's engine and exercise, so m_graph has to stay declared before them.
Solver::Solver(const correction::RuleCatalogue& rules, const GeneratorExercise& exercise,
               const std::vector<int>& candidateCodes)
    : m_graph(rules, exercise, candidateCodes),
      m_voicings(rules, m_graph.Engine(), m_graph.Exercise()),
      m_connections(rules, m_graph.Engine(), m_graph.Exercise(), m_voicings) {}

namespace {
template <typename T>
std::vector<std::vector<std::vector<T>>>& WaysOf(std::vector<std::vector<std::vector<Count128>>>& a,
                                                 std::vector<std::vector<std::vector<Count>>>& b) {
    // Picks the table that the template instantiation fills: Count128 selects the first, any other
    // type the second, and the unused parameter is voided.
    if constexpr (std::is_same_v<T, Count128>) {
        (void)b;
        return a;
    } else {
        (void)a;
        return b;
    }
}
}  // namespace

template <typename T>
void Solver::CountAll() {
    auto& ways = WaysOf<T>(m_ways128, m_waysWide);
    const int n = N();
    // Backward pass: layer j is filled from layer j + 1, so position N is finished before any
    // earlier position reads it.
    ways.assign(static_cast<size_t>(n) + 1, {});
    for (int j = n; j >= 1; --j) {
        const auto& cands = m_graph.Candidates(j);
        auto& layer = ways[static_cast<size_t>(j)];
        layer.resize(cands.size());
        for (size_t i = 0; i < cands.size(); ++i) {
            // Candidates the graph marks as not live keep an empty entry in the layer.
            if (!m_graph.Live(j, static_cast<int>(i))) {
                continue;
            }
            const int code = cands[i];
            const size_t count = m_voicings.At(code, j).size();
            auto& w = layer[i];
            // Each voicing gets two slots. Slot 2v is for when chord j - 1 is not dominant, and
            // slot 2v + 1 for when it is, because the table used between j and j + 1 depends on
            // chord j - 1.
            w.assign(2 * count, T(0));
            if (j == n) {
                // At the last chord, each voicing ends exactly one answer, so every slot starts at
                // 1.
                std::fill(w.begin(), w.end(), T(1));
                continue;
            }
            const bool nextDominantBefore = m_connections.IsDominant(code);
            for (int f = 0; f < 2; ++f) {
                // Position 1 has no chord before it, so only its even slots are computed and the
                // odd ones stay 0.
                if (f == 1 && j < 2) {
                    break;
                }
                for (int next : m_graph.Next(j, static_cast<int>(i))) {
                    const int nextCode = m_graph.Candidates(j + 1)[static_cast<size_t>(next)];
                    const ConnectionTable& table =
                        m_connections.Between(j + 1, code, nextCode, f == 1);
                    const auto& there = ways[static_cast<size_t>(j + 1)][static_cast<size_t>(next)];
                    for (size_t v = 0; v < count; ++v) {
                        T& sum = w[2 * v + static_cast<size_t>(f)];
                        // The successor's slot is chosen by whether this chord is dominant. For
                        // example, if voicing v connects to voicings 0 and 2 of the next
                        // candidate, whose slots hold 4 and 1, then v gets 5 from that candidate.
                        for (const uint16_t* b = table.Begin(v); b != table.End(v); ++b) {
                            AddCounts(sum, there[2 * *b + (nextDominantBefore ? 1 : 0)]);
                        }
                    }
                }
            }
        }
    }
    T total(0);
    // The total sums only the even slots of the start candidates, because the first chord has no
    // dominant before it. For example, start voicings with 2 and 3 completions give 5.
    for (int i : m_graph.Starts()) {
        const auto& w = ways[1][static_cast<size_t>(i)];
        for (size_t v = 0; 2 * v < w.size(); ++v) {
            AddCounts(total, w[2 * v]);
        }
    }
    m_total = ToCount(total);
}

const Count& Solver::TotalAnswers() {
    if (!m_counted) {
        // Counting first tries 128-bit counts. On CountOverflow, that table is dropped and
        // everything is recounted at arbitrary precision, and m_wide then tells HasCompletion and
        // Sample which table to read.
        try {
            CountAll<Count128>();
        } catch (const CountOverflow&) {
            m_ways128.clear();
            m_wide = true;
            CountAll<Count>();
        }
        m_counted = true;
    }
    return m_total;
}

bool Solver::Sample(gmp_randclass& random, AnswerChain& out) {
    if (TotalAnswers() == 0) {
        return false;
    }
    // r lies in [0, total), and the walk below turns it into the r-th answer by ranking.
    Count r = random.get_z_range(m_total);
    // Reads the count from whichever table the counting used, widening the 128-bit value.
    auto weight = [&](int j, size_t i, size_t index) -> Count {
        return m_wide ? m_waysWide[static_cast<size_t>(j)][i][index]
                      : ToCount(m_ways128[static_cast<size_t>(j)][i][index]);
    };
    const int n = N();
    out.codes.assign(static_cast<size_t>(n) + 1, 0);
    out.voicings.assign(static_cast<size_t>(n) + 1, Voicing{});
    // Walk the layers, choosing each next node with probability proportional to its
    // completions: the r-th answer in the graph's order.
    int i = -1;
    size_t v = 0;
    // Start candidates and their voicings are scanned in order, subtracting each weight until r
    // falls inside one. For example, with weights 2 then 3 and r = 4, the first is skipped leaving
    // r = 2, and the second is taken since 2 < 3.
    for (int start : m_graph.Starts()) {
        const int code = m_graph.Candidates(1)[static_cast<size_t>(start)];
        const size_t count = m_voicings.At(code, 1).size();
        for (size_t x = 0; x < count && i < 0; ++x) {
            const Count w = weight(1, static_cast<size_t>(start), 2 * x);
            if (r < w) {
                i = start;
                v = x;
            } else {
                r -= w;
            }
        }
        if (i >= 0) {
            break;
        }
    }
    if (i < 0) {
        return false;
    }
    bool dominantBefore = false;
    for (int j = 1;; ++j) {
        const int code = m_graph.Candidates(j)[static_cast<size_t>(i)];
        out.codes[static_cast<size_t>(j)] = code;
        out.voicings[static_cast<size_t>(j)] = m_voicings.At(code, j)[v];
        if (j == n) {
            return true;
        }
        // Whether this chord is dominant selects the successor's slot now and becomes
        // dominantBefore when choosing the table for the following step.
        const bool nextFlag = m_connections.IsDominant(code);
        bool found = false;
        for (int next : m_graph.Next(j, i)) {
            const int nextCode = m_graph.Candidates(j + 1)[static_cast<size_t>(next)];
            const ConnectionTable& table =
                m_connections.Between(j + 1, code, nextCode, dominantBefore);
            // Successors are ranked in graph order, then in table order, which is the same order
            // CountAll summed them in, so the remaining r always lands on a node with completions.
            for (const uint16_t* b = table.Begin(v); b != table.End(v); ++b) {
                const Count w =
                    weight(j + 1, static_cast<size_t>(next), 2 * *b + (nextFlag ? 1 : 0));
                if (r < w) {
                    i = next;
                    v = *b;
                    found = true;
                    break;
                }
                r -= w;
            }
            if (found) {
                break;
            }
        }
        if (!found) {
            return false;  // cannot happen while the counts hold
        }
        dominantBefore = nextFlag;
    }
}

Solver::AnsweredCursor::AnsweredCursor(Solver& solver)
    : m_solver(solver),
      m_walk(solver.m_graph, [this](size_t j, int candidate) { return Enter(j, candidate); }) {
    const size_t n = static_cast<size_t>(solver.N());
    m_reached.assign(n + 1, {});
    // Calling TotalAnswers here also makes sure the count tables exist before Enter asks
    // HasCompletion.
    m_done = n < 1 || solver.TotalAnswers() == 0;
}

// Places `candidate` at position j; false when no voicing reached through the prefix has a
// completion.
bool Solver::AnsweredCursor::Enter(size_t j, int candidate) {
    const SequenceGraph& g = m_solver.m_graph;
    const int code = g.Candidates(static_cast<int>(j))[static_cast<size_t>(candidate)];
    const size_t count = m_solver.m_voicings.At(code, static_cast<int>(j)).size();
    const auto codeAt = [&](size_t k) {
        return g.Candidates(static_cast<int>(k))[static_cast<size_t>(m_walk.Node(k))];
    };
    // flag (chord j - 1 dominant) picks the slot read at position j. dominantBefore below (chord j
    // - 2 dominant) picks the table between j - 1 and j.
    const bool flag = j >= 2 && m_solver.m_connections.IsDominant(codeAt(j - 1));
    auto& reached = m_reached[j];
    reached.assign(count, 0);
    bool any = false;
    // The first chord has no predecessor, so a voicing is reached exactly when it has a
    // completion.
    if (j == 1) {
        for (size_t v = 0; v < count; ++v) {
            reached[v] = m_solver.HasCompletion(1, static_cast<size_t>(candidate), v, false);
            any = any || reached[v];
        }
        return any;
    }
    const int prevCode = codeAt(j - 1);
    const bool dominantBefore = j >= 3 && m_solver.m_connections.IsDominant(codeAt(j - 2));
    const ConnectionTable& table =
        m_solver.m_connections.Between(static_cast<int>(j), prevCode, code, dominantBefore);
    // Reads what was recorded when position j - 1 was entered for the current prefix, so the walk
    // has to enter positions in prefix order.
    const auto& before = m_reached[j - 1];
    for (size_t a = 0; a < before.size(); ++a) {
        if (!before[a]) {
            continue;
        }
        for (const uint16_t* b = table.Begin(a); b != table.End(a); ++b) {
            // A voicing is marked only once, and only if it still completes. If nothing is marked,
            // the prefix leads to no answer and is not followed.
            if (!reached[*b] && m_solver.HasCompletion(static_cast<int>(j),
                                                       static_cast<size_t>(candidate), *b, flag)) {
                reached[*b] = 1;
                any = true;
            }
        }
    }
    return any;
}

bool Solver::AnsweredCursor::Next(std::vector<int>& codes) {
    // The walk over the graph, entering only prefixes that still lead to an answer.
    return !m_done && m_walk.Next(codes);
}

ChainSearch::ChainSearch(Solver& solver, const std::vector<int>& codes)
    : m_codes(codes), m_n(static_cast<int>(codes.size()) - 1) {
    const size_t n = static_cast<size_t>(m_n);
    m_lists.assign(n + 1, nullptr);
    m_tables.assign(n + 1, nullptr);
    m_live.assign(n + 1, {});
    if (m_n < 1) {
        m_answers = 0;
        return;
    }
    for (size_t j = 1; j <= n; ++j) {
        m_lists[j] = &solver.Voicings().At(codes[j], static_cast<int>(j));
    }
    ConnectionCatalogue& connections = solver.Connections();
    for (size_t k = 2; k <= n; ++k) {
        // The table into chord k depends on whether chord k - 2 is dominant, so positions 1 and 2
        // use the non-dominant variant.
        const bool dominantBefore = k >= 3 && connections.IsDominant(codes[k - 2]);
        m_tables[k] =
            &connections.Between(static_cast<int>(k), codes[k - 1], codes[k], dominantBefore);
    }
    // A generic backward count. here[v] sums the completions of the voicings v connects to, and
    // m_live[j][v] records whether v lies on at least one chain. A rerun at arbitrary precision
    // after an overflow rewrites m_live.
    auto count = [&](auto zero) {
        using T = decltype(zero);
        std::vector<T> after(m_lists[n]->size(), T(1));
        std::vector<T> here;
        for (size_t j = n - 1; j >= 1; --j) {
            here.assign(m_lists[j]->size(), T(0));
            const ConnectionTable& table = *m_tables[j + 1];
            for (size_t v = 0; v < here.size(); ++v) {
                for (const uint16_t* b = table.Begin(v); b != table.End(v); ++b) {
                    AddCounts(here[v], after[*b]);
                }
            }
            m_live[j].resize(here.size());
            for (size_t v = 0; v < here.size(); ++v) {
                m_live[j][v] = here[v] != T(0);
            }
            after.swap(here);
        }
        T total(0);
        for (const T& w : after) {
            AddCounts(total, w);
        }
        return ToCount(total);
    };
    // Every voicing of the last chord ends a chain.
    m_live[n].assign(m_lists[n]->size(), 1);
    try {
        m_answers = count(Count128(0));
    } catch (const CountOverflow&) {
        m_answers = count(Count(0));
    }
}

Count ChainSearch::FileBytes() const {
    const size_t n = static_cast<size_t>(m_n);
    auto digits = [](long long v) {
        int d = v < 0 ? 2 : 1;
        for (v = v < 0 ? -v : v; v >= 10; v /= 10) {
            ++d;
        }
        return d;
    };
    // The header is built from the digits of the answer count and of N, with two more bytes after
    // each. It is computed before the empty check, so an empty file returns 0.
    const Count header = Count(static_cast<long>(Digits(m_answers).size() + 2 + digits(m_n) + 2));
    if (m_answers == 0) {
        return 0;
    }
    // Per voicing: the completions C and the bytes B of their segments from here to the end;
    // B(v) = sum over successors b of B(b) + C(v) * segment(v).
    auto segment = [&](size_t j, size_t v) {
        const Voicing& x = (*m_lists[j])[v];
        // The bytes of one chord are the digits of its code plus 4, plus the digits of each note.
        // For example, code 12 with notes 48, 55, 64, 72 gives 2 + 4 + 8 = 14.
        long long len = digits(m_codes[j]) + 4;
        for (int16_t note : x) {
            len += digits(note);
        }
        return Count(static_cast<long>(len));
    };
    // At the last chord, C is 1 and B is that voicing's own segment.
    std::vector<Count> c(m_lists[n]->size(), 1), b(m_lists[n]->size());
    for (size_t v = 0; v < b.size(); ++v) {
        b[v] = segment(n, v);
    }
    for (size_t j = n - 1; j >= 1; --j) {
        std::vector<Count> c2(m_lists[j]->size(), 0), b2(m_lists[j]->size(), 0);
        const ConnectionTable& table = *m_tables[j + 1];
        for (size_t v = 0; v < c2.size(); ++v) {
            for (const uint16_t* t = table.Begin(v); t != table.End(v); ++t) {
                c2[v] += c[*t];
                b2[v] += b[*t];
            }
            // Each completion through v writes v's segment once. For example, two successors with
            // C = 1, 1 and B = 14, 15, under a segment of 13, give C = 2 and B = 29 + 26 = 55.
            b2[v] += c2[v] * segment(j, v);
        }
        c.swap(c2);
        b.swap(b2);
    }
    Count total = header;
    for (const Count& x : b) {
        total += x;
    }
    // Commas between the chords and the CR LF of every line.
    total += m_answers * static_cast<long>(m_n - 1 + 2);
    return total;
}

bool ChainSearch::Enumerate(const std::function<bool(const std::vector<int>&)>& visit) const {
    if (m_n < 1 || m_answers == 0) {
        return true;
    }
    const size_t n = static_cast<size_t>(m_n);
    std::vector<int> chain(n + 1, 0);
    // Cursor into the options of each position: the live voicings of chord 1, then the live
    // targets of the chosen voicing before.
    std::vector<const uint16_t*> at(n + 1, nullptr), end(n + 1, nullptr);
    // The position of the next voicing of chord 1 to try.
    size_t first = 0;
    size_t j = 1;
    while (true) {
        int choice = -1;
        if (j == 1) {
            while (first < m_lists[1]->size() && !m_live[1][first]) {
                ++first;
            }
            if (first >= m_lists[1]->size()) {
                return true;
            }
            choice = static_cast<int>(first++);
        } else {
            // Targets without a chain to the end are skipped, so descending never meets a dead
            // end.
            while (at[j] != end[j] && !m_live[j][*at[j]]) {
                ++at[j];
            }
            if (at[j] == end[j]) {
                // The options at j are used up, so the walk resumes the cursor at j - 1. Running
                // out at chord 1 ends the enumeration.
                --j;
                continue;
            }
            choice = *at[j]++;
        }
        chain[j] = choice;
        if (j == n) {
            if (!visit(chain)) {
                return false;
            }
            // j stays at N, so the next live option at the last chord is visited next.
            continue;
        }
        ++j;
        // The cursor of the next position runs over the targets of the voicing just chosen.
        at[j] = m_tables[j]->Begin(static_cast<size_t>(choice));
        end[j] = m_tables[j]->End(static_cast<size_t>(choice));
    }
}

}  // namespace quillane::solver
