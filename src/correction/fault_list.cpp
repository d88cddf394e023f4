// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/fault_list.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <map>

#include "correction/result_display.h"
#include "correction/verdict.h"

namespace quillane::correction {

namespace {

// A family's key, a Latin-1 identifier that FamilyOfKey matches, and its display name in UTF-8.
struct FamilyInfo {
    FaultFamily family;
    const char* key;
    const char* name;
};

// Most important first, as the verdict chooses its class.
const std::array<FamilyInfo, kFaultFamilyCount>& Families() {
    // Info indexes this array by the enum value, so the entries must stay in the order of
    // FaultFamily's values; that order also sets AllFaultFamilies.
    static const std::array<FamilyInfo, kFaultFamilyCount> families = {{
        {FaultFamily::Bass, "bass", "和音記号とバスの不一致"},
        {FaultFamily::Progression, "progression", "和音の進行"},
        {FaultFamily::Members, "members", "構成音の誤り"},
        {FaultFamily::Range, "range", "声部の音域外"},
        {FaultFamily::Resolution, "resolution", "限定進行音の解決"},
        {FaultFamily::LeadingTone, "leading_tone", "導音の重複"},
        {FaultFamily::Spacing, "spacing", "声部の間隔"},
        {FaultFamily::Omission, "omission", "構成音の省略・重複"},
        {FaultFamily::Unison, "unison", "連続1度"},
        {FaultFamily::Octave, "octave", "連続8度"},
        {FaultFamily::Fifth, "fifth", "連続5度"},
        {FaultFamily::SimilarUnison, "similar_unison", "並達1度"},
        {FaultFamily::HiddenOctave, "hidden_octave", "外声の並達8度"},
        {FaultFamily::HiddenFifth, "hidden_fifth", "外声の並達5度"},
        {FaultFamily::Augmented, "augmented", "増音程の旋律進行"},
        {FaultFamily::DeceptiveDoubling, "deceptive_doubling", "偽終止での根音の重複"},
        {FaultFamily::Descent, "descent", "II→Vの連結"},
        {FaultFamily::BassLeap, "bass_leap", "バスの跳躍"},
        {FaultFamily::InnerLeap, "inner_leap", "内声の跳躍"},
    }};
    return families;
}

const FamilyInfo& Info(FaultFamily family) {
    return Families()[static_cast<size_t>(family)];
}

// A note-element list of the findings, how many elements make one record, and whether the
// records of one chord are one fault (lists that single out notes one at a time).
struct ListShape {
    FaultFamily family;
    // Member pointer to the flat list in Findings.
    std::vector<int16_t> Findings::*list;
    // Consecutive elements forming one record; a trailing partial record is ignored.
    size_t recordSize;
    bool mergeByChord;
};

const std::vector<ListShape>& Shapes() {
    // Bass and Progression findings are not flat note lists and are gathered separately in
    // ListFaults.
    static const std::vector<ListShape> shapes = {
        {FaultFamily::Members, &Findings::MemberFindings, 1, true},
        {FaultFamily::Range, &Findings::RangeFindings, 1, true},
        {FaultFamily::Resolution, &Findings::ResolutionFindings, 1, true},
        {FaultFamily::LeadingTone, &Findings::LeadingToneFindings, 1, true},
        {FaultFamily::Spacing, &Findings::SpacingFindings, 2, false},
        {FaultFamily::Omission, &Findings::OmissionFindings, 4, false},
        {FaultFamily::Unison, &Findings::UnisonFindings, 4, false},
        {FaultFamily::Octave, &Findings::OctaveFindings, 4, false},
        {FaultFamily::Fifth, &Findings::FifthFindings, 4, false},
        {FaultFamily::SimilarUnison, &Findings::SimilarUnisonFindings, 4, false},
        {FaultFamily::HiddenOctave, &Findings::HiddenOctaveFindings, 4, false},
        {FaultFamily::HiddenFifth, &Findings::HiddenFifthFindings, 4, false},
        {FaultFamily::Augmented, &Findings::AugmentedFindings, 2, false},
        {FaultFamily::DeceptiveDoubling, &Findings::DeceptiveDoublingFindings, 1, true},
        {FaultFamily::Descent, &Findings::DescentFindings, 3, false},
        {FaultFamily::BassLeap, &Findings::BassLeapFindings, 2, false},
        {FaultFamily::InnerLeap, &Findings::InnerLeapFindings, 4, false},
    };
    return shapes;
}

void AddOnce(std::vector<int16_t>& to, int16_t element) {
    // Zero is never added, nor an element already present.
    if (element != 0 && std::find(to.begin(), to.end(), element) == to.end()) {
        to.push_back(element);
    }
}

// Where each note element and chord box of the extracted chords stands: its chord row and
// voice (0 for a chord box).
class ElementPlaces {
public:
    // Column 0 of each row is a chord box and columns 1..4 are voices. A note that sounds in
    // several chords keeps the place of its first row, since emplace does not replace an existing
    // key.
    explicit ElementPlaces(const ChordTables& tables) {
        for (int k = 1; k <= tables.N(); ++k) {
            const ChordRow& row = tables.ChordElements[static_cast<size_t>(k)];
            for (int v = 0; v <= 4; ++v) {
                const int16_t e = row[static_cast<size_t>(v)];
                if (e != 0) {
                    (v == 0 ? m_boxes : m_notes).emplace(e, std::pair{k, v});
                }
            }
        }
    }
    const std::pair<int, int>* Note(int16_t e) const { return Find(m_notes, e); }
    const std::pair<int, int>* Box(int16_t e) const { return Find(m_boxes, e); }

private:
    static const std::pair<int, int>* Find(const std::map<int16_t, std::pair<int, int>>& m,
                                           int16_t e) {
        const auto it = m.find(e);
        return it == m.end() ? nullptr : &it->second;
    }
    std::map<int16_t, std::pair<int, int>> m_notes;
    std::map<int16_t, std::pair<int, int>> m_boxes;
};

// A fault being gathered: its chord is the latest chord any of its elements belongs to.
struct Gathered {
    Fault fault;
    // Elements in no extracted chord are ignored, so a fault built only from such elements leaves
    // its chord untouched and is dropped by ListFaults.
    void AddNote(const ElementPlaces& places, int16_t e) {
        const auto* place = places.Note(e);
        if (!place) {
            return;
        }
        AddOnce(fault.notes, e);
        fault.chord = std::max(fault.chord, place->first);
        if (std::find(fault.voices.begin(), fault.voices.end(), place->second) ==
            fault.voices.end()) {
            fault.voices.push_back(place->second);
        }
    }
    void AddBox(const ElementPlaces& places, int16_t e) {
        const auto* place = places.Box(e);
        if (!place) {
            return;
        }
        AddOnce(fault.boxes, e);
        fault.chord = std::max(fault.chord, place->first);
    }
};

// Uses the first message number listed for the rule.
QString ProgressionMessage(const core::MessageTable& messages, int rule) {
    return messages.Text(ProgressionRuleMessages(rule).front());
}

}  // namespace

const std::vector<FaultFamily>& AllFaultFamilies() {
    // Built once, in the order of Families.
    static const std::vector<FaultFamily> all = [] {
        std::vector<FaultFamily> v;
        for (const FamilyInfo& info : Families()) {
            v.push_back(info.family);
        }
        return v;
    }();
    return all;
}

QString FamilyKey(FaultFamily family) {
    return QString::fromLatin1(Info(family).key);
}

// Exact, case-sensitive match against the keys; an unknown key gives no family.
std::optional<FaultFamily> FamilyOfKey(const QString& key) {
    for (const FamilyInfo& info : Families()) {
        if (key == QLatin1String(info.key)) {
            return info.family;
        }
    }
    return std::nullopt;
}

QString FamilyName(FaultFamily family) {
    return QString::fromUtf8(Info(family).name);
}

// Voices are named only for one or two; a fault on three or more voices shows the measure and beat
// alone. Names follow the order of voices, highest first after ListFaults.
QString Fault::Place() const {
    QString text = QStringLiteral("第%1小節 第%2拍").arg(measure).arg(beat);
    if (!voices.empty() && voices.size() <= 2) {
        QStringList names;
        for (int v : voices) {
            names << VoiceName(v);
        }
        text += QStringLiteral("：") + names.join(QStringLiteral("と"));
    }
    return text;
}

QString Fault::Line() const {
    return Place() + QStringLiteral(" — ") + message;
}

// Gathers one fault per finding record, merging or dropping repeats, then places each fault at the
// slot of its chord and sorts them. Records whose elements belong to no extracted chord produce no
// fault.
std::vector<Fault> ListFaults(const Findings& findings, const document::Score& score,
                              const ChordTables& tables, const core::MessageTable& messages) {
    const ElementPlaces places(tables);
    const bool bassExercise = ExerciseSettings::FromRecord(score.Exercise).bassExercise;
    std::vector<Gathered> gathered;

    // A chord symbol that does not fit the bass: the box, and the bass note where the bass
    // was the student's to write.
    for (size_t i = 0; i + 1 < findings.BassFindings.size(); i += 2) {
        Gathered g;
        g.fault.family = FaultFamily::Bass;
        g.AddBox(places, findings.BassFindings[i + 1]);
        if (!bassExercise) {
            g.AddNote(places, findings.BassFindings[i]);
        }
        g.fault.message = FamilyName(FaultFamily::Bass);
        gathered.push_back(std::move(g));
    }
    for (const ProgressionFinding& p : findings.ProgressionFindings) {
        Gathered g;
        g.fault.family = FaultFamily::Progression;
        g.AddBox(places, p.prevBox);
        g.AddBox(places, p.box);
        // When neither box belongs to a chord, the finding's own row p.k places it.
        if (g.fault.chord == 0) {
            g.fault.chord = p.k;
        }
        g.fault.message = ProgressionMessage(messages, p.rule);
        gathered.push_back(std::move(g));
    }
    for (const ListShape& shape : Shapes()) {
        const std::vector<int16_t>& list = findings.*shape.list;
        std::map<int, size_t> byChord;  // merged faults by chord row
        for (size_t i = 0; i + shape.recordSize <= list.size(); i += shape.recordSize) {
            Gathered g;
            g.fault.family = shape.family;
            g.fault.message = FamilyName(shape.family);
            for (size_t j = 0; j < shape.recordSize; ++j) {
                g.AddNote(places, list[i + j]);
            }
            if (g.fault.chord == 0) {
                continue;  // no element of the record belongs to an extracted chord
            }
            // byChord is rebuilt for each shape, so merging gathers all flagged notes of one chord
            // into a single fault per family only.
            if (shape.mergeByChord) {
                const auto it = byChord.find(g.fault.chord);
                if (it != byChord.end()) {
                    for (int16_t e : g.fault.notes) {
                        gathered[it->second].AddNote(places, e);
                    }
                    continue;
                }
                byChord.emplace(g.fault.chord, gathered.size());
            } else {
                // A record found twice (the same notes) is one fault.
                std::vector<int16_t> sorted = g.fault.notes;
                std::sort(sorted.begin(), sorted.end());
                // Only faults of the same family are compared, with notes sorted so their order
                // within a record does not matter; each check scans every earlier fault.
                const bool repeated =
                    std::any_of(gathered.begin(), gathered.end(), [&](const Gathered& other) {
                        if (other.fault.family != shape.family) {
                            return false;
                        }
                        std::vector<int16_t> o = other.fault.notes;
                        std::sort(o.begin(), o.end());
                        return o == sorted;
                    });
                if (repeated) {
                    continue;
                }
            }
            gathered.push_back(std::move(g));
        }
    }

    // At least 1 so the division below never divides by zero; with 3 beats, slot 7 is measure 3,
    // beat 1.
    const int beats = std::max<int>(1, score.Exercise.BeatsPerMeasure);
    std::vector<Fault> faults;
    faults.reserve(gathered.size());
    for (Gathered& g : gathered) {
        Fault& f = g.fault;
        // Drops faults whose chord stayed 0 or lies beyond the tables.
        if (f.chord < 1 || f.chord > tables.N()) {
            continue;
        }
        f.slot = tables.ChordSlots[static_cast<size_t>(f.chord)];
        f.measure = (f.slot - 1) / beats + 1;
        f.beat = (f.slot - 1) % beats + 1;
        // Highest voice first, the order Place names them in and the sort below compares.
        std::sort(f.voices.begin(), f.voices.end(), std::greater<>());
        faults.push_back(std::move(f));
    }
    // Ties on slot fall to family in Families order, then to voices compared in reverse, so [4, 1]
    // precedes [3, 2] and a fault reaching a higher voice comes first; stable_sort keeps gathering
    // order for the rest.
    std::stable_sort(faults.begin(), faults.end(), [](const Fault& a, const Fault& b) {
        if (a.slot != b.slot) {
            return a.slot < b.slot;
        }
        if (a.family != b.family) {
            return a.family < b.family;
        }
        return std::lexicographical_compare(b.voices.begin(), b.voices.end(), a.voices.begin(),
                                            a.voices.end());
    });
    return faults;
}

}  // namespace quillane::correction
