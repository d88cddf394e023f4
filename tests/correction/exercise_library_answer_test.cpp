// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "core/chord_catalogue.h"
#include "correction/checks.h"
#include "document/harmony_file.h"

namespace quillane::correction {
namespace {

// One way to sound a chord: its code and the four voices, bass first.
struct Voicing {
    int code = 0;
    std::array<int, 4> v{};
};

// Looks for one answer of an exercise that the correction accepts without a fault: a chord
// symbol and three voices for every given note. Depth-first, nearest voicings first.
class AnswerWitness {
public:
    AnswerWitness(const RuleCatalogue& catalogue, const document::HarmonyFile& file)
        : m_catalogue(catalogue),
          m_settings(ExerciseSettings::FromRecord(file.Exercise)),
          m_engine(catalogue, m_settings),
          m_record(file.Exercise) {
        std::vector<std::pair<int, int>> given;  // slot, pitch
        for (const document::Element& e : file.Elements) {
            if (e.LabelType == document::kNoteElement && e.Tag.startsWith('L')) {
                given.push_back({static_cast<int>(e.Left - 70) / 50, e.StdNoteNum});
            }
        }
        std::sort(given.begin(), given.end());
        m_tables.Reset(static_cast<int>(given.size()));
        for (size_t k = 1; k <= given.size(); ++k) {
            m_tables.ChordSlots[k] = static_cast<int16_t>(given[k - 1].first);
            for (int v = 1; v <= 4; ++v) {
                m_tables.ChordElements[k][static_cast<size_t>(v)] =
                    static_cast<int16_t>(4 * k + static_cast<size_t>(v));
            }
            m_candidates.push_back(Candidates(static_cast<int>(k), given[k - 1].second));
        }
    }

    // True when an answer was found; false when there is none or the search gave up.
    bool Find() {
        m_nodes = 0;
        m_dead.clear();
        return Search(1, OmissionState{});
    }
    long Nodes() const { return m_nodes; }
    // The answer found, as the checks read it.
    const ChordTables& Answer() const { return m_tables; }
    const ExerciseSettings& Settings() const { return m_settings; }
    // The furthest chord the search reached, and how many voicings chord k may take alone.
    int Deepest() const { return m_deepest; }
    size_t CandidateCount(int k) const { return m_candidates[static_cast<size_t>(k - 1)].size(); }

private:
    void Set(int k, const Voicing& x) {
        auto& row = m_tables.ChordNotes[static_cast<size_t>(k)];
        row[0] = static_cast<int16_t>(x.code);
        for (size_t v = 0; v < 4; ++v) {
            row[v + 1] = static_cast<int16_t>(x.v[v]);
        }
    }

    // The voicings of chord k that pass the single-chord rules.
    std::vector<Voicing> Candidates(int k, int givenPitch) {
        std::vector<Voicing> out;
        const bool bassGiven = m_record.IsBassExercise();
        const int degree = m_engine.DegreeClass(givenPitch);
        for (int c = 1; c <= m_record.ValidChordCount; ++c) {
            const int code = c + (m_record.IsMinor() ? 1000 : 0);
            const RuleChord& chord = m_catalogue.At(code);
            if (!chord.present ||
                (bassGiven ? chord.bass != degree : !(chord.noteMask & (1 << degree)))) {
                continue;
            }
            const auto member = [&](int p) {
                return (chord.noteMask >> m_engine.DegreeClass(p)) & 1;
            };
            std::vector<int> basses;
            if (bassGiven) {
                basses.push_back(givenPitch);
            } else {
                for (int p = 39; p <= 62; ++p) {
                    if (m_engine.DegreeClass(p) == chord.bass) {
                        basses.push_back(p);
                    }
                }
            }
            for (int b : basses) {
                for (int t = std::max(48, b); t <= 69; ++t) {
                    if (!member(t))
                        continue;
                    for (int a = std::max(55, t); a <= 74; ++a) {
                        if (!member(a))
                            continue;
                        for (int s = std::max(60, a); s <= 81; ++s) {
                            if (!member(s) || (!bassGiven && s != givenPitch))
                                continue;
                            Voicing x{code, {b, t, a, s}};
                            Set(k, x);
                            Findings f;
                            if (m_engine.BassRule(m_tables, k, f)) {
                                m_engine.VoiceRules(m_tables, k, f);
                                if (f.Empty()) {
                                    out.push_back(x);
                                }
                            }
                        }
                    }
                }
            }
        }
        return out;
    }

