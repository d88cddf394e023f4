// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/nearest_answer.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "correction/extraction.h"
#include "correction/result_display.h"
#include "score/note_placement.h"
#include "solver/answer_writer.h"

namespace quillane::solver {

namespace {

// The generated voices of an exercise, lowest first.
std::array<int, 3> GeneratedVoices(bool bassGiven) {
    // In a given-bass exercise voice 1 is given and voices 2 to 4 are generated. Otherwise voice
    // 4, the soprano, is given and voices 1 to 3 are generated.
    return bassGiven ? std::array<int, 3>{2, 3, 4} : std::array<int, 3>{1, 2, 3};
}

// The alignment of the student's notes (ascending) with the three generated voices:
// cost[a][b] for the first a notes and the first b voices.
struct Alignment {
    // The number of notes aligned, capped at 15 so that every row index fits the 16 rows of cost.
    int m = 0;
    std::array<std::array<int, 4>, 16> cost{};
};

constexpr size_t kMaxAlignedNotes = 15;

// An edit distance between the ascending student notes and the three voice pitches, keeping their
// order. Notes {55, 60} against voices {55, 64, 67} cost 2: 55 is kept, 60 becomes 67, and 64 is
// written.
Alignment Align(const std::vector<int>& notes, const std::array<int, 3>& voicePitches) {
    Alignment al;
    al.m = static_cast<int>(std::min(notes.size(), kMaxAlignedNotes));
    for (int a = 0; a <= al.m; ++a) {
        for (int b = 0; b <= 3; ++b) {
            auto& c = al.cost[static_cast<size_t>(a)][static_cast<size_t>(b)];
            if (a == 0 || b == 0) {
                // A row or column at zero means every note so far is dropped, or every voice so
                // far is written.
                c = a + b;  // surplus notes go, missing voices are written
                continue;
            }
            const int same =
                notes[static_cast<size_t>(a - 1)] == voicePitches[static_cast<size_t>(b - 1)];
            // The three choices are: keep or change the note into the voice, drop the note, or
            // write the voice.
            c = std::min(
                {al.cost[static_cast<size_t>(a - 1)][static_cast<size_t>(b - 1)] + (same ? 0 : 1),
                 al.cost[static_cast<size_t>(a - 1)][static_cast<size_t>(b)] + 1,
                 al.cost[static_cast<size_t>(a)][static_cast<size_t>(b - 1)] + 1});
        }
    }
    return al;
}

std::array<int, 3> PitchesOfVoices(const Voicing& voicing, bool bassGiven) {
    const auto voices = GeneratedVoices(bassGiven);
    return {voicing[static_cast<size_t>(voices[0] - 1)],
            voicing[static_cast<size_t>(voices[1] - 1)],
            voicing[static_cast<size_t>(voices[2] - 1)]};
}

// Notes to change in one chord: the alignment's cost (every note beyond the fifteenth is a
// surplus note too).
int ChordDistance(const std::vector<int>& notes, const Voicing& voicing, bool bassGiven) {
    const Alignment al = Align(notes, PitchesOfVoices(voicing, bassGiven));
    // Each note beyond the fifteenth adds one. Seventeen notes cost cost[15][3] + 2.
    return al.cost[static_cast<size_t>(al.m)][3] + static_cast<int>(notes.size()) - al.m;
}

}  // namespace

// When extraction fails, the answer is returned without any chords.
StudentAnswer StudentAnswerOfScore(const document::Score& score) {
    StudentAnswer s;
    const correction::ExtractionResult given =
        correction::ExtractChords(score, correction::ExtractMode::Generate);
    if (given.failed) {
        return s;
    }
    const int n = given.tables.N();
    const int slotCount = score.Exercise.SlotCount();
    const auto perSlot = correction::CollectAllSlotNotes(score, slotCount);
    // This picks the element of each chord's given note, 1 for the bass and 4 for the soprano, so
    // that note is never counted as the student's.
    const size_t givenVoice = score.Exercise.IsBassExercise() ? 1 : 4;
    for (int k = 1; k <= n; ++k) {
        const int slot = given.tables.ChordSlots[static_cast<size_t>(k)];
        const int givenElement = given.tables.ChordElements[static_cast<size_t>(k)][givenVoice];
        std::vector<int> notes;
        if (slot >= 0 && slot <= slotCount) {
            for (const correction::SlotNote& n : perSlot[static_cast<size_t>(slot)][0]) {
                // Slots with no element, the chord's own given note, and zero pitches are not part
                // of the answer.
                if (n.element == 0 || n.element == givenElement || n.note == 0) {
                    continue;
                }
                const document::Element* e = score.Notes.Find(n.element);
                if (e && score::IsGivenNote(*e)) {
                    continue;  // another given note (a second line of the exercise) is no answer
                }
                // Only the magnitude of the stored pitch is kept; its sign is dropped.
                notes.push_back(std::abs(n.note));
            }
        }
        // Sorted ascending, as Align expects.
        std::sort(notes.begin(), notes.end());
        int code = 0;
        // The code stays 0 when no chord box stands at the slot. In the search, 0 costs nothing
        // and lets any chord through, even when symbols are kept.
        if (const document::Element* box =
                score.Chords.Find(correction::MainChordBoxAtSlot(score, slot))) {
            code = correction::ChordCodeOfBox(*box);
        }
        s.codes.push_back(code);
        s.notes.push_back(std::move(notes));
    }
    return s;
}

// Rebuilds the edits that Align counted, so the number of changes equals the chord's distance. The
// walk prefers keeping or changing a note, then writing a missing voice, then dropping a note. For
// {55, 60} against {55, 64, 67} it gives 60 → 67 in the third generated voice and 64 written in
// the second.
std::vector<NoteChange> ChangesOfChord(const std::vector<int>& studentNotes, const Voicing& voicing,
                                       bool bassGiven, int chord) {
    const auto voices = GeneratedVoices(bassGiven);
    const auto pitches = PitchesOfVoices(voicing, bassGiven);
    const Alignment al = Align(studentNotes, pitches);
    std::vector<NoteChange> changes;
    // Walk the alignment back from its end; a surplus note is shown at the voice it stands
    // nearest to in the answer.
    auto nearestVoice = [&](int pitch) {
        // On a tie the lower voice wins, because the comparison is strict.
        size_t best = 0;
        for (size_t b = 1; b < 3; ++b) {
            if (std::abs(pitches[b] - pitch) < std::abs(pitches[best] - pitch)) {
                best = b;
            }
        }
        return voices[best];
    };
    // Notes beyond the fifteenth are outside the alignment, and each becomes a removal.
    for (size_t extra = kMaxAlignedNotes; extra < studentNotes.size(); ++extra) {
        changes.push_back({chord, nearestVoice(studentNotes[extra]), studentNotes[extra], 0});
    }
    int a = al.m;
    int b = 3;
    while (a > 0 || b > 0) {
        const int here = al.cost[static_cast<size_t>(a)][static_cast<size_t>(b)];
        if (a > 0 && b > 0) {
            const int from = studentNotes[static_cast<size_t>(a - 1)];
            const int to = pitches[static_cast<size_t>(b - 1)];
            const int step = from == to ? 0 : 1;
            if (al.cost[static_cast<size_t>(a - 1)][static_cast<size_t>(b - 1)] + step == here) {
                if (step) {
                    changes.push_back({chord, voices[static_cast<size_t>(b - 1)], from, to});
                }
                --a;
                --b;
                continue;
            }
        }
        if (b > 0 && al.cost[static_cast<size_t>(a)][static_cast<size_t>(b - 1)] + 1 == here) {
            changes.push_back({chord, voices[static_cast<size_t>(b - 1)], 0,
                               pitches[static_cast<size_t>(b - 1)]});
            --b;
            continue;
        }
        const int from = studentNotes[static_cast<size_t>(a - 1)];
        changes.push_back({chord, nearestVoice(from), from, 0});
        --a;
    }
    // The sort is stable, so within one voice the changes keep the order of the walk.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const NoteChange& x, const NoteChange& y) { return x.voice < y.voice; });
    return changes;
}

namespace {

using Key = int64_t;  // changed notes * weight + changed symbols
// A quarter of the largest int64_t. The sum of two finite costs below it, as in the fit check in
// Run, cannot overflow.
constexpr Key kNone = std::numeric_limits<Key>::max() / 4;

// The search's tables: the cost of every node and the best completion of every state.
class NearestSearch {
public:
    NearestSearch(Solver& solver, const StudentAnswer& student, const NearestOptions& options)
        : m_solver(solver),
          m_graph(solver.Sequences()),
          m_student(student),
          m_options(options),
          m_n(solver.N()),
          m_weight(static_cast<Key>(solver.N()) + 1),
          m_bassGiven(solver.Exercise().BassGiven()) {}

