// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/voicings.h"

#include "solver/answer_writer.h"

namespace quillane::solver {

using correction::CaptionId;
using correction::Degree;
using correction::RuleChord;

namespace {

constexpr int kLow[5] = {0, 39, 48, 55, 60};
constexpr int kHigh[5] = {0, 62, 69, 74, 81};

// The generator's chord-shape filter over the three upper voices (tenor, alto, soprano):
// true when the voicing is faulty.
bool ShapeFault(const RuleChord& c, const int deg[4], int sopranoDeg) {
    for (int i = 0; i < c.noteCount; ++i) {
        const int t = c.notes[static_cast<size_t>(i)];
        const int f = c.toneFunction[static_cast<size_t>(t)];
        int y = 0;
        for (int v = 1; v <= 3; ++v) {
            y += deg[v] == t;
        }
        if (y == 0) {
            bool allowed = false;
            switch (c.group) {
                case Degree::I:
                    allowed = c.invert == 0 ? f == 5 : c.invert == 1 ? f == 3 : c.invert != 2;
                    break;
                case Degree::II:
                    allowed = c.invert != 0 && f == 3;
                    break;
                case Degree::IV:
                    allowed = false;
                    break;
                case Degree::V:
                    if (c.assign == 7 && c.invert == 0) {
                        allowed = f == 1 || f == 5;
                    } else if (c.caption == CaptionId::V7so) {
                        allowed = f == 5;
                    }
                    break;
                default:
                    allowed = true;
                    break;
            }
            if (!allowed) {
                return true;
            }
        } else if (y == 2) {
            if ((c.caption == CaptionId::I && f != 1) || (c.caption == CaptionId::IIf && f == 5)) {
                return true;
            }
        }
    }
    return c.group == Degree::II && c.toneFunction[static_cast<size_t>(sopranoDeg)] == 5;
}

}  // namespace

VoicingCatalogue::VoicingCatalogue(const correction::RuleCatalogue& rules,
                                   const correction::RuleEngine& engine,
                                   const GeneratorExercise& exercise)
    : m_rules(rules), m_engine(engine), m_exercise(exercise), m_scratch(exercise.EmptyTables()) {
    for (int note = 0; note < 128; ++note) {
        m_showable[static_cast<size_t>(note)] =
            ShowableOnStaves(note, exercise.settings.keySignature, exercise.settings.minor);
    }
}

const std::vector<Voicing>& VoicingCatalogue::At(int code, int j) {
    const int given = m_exercise.givenNotes[static_cast<size_t>(j)];
    const bool first = j == 1;
    const bool last = j == m_exercise.N();
    const uint64_t key = (static_cast<uint64_t>(code) << 16) | (static_cast<uint64_t>(given) << 2) |
                         (first ? 2U : 0U) | (last ? 1U : 0U);
    auto it = m_lists.find(key);
    if (it == m_lists.end()) {
        it = m_lists
                 .emplace(key,
                          std::make_unique<std::vector<Voicing>>(Build(code, given, first, last)))
                 .first;
    }
    return *it->second;
}

std::vector<Voicing> VoicingCatalogue::Build(int code, int given, bool first, bool last) {
    const RuleChord& c = m_rules.At(code);
    const bool bassGiven = m_exercise.BassGiven();
    // Generated voices, nearest the given note first.
    const int voices[3] = {bassGiven ? 2 : 3, bassGiven ? 3 : 2, bassGiven ? 4 : 1};
    std::vector<int> options[3];
    for (int i = 0; i < 3; ++i) {
        const int v = voices[i];
        const int step = bassGiven ? 1 : -1;
        for (int note = given; note >= 0 && note <= 127; note += step) {
            const bool inRange = note >= kLow[v] && note <= kHigh[v];
            if (!inRange) {
                if ((bassGiven && note > kHigh[v]) || (!bassGiven && note < kLow[v])) {
                    break;
                }
                continue;
            }
            const int dc = m_engine.DegreeClass(note);
            const bool member = v == 1
                                    ? (dc == c.bass && note >= 39 && note <= 62)
                                    : (((c.noteMask >> dc) & 1U) != 0 && note >= 39 && note <= 81);
            // Only notes the staves show and read back as this pitch.
            if (member && m_showable[static_cast<size_t>(note)]) {
                options[i].push_back(note);
            }
        }
    }

    std::vector<Voicing> out;
    const int n = m_exercise.N();
    const int k = first ? 1 : (last ? n : (n >= 3 ? 2 : 1));
    correction::ChordTables& t = m_scratch;
    correction::Findings f;  // reused: cleared for every voicing
    // Filters b (voices in order) and f (spacing) compare neighbouring voices only, so a pair
    // of neighbours that fails them rules out every combination of the voices further away.
    // Neighbours of the given note first: tenor (bass given) or alto (soprano given).
    auto neighboursFit = [](int lower, int upper, bool bassAndTenor) {
        return lower <= upper && upper - lower < (bassAndTenor ? 20 : 13);
    };
    for (int a : options[0]) {
        if (!(bassGiven ? neighboursFit(given, a, true) : neighboursFit(a, given, false))) {
            continue;
        }
        for (int b : options[1]) {
            // Then alto over tenor (bass given) or tenor under alto (soprano given).
            if (!(bassGiven ? neighboursFit(a, b, false) : neighboursFit(b, a, false))) {
                continue;
            }
            for (int s : options[2]) {
                // Bass, tenor, alto, soprano.
                const Voicing v =
                    bassGiven ? Voicing{static_cast<int16_t>(given), static_cast<int16_t>(a),
                                        static_cast<int16_t>(b), static_cast<int16_t>(s)}
                              : Voicing{static_cast<int16_t>(s), static_cast<int16_t>(b),
                                        static_cast<int16_t>(a), static_cast<int16_t>(given)};
                // b. Voices in order, f. spacing: the cheapest filters first (every filter only
                // drops voicings, so their order changes nothing).
                if (!(v[0] <= v[1] && v[1] <= v[2] && v[2] <= v[3])) {
                    continue;
                }
                if (v[1] - v[0] >= 20 || v[2] - v[1] >= 13 || v[3] - v[2] >= 13) {
                    continue;
                }
                int deg[4];
                int leading = 0;
                for (int i = 0; i < 4; ++i) {
                    deg[i] = m_engine.DegreeClass(v[static_cast<size_t>(i)]);
                    leading += deg[i] == 11;
                }
                // a. No fifth in the soprano of the final chord.
                if (last && !m_exercise.settings.practice &&
                    c.toneFunction[static_cast<size_t>(deg[3])] == 5) {
                    continue;
                }
                // c. Shape, d. one leading tone at most.
                if (ShapeFault(c, deg, deg[3]) || leading >= 2) {
                    continue;
                }
                // e. The first chord has three different tones above the bass.
                if (first && (deg[1] == deg[2] || deg[1] == deg[3] || deg[2] == deg[3])) {
                    continue;
                }
                // g. A ninth stands at least a ninth above the bass.
                bool lowNinth = false;
                for (int i = 1; i <= 3; ++i) {
                    if (c.toneFunction[static_cast<size_t>(deg[i])] == 9 &&
                        v[static_cast<size_t>(i)] - v[0] < 14) {
                        lowNinth = true;
                    }
                }
                if (lowNinth) {
                    continue;
                }
                // The correction's own rules for a single chord, so that every answer passes it.
                correction::ChordRow& row = t.ChordNotes[static_cast<size_t>(k)];
                row = {static_cast<int16_t>(code), v[0], v[1], v[2], v[3]};
                f.Clear();
                if (!m_engine.BassRule(t, k, f)) {
                    continue;
                }
                m_engine.VoiceRules(t, k, f);
                if (!f.Empty()) {
                    continue;
                }
                if (first) {
                    correction::OmissionState fresh;
                    if (m_engine.ContextRules(t, 1, fresh, nullptr) != 0) {
                        continue;
                    }
                }
                out.push_back(v);
            }
        }
    }
    return out;
}

}  // namespace quillane::solver
