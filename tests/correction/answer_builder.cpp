// SPDX-License-Identifier: GPL-3.0-or-later
#include "answer_builder.h"

#include <gtest/gtest.h>

#include "core/numeric.h"
#include "document/coordinates.h"
#include "document/note_pitch.h"

namespace quillane::correction::testing {

using document::Element;
using document::Score;

// Lets gtest print a Ref in failure messages as {slot,voice}.
std::ostream& operator<<(std::ostream& os, const Ref& r) {
    return os << "{" << r.slot << "," << r.voice << "}";
}

const core::ChordCatalogue& Catalogue() {
    // The lambda runs once, at the first call. A load failure becomes a test failure, but the
    // catalogue is returned anyway.
    static const core::ChordCatalogue catalogue = [] {
        core::ChordCatalogue c;
        const auto result = c.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Chord2.crd"));
        if (!result) {
            ADD_FAILURE() << "chord catalogue: " << result.error().description.toStdString();
        }
        return c;
    }();
    return catalogue;
}

const RuleCatalogue& Rules() {
    // Built once from the shared catalogue, so the catalogue loads first.
    static const RuleCatalogue rules(Catalogue());
    return rules;
}

int PlaceNote(Score& score, int slot, int pitch, bool preferTreble, const QString& tagValue,
              QChar marker) {
    const auto& scale = score.Keys.KeyScale;
    const int k = score.Keys.k;
    // Staff step and accidental that give the pitch.
    int step = -1;
    QString accidental;
    // Pass 0 tries the preferred staff and pass 1 the other, over treble steps 8 to 23 or bass
    // steps 0 to 16. It returns the staff where accept held, or preferTreble if neither staff
    // matched (step then stays -1).
    auto pick = [&](auto accept) {
        for (int pass = 0; pass < 2 && step < 0; ++pass) {
            const bool treble = (pass == 0) == preferTreble;
            for (int e = treble ? 8 : 0; e <= (treble ? 23 : 16); ++e) {
                if (accept(e)) {
                    step = e;
                    return treble;
                }
            }
        }
        return preferTreble;
    };
    // First a step whose key pitch is the pitch itself, which needs no accidental.
    bool treble = pick([&](int e) { return scale[static_cast<size_t>(e)] == pitch; });
    if (step < 0) {
        // Otherwise a step one semitone below or above: a sharp raises a plain step and a flat
        // lowers one. On a key-altered step, a natural undoes the key's flat (k < 0) or sharp (k >
        // 0), and an empty accidental rejects the step. For example, 61 in C finds step pitch 60,
        // which is not altered, so the accidental is "#".
        treble = pick([&](int e) {
            const int base = scale[static_cast<size_t>(e)];
            if (base == pitch - 1) {
                accidental = score.Keys.IsKeyAltered(base) ? (k < 0 ? "n" : "") : "#";
            } else if (base == pitch + 1) {
                accidental = score.Keys.IsKeyAltered(base) ? (k > 0 ? "n" : "") : "b";
            } else {
                return false;
            }
            return !accidental.isEmpty();
        });
    }
    // Neither staff can give the pitch, so the failure is reported and 0 is returned as the
    // element number.
    if (step < 0) {
        ADD_FAILURE() << "pitch " << pitch << " cannot be placed";
        return 0;
    }
    // The staff step gives the centre line, and half the note's height is subtracted to centre the
    // head on it.
    const float y = treble ? document::TrebleStaffY(step) : document::BassStaffY(step);
    const int index = score.Notes.Add();
    Element& note = *score.Notes.Find(index);
    note.Left = document::NoteLeftOfSlot(slot);
    note.Top = y - note.Height / 2;
    note.Caption = QStringLiteral("q");
    // The tag is the marker followed by the value, "U4" by default.
    note.Tag = QString(marker) + tagValue;
    note.LinkItem = QStringLiteral("0");
    if (!accidental.isEmpty()) {
        // The accidental is a separate symbol. Its Tag holds the note's element number, and it is
        // placed 12 units left of the note.
        Element& sym = *score.Symbols.Find(score.Symbols.Add());
        sym.Caption = accidental;
        sym.Tag = QString::number(index);
        sym.Left = note.Left - 12;
        sym.Top = note.Top;
        sym.LinkItem = QStringLiteral("0");
    }
    return index;
}

int PlaceChordBox(Score& score, int slot, int code, int canvas) {
    const int index = score.Chords.Add();
    Element& box = *score.Chords.Find(index);
    box.Left = document::ChordBoxLeftOfSlot(slot);
    // LinkItem holds the canvas number as text.
    box.LinkItem = QString::number(canvas);
    // A code of 0 or less leaves the box with no Tag or Caption, and a code missing from the
    // catalogue leaves it with no Caption.
    if (code > 0) {
        box.Tag = QStringLiteral("U") + core::ChordCatalogue::KeyOf(code);
        if (const core::Chord* c = Catalogue().FindByCode(code)) {
            box.Caption = c->Caption;
        }
    }
    return index;
}

Answer::Answer(int keySignature, bool minor) : m_key(keySignature), m_minor(minor) {}

Answer& Answer::Chord(int code, int bass, int tenor, int alto, int soprano) {
    // pitch[0] stays unused so that pitches are indexed by voice 1 to 4, as in Voice.
    m_chords.push_back({code, {0, bass, tenor, alto, soprano}});
    return *this;
}
Answer& Answer::Practice() {
    m_practice = true;
    return *this;
}
Answer& Answer::SopranoGiven() {
    m_bassGiven = false;
    return *this;
}
Answer& Answer::Vocabulary(int n) {
    m_vocabulary = n;
    return *this;
}
Answer& Answer::HalfCadences(const QString& text) {
    m_halfCadences = text;
    return *this;
}

Answer& Answer::Beats(int beatsPerMeasure) {
    m_beats = beatsPerMeasure;
    return *this;
}

Score Answer::Build() const {
    Score score;
    auto& ex = score.Exercise;
    // Integer division means a partly filled last measure is not counted: 5 chords at 2 beats give
    // 2 measures.
    ex.MeasureCount = static_cast<int16_t>(static_cast<int>(m_chords.size()) / m_beats);
    ex.BeatsPerMeasure = static_cast<int16_t>(m_beats);
    ex.BeatUnit = 4;
    ex.KeySignature = static_cast<int16_t>(m_key);
    // The flags are stored as -1 for true and 0 for false.
    ex.Minor = m_minor ? -1 : 0;
    ex.BassExercise = m_bassGiven ? -1 : 0;
    ex.PracticeExercise = m_practice ? -1 : 0;
    ex.ValidChordCount = static_cast<int16_t>(m_vocabulary);
    ex.HalfCadences = m_halfCadences;
    // The key tables must be rebuilt before any note is placed, because PlaceNote reads KeyScale
    // and IsKeyAltered.
    score.Keys.Rebuild(m_key);
    for (size_t k = 0; k < m_chords.size(); ++k) {
        const int slot = static_cast<int>(k) + 1;
        for (int v = 1; v <= 4; ++v) {
            // Bass and tenor (v < 3) prefer the bass staff and alto and soprano the treble, placed
            // in voice order within each slot.
            PlaceNote(score, slot, m_chords[k].pitch[v], v >= 3);
        }
        PlaceChordBox(score, slot, m_chords[k].code);
    }
    for (size_t k = 0; k < m_chords.size(); ++k) {
        for (int v = 1; v <= 4; ++v) {
            // The read-back assumes that notes are numbered from 1 in placement order, so chord k
            // (from 0) and voice v give element 4k + v.
            const int index = static_cast<int>(4 * k) + v;
            EXPECT_EQ(document::PitchOfNote(score, index), m_chords[k].pitch[v])
                << "chord " << k + 1 << " voice " << v;
        }
    }
    return score;
}

ChordTables Answer::Extract() const {
    // A failed extraction is a test failure, but its tables are still returned.
    const ExtractionResult r = ExtractChords(Build(), ExtractMode::Correct);
    EXPECT_FALSE(r.failed) << r.failure.toStdString();
    EXPECT_EQ(r.code, 0);
    return r.tables;
}

CheckResult Answer::Check() const {
    const Score score = Build();
    const ExtractionResult r = ExtractChords(score, ExtractMode::Correct);
    EXPECT_FALSE(r.failed) << r.failure.toStdString();
    EXPECT_EQ(r.code, 0);
    // The settings come from the same exercise record that Build filled.
    return RunChecks(Rules(), ExerciseSettings::FromRecord(score.Exercise), r.tables);
}

// Notes are placed four per slot in voice order and boxes one per slot, so an element
// number names its place.
std::vector<Ref> Answer::Notes(const std::vector<int16_t>& elements) const {
    std::vector<Ref> out;
    for (int16_t e : elements) {
        // Element 7, for example, gives (7-1)/4+1 = slot 2 and (7-1)%4+1 = voice 3, the alto.
        out.push_back({(e - 1) / 4 + 1, (e - 1) % 4 + 1});
    }
    return out;
}

Ref Answer::Box(int16_t element) const {
    // The element number is used directly as the slot, since one box is placed per slot, starting
    // at slot 1.
    return {element, kBox};
}

std::vector<Ref> Answer::Pairs(const std::vector<int16_t>& pairs) const {
    std::vector<Ref> out;
    // The entries come as note and box pairs, and an odd trailing entry is dropped.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        out.push_back(Notes({pairs[i]})[0]);
        out.push_back(Box(pairs[i + 1]));
    }
    return out;
}

std::map<std::string, std::vector<Ref>> Answer::NonEmpty(const Findings& f) const {
    std::map<std::string, std::vector<Ref>> out;
    for (const auto& list : Findings::NoteLists()) {
        // list.list is a pointer to a member of Findings, applied to f.
        const auto& entries = f.*list.list;
        if (entries.empty()) {
            continue;
        }
        // Only BassFindings holds note and box pairs; every other list holds note elements only.
        out[list.name] = std::string(list.name) == "BassFindings" ? Pairs(entries) : Notes(entries);
    }
    return out;
}

core::MessageTable NumberedMessages() {
    QString text = QStringLiteral("112\n");
    for (int i = 1; i <= 112; ++i) {
        // Each line is the zero-padded number followed by "m" and the number, such as "0035m35".
        // The table drops the four-digit prefix, so message 35 reads "m35".
        text += QStringLiteral("%1m%2\n").arg(i, 4, 10, QLatin1Char('0')).arg(i);
    }
    core::MessageTable messages;
    messages.LoadFromText(text);
    return messages;
}

}  // namespace quillane::correction::testing