    // prev: the index of chord k - 1's voicing among its candidates (-1 before chord 1).
    bool Search(int k, OmissionState state, int prev = -1) {
        m_deepest = std::max(m_deepest, k);
        if (k > m_tables.N()) {
            return true;
        }
        const std::vector<Voicing>& options = m_candidates[static_cast<size_t>(k - 1)];
        std::vector<int> order(options.size());
        for (size_t i = 0; i < order.size(); ++i) {
            order[i] = static_cast<int>(i);
        }
        if (k > 1) {
            const auto& p = m_tables.ChordNotes[static_cast<size_t>(k - 1)];
            const auto distance = [&](int i) {
                int d = 0;
                for (size_t v = 0; v < 4; ++v) {
                    d += std::abs(options[static_cast<size_t>(i)].v[v] - p[v + 1]);
                }
                return d;
            };
            std::stable_sort(order.begin(), order.end(),
                             [&](int l, int r) { return distance(l) < distance(r); });
        }
        for (int i : order) {
            if (++m_nodes > kNodeLimit) {
                return false;
            }
            // What follows chord k depends on chords k - 1 and k and the omission state only.
            const long key = ((static_cast<long>(k) * 1024 + (prev + 1)) * 1024 + i) * 2 +
                             (state.remembered ? 1 : 0);
            if (m_dead.count(key) != 0) {
                continue;
            }
            Set(k, options[static_cast<size_t>(i)]);
            OmissionState next = state;
            if (m_engine.ProgressionRule(m_tables, k) != 0 ||
                m_engine.ContextRules(m_tables, k, next, nullptr) != 0) {
                continue;
            }
            if (Search(k + 1, next, i)) {
                return true;
            }
            m_dead.insert(key);
        }
        return false;
    }

    static constexpr long kNodeLimit = 400000;
    const RuleCatalogue& m_catalogue;
    ExerciseSettings m_settings;
    RuleEngine m_engine;
    document::ExerciseRecord m_record;
    ChordTables m_tables;
    std::vector<std::vector<Voicing>> m_candidates;
    long m_nodes = 0;
    int m_deepest = 0;
    std::unordered_set<long> m_dead;  // voicings known to lead nowhere
};

// Every shipped exercise can be answered without a fault: the correction accepts at least
// one chord-symbol sequence with three voices for the given one.
TEST(ExerciseLibrary, EveryExerciseHasAFaultlessAnswer) {
    const QString data = QStringLiteral(QUILLANE_APP_DATA_DIR);
    core::ChordCatalogue chords;
    ASSERT_TRUE(chords.Load(data + "/Chord2.crd"));
    const RuleCatalogue catalogue(chords);
    const QDir folder(data + "/contents/ex");
    const QStringList files = folder.entryList({"*.hm"}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 40);
    for (const QString& name : files) {
        const auto read = document::ReadHarmonyFile(folder.filePath(name));
        ASSERT_TRUE(read.has_value()) << name.toStdString();
        AnswerWitness witness(catalogue, *read);
        EXPECT_TRUE(witness.Find())
            << name.toStdString() << " after " << witness.Nodes()
            << " voicings, no further than chord " << witness.Deepest() << " ("
            << witness.CandidateCount(witness.Deepest()) << " voicings of its own)";
        // The whole check run agrees: the answer found has no finding at all.
        const CheckResult checked = RunChecks(catalogue, witness.Settings(), witness.Answer());
        EXPECT_TRUE(checked.ok() && checked.findings.Empty()) << name.toStdString();
    }
}

}  // namespace
}  // namespace quillane::correction