    std::optional<NearestAnswer> Run();

private:
    const std::vector<Voicing>& List(int j, int i) {
        // The voicings of candidate i's chord at position j, taken from the solver's voicing
        // catalogue.
        return m_solver.Voicings().At(m_graph.Candidates(j)[static_cast<size_t>(i)], j);
    }
    int Code(int j, int i) const { return m_graph.Candidates(j)[static_cast<size_t>(i)]; }
    // With keepSymbols set, a position where the student wrote a symbol admits only candidates of
    // that code. Positions without a symbol, and every position when keepSymbols is unset, admit
    // every candidate.
    bool Allowed(int j, int i) const {
        const int given = m_student.codes[static_cast<size_t>(j)];
        return !m_options.keepSymbols || given == 0 || given == Code(j, i);
    }
    // Node costs of every voicing of candidate i at position j (shared per list).
    const std::vector<Key>& NodeCosts(int j, int i);
    Key BestFrom(int j, int i, size_t v, bool flag) const {
        return m_best[static_cast<size_t>(j)][static_cast<size_t>(i)][2 * v + (flag ? 1 : 0)];
    }
    void Backward();

    Solver& m_solver;
    const SequenceGraph& m_graph;
    const StudentAnswer& m_student;
    NearestOptions m_options;
    int m_n;
    // Set to N + 1. Changed symbols number at most N, which is below the weight, so one fewer
    // changed note always beats any number of symbols, and symbols only break ties. With N = 8, 3
    // notes and 2 symbols give 29, and 29 / 9 = 3, 29 % 9 = 2.
    Key m_weight;
    bool m_bassGiven;
    // [j][candidate][2 * voicing + (chord j - 1 is dominant)]: the least cost from this node
    // to the end, its own cost included.
    std::vector<std::vector<std::vector<Key>>> m_best;
    // Costs depend only on the position and the chord code, so candidates that share a code share
    // one entry.
    std::vector<std::unordered_map<int, std::vector<Key>>> m_nodeCosts;  // [j][code]
};

// Each voicing costs its notes to change times the weight, plus 1 when the student wrote a
// different symbol. Elements of an unordered_map keep their address when it rehashes, so the
// returned reference survives later insertions.
const std::vector<Key>& NearestSearch::NodeCosts(int j, int i) {
    const int code = Code(j, i);
    auto& atJ = m_nodeCosts[static_cast<size_t>(j)];
    auto found = atJ.find(code);
    if (found != atJ.end()) {
        return found->second;
    }
    const auto& list = List(j, i);
    const int given = m_student.codes[static_cast<size_t>(j)];
    const Key symbol = given != 0 && given != code ? 1 : 0;
    std::vector<Key> costs(list.size());
    const auto& notes = m_student.notes[static_cast<size_t>(j)];
    for (size_t v = 0; v < list.size(); ++v) {
        costs[v] = ChordDistance(notes, list[v], m_bassGiven) * m_weight + symbol;
    }
    return atJ.emplace(code, std::move(costs)).first->second;
}

// Fills m_best from the last position down to the first. A node's state is its voicing and whether
// chord j - 1 is dominant. That flag picks the connection table toward position j + 1, and the
// successor is read with the flag of chord j itself.
void NearestSearch::Backward() {
    m_best.assign(static_cast<size_t>(m_n) + 1, {});
    ConnectionCatalogue& connections = m_solver.Connections();
    for (int j = m_n; j >= 1; --j) {
        const auto& cands = m_graph.Candidates(j);
        auto& layer = m_best[static_cast<size_t>(j)];
        layer.resize(cands.size());
        for (size_t i = 0; i < cands.size(); ++i) {
            if (!m_graph.Live(j, static_cast<int>(i)) || !Allowed(j, static_cast<int>(i))) {
                continue;
            }
            const int code = cands[i];
            const std::vector<Key>& own = NodeCosts(j, static_cast<int>(i));
            const size_t count = own.size();
            auto& best = layer[i];
            // The last position has no successor, so both flags hold the voicing's own cost.
            if (j == m_n) {
                best.resize(2 * count);
                for (size_t v = 0; v < count; ++v) {
                    best[2 * v] = best[2 * v + 1] = own[v];
                }
                continue;
            }
            best.assign(2 * count, kNone);
            const bool nextFlag = connections.IsDominant(code);
            for (int f = 0; f < 2; ++f) {
                // Position 1 has no chord before it, so only flag 0 is computed there. Its flag 1
                // entries stay at kNone.
                if (f == 1 && j < 2) {
                    break;
                }
                for (int next : m_graph.Next(j, static_cast<int>(i))) {
                    const auto& there =
                        m_best[static_cast<size_t>(j + 1)][static_cast<size_t>(next)];
                    if (there.empty()) {
                        continue;  // refused by the kept symbols
                    }
                    const int nextCode = m_graph.Candidates(j + 1)[static_cast<size_t>(next)];
                    const ConnectionTable& table =
                        connections.Between(j + 1, code, nextCode, f == 1);
                    for (size_t v = 0; v < count; ++v) {
                        Key& b = best[2 * v + static_cast<size_t>(f)];
                        for (const uint16_t* t = table.Begin(v); t != table.End(v); ++t) {
                            // Connection tables list, for each voicing v, the successor voicings
                            // it may move to. The successor's entry is read at nextFlag, which
                            // says whether this chord is dominant.
                            b = std::min(b, there[2 * *t + (nextFlag ? 1 : 0)]);
                        }
                    }
                }
            }
            // The own cost is added only to reachable entries, so kNone never grows and the search
            // cannot overflow.
            for (size_t x = 0; x < best.size(); ++x) {
                if (best[x] < kNone) {
                    best[x] += own[x / 2];
                }
            }
        }
    }
}

std::optional<NearestAnswer> NearestSearch::Run() {
    // Nothing is returned when there are no chords or the student's chord count differs from the
    // exercise's.
    if (m_n < 1 || m_student.N() != m_n) {
        return std::nullopt;
    }
    m_nodeCosts.assign(static_cast<size_t>(m_n) + 1, {});
    Backward();
    ConnectionCatalogue& connections = m_solver.Connections();

    Key total = kNone;
    // Only flag 0 entries are read at position 1, because no chord stands before it.
    for (int start : m_graph.Starts()) {
        const auto& best = m_best[1][static_cast<size_t>(start)];
        for (size_t v = 0; 2 * v < best.size(); ++v) {
            total = std::min(total, best[2 * v]);
        }
    }
    // No start completes. This happens, for example, when the kept symbols rule out every
    // sequence.
    if (total >= kNone) {
        return std::nullopt;
    }

    // The first sequence in the generator's order that holds an answer of the least cost:
    // position by position the first candidate for which some voicing reached through the
    // chosen prefix still completes at that cost. reached[v] is the least cost of the prefix
    // before the current position that ends on voicing v.
    std::vector<int> path(static_cast<size_t>(m_n) + 1, -1);
    std::vector<Key> reached;
    for (int start : m_graph.Starts()) {
        const auto& best = m_best[1][static_cast<size_t>(start)];
        bool fits = false;
        for (size_t v = 0; 2 * v < best.size() && !fits; ++v) {
            fits = best[2 * v] == total;
        }
        if (fits) {
            path[1] = start;
            reached = NodeCosts(1, start);
            break;
        }
    }
    // Successors are tried in the graph's order. Each one gets the cheapest prefix cost per
    // voicing through the connection table, and is taken when some voicing b gives prefix + rest
    // == total. dominantBefore selects the same table that Backward used for this node's flag.
    for (int j = 1; j < m_n; ++j) {
        const int code = Code(j, path[static_cast<size_t>(j)]);
        const bool dominantBefore =
            j >= 2 && connections.IsDominant(Code(j - 1, path[static_cast<size_t>(j - 1)]));
        const bool flag = connections.IsDominant(code);
        bool chosen = false;
        for (int next : m_graph.Next(j, path[static_cast<size_t>(j)])) {
            const auto& there = m_best[static_cast<size_t>(j + 1)][static_cast<size_t>(next)];
            if (there.empty()) {
                continue;
            }
            const ConnectionTable& table =
                connections.Between(j + 1, code, Code(j + 1, next), dominantBefore);
            // The successor's voicing count is half its m_best entries, which hold two flags per
            // voicing.
            std::vector<Key> prefix(there.size() / 2, kNone);
            for (size_t a = 0; a < reached.size(); ++a) {
                if (reached[a] >= kNone) {
                    continue;
                }
                for (const uint16_t* t = table.Begin(a); t != table.End(a); ++t) {
                    prefix[*t] = std::min(prefix[*t], reached[a]);
                }
            }
            bool fits = false;
            for (size_t b = 0; b < prefix.size() && !fits; ++b) {
                fits = prefix[b] < kNone && there[2 * b + (flag ? 1 : 0)] < kNone &&
                       prefix[b] + there[2 * b + (flag ? 1 : 0)] == total;
            }
            if (!fits) {
                continue;
            }
            // Adding the successor's own costs makes reached cover positions 1 to j + 1 for the
            // next round.
            const std::vector<Key>& own = NodeCosts(j + 1, next);
            for (size_t b = 0; b < prefix.size(); ++b) {
                if (prefix[b] < kNone) {
                    prefix[b] += own[b];
                }
            }
            reached = std::move(prefix);
            path[static_cast<size_t>(j + 1)] = next;
            chosen = true;
            break;
        }
        if (!chosen) {
            return std::nullopt;  // cannot happen while the tables agree
        }
    }

    // Within that sequence, the first chain of voicings of the least cost: the least cost of
    // every voicing to the end along this sequence, then the first voicing at each position
    // that keeps the total.
    NearestAnswer result;
    result.chain.codes.assign(static_cast<size_t>(m_n) + 1, 0);
    result.chain.voicings.assign(static_cast<size_t>(m_n) + 1, Voicing{});
    // tables[j] connects positions j - 1 and j, picked by whether chord j - 2 is dominant. Index 0
    // and 1 stay null.
    std::vector<const ConnectionTable*> tables(static_cast<size_t>(m_n) + 1, nullptr);
    for (int j = 2; j <= m_n; ++j) {
        const bool dominantBefore =
            j >= 3 && connections.IsDominant(Code(j - 2, path[static_cast<size_t>(j - 2)]));
        tables[static_cast<size_t>(j)] =
            &connections.Between(j, Code(j - 1, path[static_cast<size_t>(j - 1)]),
                                 Code(j, path[static_cast<size_t>(j)]), dominantBefore);
    }
    // rest[j][v] is the least cost from voicing v at j to the end along the chosen path. No flags
    // are needed, since the path fixes every dominant chord.
    std::vector<std::vector<Key>> rest(static_cast<size_t>(m_n) + 1);
    rest[static_cast<size_t>(m_n)] = NodeCosts(m_n, path[static_cast<size_t>(m_n)]);
    for (int j = m_n - 1; j >= 1; --j) {
        const std::vector<Key>& own = NodeCosts(j, path[static_cast<size_t>(j)]);
        const std::vector<Key>& after = rest[static_cast<size_t>(j + 1)];
        const ConnectionTable& table = *tables[static_cast<size_t>(j + 1)];
        auto& here = rest[static_cast<size_t>(j)];
        here.assign(own.size(), kNone);
        for (size_t v = 0; v < own.size(); ++v) {
            for (const uint16_t* t = table.Begin(v); t != table.End(v); ++t) {
                here[v] = std::min(here[v], after[*t]);
            }
            if (here[v] < kNone) {
                here[v] += own[v];
            }
        }
    }
    Key before = 0;
    size_t v = 0;
    // The first voicing at position 1 that reaches the total starts the chain.
    while (v < rest[1].size() && rest[1][v] != total) {
        ++v;
    }
    if (v >= rest[1].size()) {
        return std::nullopt;  // cannot happen while the tables agree
    }
    // before sums the costs of the voicings chosen so far. Each step takes the first successor
    // voicing, in table order, for which before + rest == total.
    for (int j = 1;; ++j) {
        const int i = path[static_cast<size_t>(j)];
        result.chain.codes[static_cast<size_t>(j)] = Code(j, i);
        result.chain.voicings[static_cast<size_t>(j)] = List(j, i)[v];
        before += NodeCosts(j, i)[v];
        if (j == m_n) {
            break;
        }
        const ConnectionTable& table = *tables[static_cast<size_t>(j + 1)];
        const auto& after = rest[static_cast<size_t>(j + 1)];
        bool found = false;
        for (const uint16_t* t = table.Begin(v); t != table.End(v); ++t) {
            if (after[*t] < kNone && before + after[*t] == total) {
                v = *t;
                found = true;
                break;
            }
        }
        if (!found) {
            return std::nullopt;  // cannot happen while the tables agree
        }
    }
    // Splits the key back into its two counts, as the weight allows.
    result.distance = static_cast<int>(total / m_weight);
    result.symbolsChanged = static_cast<int>(total % m_weight);
    // Changes are rebuilt chord by chord, so each chord's share matches the note cost counted for
    // it.
    for (int j = 1; j <= m_n; ++j) {
        const auto chord =
            ChangesOfChord(m_student.notes[static_cast<size_t>(j)],
                           result.chain.voicings[static_cast<size_t>(j)], m_bassGiven, j);
        result.changes.insert(result.changes.end(), chord.begin(), chord.end());
    }
    return result;
}

}  // namespace

std::optional<NearestAnswer> FindNearestAnswer(Solver& solver, const StudentAnswer& student,
                                               const NearestOptions& options) {
    NearestSearch search(solver, student, options);
    return search.Run();
}

bool WriteNearestOnScore(document::Score& score, const core::ChordCatalogue& catalogue,
                         const AnswerChain& answer, QString* error) {
    // The edits are made on a copy, and the score is replaced only when placing succeeds. A
    // failure leaves the score as it was.
    document::Score work = score;
    // The student's notes go, with their signs; the exercise's given notes stay.
    for (int i : work.Notes.Indices()) {
        const document::Element& note = *work.Notes.Find(i);
        // Kept: notes off the main canvas, given notes, and notes whose Tag starts with 'C'. The
        // symbols whose Tag is the removed note's index go with it.
        if (note.Canvas() != document::kMainCanvas || score::IsGivenNote(note) ||
            note.Tag.startsWith(QLatin1Char('C'))) {
            continue;
        }
        const QString tag = QString::number(i);
        for (int s : work.Symbols.Indices()) {
            if (work.Symbols.Find(s)->Tag == tag) {
                work.Symbols.Remove(s);
            }
        }
        work.Notes.Remove(i);
    }
    score::PlacementState state;
    score::NotePlacement placement(work, state);
    if (!PlaceAnswerOnMainCanvas(placement, catalogue, RowsOfChain(answer), error)) {
        return false;
    }
    score = std::move(work);
    return true;
}

QString ChordPlaceText(const document::Score& score, int chord) {
    const correction::ExtractionResult given =
        correction::ExtractChords(score, correction::ExtractMode::Generate);
    // At least 1 beat, so the division below cannot be by zero. With 4 beats, slot 6 gives measure
    // (5 / 4) + 1 = 2 and beat (5 % 4) + 1 = 2.
    const int beats = std::max(1, static_cast<int>(score.Exercise.BeatsPerMeasure));
    const int slot = !given.failed && chord >= 1 && chord <= given.tables.N()
                         ? given.tables.ChordSlots[static_cast<size_t>(chord)]
                         : 1;
    return QStringLiteral("第%1小節 第%2拍")
        .arg((slot - 1) / beats + 1)
        .arg((slot - 1) % beats + 1);
}

QString NoteNameInKey(int pitch, int keySignature, bool minor) {
    static const char kLetters[] = "FGABCDE";
    static const int kNatural[] = {5, 7, 9, 11, 0, 2, 4};  // F G A B C D E
    int step = -1;
    if (const auto s = SpellByDegree(pitch, keySignature, minor)) {
        step = s->step;
    }
    QString letter;
    int octave = 0;
    int natural = 0;
    // Step counts diatonic steps up from F2. Step 0 gives F, octave 2, natural 5 + 36 = 41. Step 4
    // gives C, octave 3, natural 48.
    if (step >= 0) {
        letter = QChar::fromLatin1(kLetters[step % 7]);
        octave = 2 + (step + 3) / 7;
        natural = kNatural[step % 7] + 12 * (octave + 1);
    } else {
        // Not a degree of the key: spelled with sharps.
        static const char kPlain[] = "CCDDEFFGGAAB";
        // Black keys take the letter below and one sharp: pitch 61 gives C, octave 61 / 12 - 1 =
        // 4, natural 60, which is written C#4.
        letter = QChar::fromLatin1(kPlain[pitch % 12]);
        octave = pitch / 12 - 1;
        natural = pitch - ((pitch % 12 == 1 || pitch % 12 == 3 || pitch % 12 == 6 ||
                            pitch % 12 == 8 || pitch % 12 == 10)
                               ? 1
                               : 0);
    }
    // Every semitone above the natural adds a '#', and every semitone below adds a 'b'.
    const int alteration = pitch - natural;
    QString sign;
    for (int a = 0; a < alteration; ++a) {
        sign += QLatin1Char('#');
    }
    for (int a = 0; a < -alteration; ++a) {
        sign += QLatin1Char('b');
    }
    return letter + sign + QString::number(octave);
}

QString NearestSummary(int distance) {
    return QStringLiteral("%1 個の音を直すと正解になります").arg(distance);
}

// Builds the text for the first chord, in order, that has changes or a symbol other than the
// student's. A student code of 0 also counts as a differing symbol here. It gives the place, the
// chord's caption (or its number when the catalogue lacks it) and one line per change. The result
// is empty when no chord differs.
QString HintText(const document::Score& score, const core::ChordCatalogue& catalogue,
                 const NearestAnswer& nearest, const StudentAnswer& student) {
    const int key = score.Exercise.KeySignature;
    const bool minor = score.Exercise.IsMinor();
    for (int k = 1; k < static_cast<int>(nearest.chain.codes.size()); ++k) {
        std::vector<const NoteChange*> here;
        for (const NoteChange& c : nearest.changes) {
            if (c.chord == k) {
                here.push_back(&c);
            }
        }
        const int code = nearest.chain.codes[static_cast<size_t>(k)];
        const bool symbolDiffers = k < static_cast<int>(student.codes.size()) &&
                                   student.codes[static_cast<size_t>(k)] != code;
        if (here.empty() && !symbolDiffers) {
            continue;
        }
        const core::Chord* chord = catalogue.FindByCode(code);
        QString text = ChordPlaceText(score, k) + QLatin1Char('\n') + QStringLiteral("和音：") +
                       (chord ? chord->Caption : QString::number(code));
        for (const NoteChange* c : here) {
            text += QLatin1Char('\n') + correction::VoiceName(c->voice) + QStringLiteral("：") +
                    (c->from ? NoteNameInKey(c->from, key, minor) : QStringLiteral("（なし）")) +
                    QStringLiteral(" → ") +
                    (c->to ? NoteNameInKey(c->to, key, minor) : QStringLiteral("（削除）"));
        }
        return text;
    }
    return QString();
}

}  // namespace quillane::solver
