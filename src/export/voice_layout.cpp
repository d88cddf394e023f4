// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/voice_layout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "document/coordinates.h"
#include "document/note_pitch.h"

namespace quillane::exporter {

using document::Element;

namespace {

// 32 divisions; a half is 16, a quarter 8, an eighth 4.
constexpr int kWhole = 4 * kDivisionsPerQuarter;
constexpr int kNaturalOfLetter[7] = {0, 2, 4, 5, 7, 9, 11};

// Written duration of a note's value code: 1, 2, 4, 8 plain, three quarters of them dotted.
int WrittenDuration(const Element& note) {
    bool ok = false;
    const double v = note.Tag.mid(1).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0) {
        return 0;
    }
    // Plain codes (1, 2, 4, 8) are never multiples of 0.75; dotted ones always are.
    const bool dotted = std::lround(v * 100) % 75 == 0;
    // The text after the tag's first character is the value code v. Plain: "4" gives 32 / 4 = 8, a
    // quarter. Dotted: "3" gives 1.5 x 32 x 0.75 / 3 = 12, a dotted quarter, and "6" gives 6, a
    // dotted eighth. An unreadable, infinite or non-positive code gives 0, and LayOutVoices then
    // drops the note.
    const double whole = dotted ? 1.5 * kWhole * 0.75 / v : kWhole / v;
    return static_cast<int>(std::lround(whole));
}

// Maps the editor's glyph to a MusicXML accidental value. An unknown glyph gives an empty string,
// meaning no sign is written.
QString AccidentalName(const QString& glyph) {
    static const std::map<QString, QString> names = {
        {QStringLiteral("#"), QStringLiteral("sharp")},
        {QStringLiteral("b"), QStringLiteral("flat")},
        {QStringLiteral("n"), QStringLiteral("natural")},
        {QStringLiteral("N"), QStringLiteral("double-sharp")},
        {QStringLiteral("/"), QStringLiteral("flat-flat")},
        {QStringLiteral("k"), QStringLiteral("natural-sharp")},
        {QStringLiteral("l"), QStringLiteral("natural-flat")}};
    const auto it = names.find(glyph);
    return it == names.end() ? QString() : it->second;
}

// The sign written before a note: the first non-dot score symbol tagged with it.
QString WrittenAccidental(const document::Score& score, int note) {
    // The symbol's Tag is the note's element index as decimal text. The first match ends the
    // search even when its caption maps to nothing.
    const QString tag = QString::number(note);
    for (int i : score.Symbols.Indices()) {
        const Element& s = *score.Symbols.Find(i);
        if (s.Tag == tag && s.Caption != QStringLiteral(".")) {
            return AccidentalName(s.Caption);
        }
    }
    return {};
}

// A note with its staff, held until the voices of its slot are chosen.
struct Placed {
    VoiceNote note;
    bool treble = false;
};

}  // namespace

// Tries types 1 to 32, where plain is 32 / t. A dotted value is only allowed when plain is even,
// so 3 is a dotted sixteenth but no dotted 32nd exists. For example, 12 matches at t = 4 (plain 8,
// 8 x 3 / 2 = 12), giving a dotted quarter.
bool NoteValueOfDuration(int duration, int* type, bool* dotted) {
    for (int t = 1; t <= 32; t *= 2) {
        const int plain = kWhole / t;
        if (duration == plain || (plain % 2 == 0 && duration == plain * 3 / 2)) {
            *type = t;
            *dotted = duration != plain;
            return true;
        }
    }
    return false;
}

// Counts down to the first single value: 20 tries 20, 19, 18 and 17, then returns 16 (a half).
// Zero or a negative duration gives 0.
int FittingDuration(int duration) {
    for (int d = duration; d > 0; --d) {
        int type = 0;
        bool dotted = false;
        if (NoteValueOfDuration(d, &type, &dotted)) {
            return d;
        }
    }
    return 0;
}

VoiceLayout LayOutVoices(const document::Score& score) {
    const document::ExerciseRecord& x = score.Exercise;
    VoiceLayout out;
    // A negative measure count becomes 0, which leaves no slot, so nothing is laid out. At least
    // one beat per measure; a beat unit that is not positive falls back to 4.
    out.measures = std::max<int>(x.MeasureCount, 0);
    out.beatsPerMeasure = std::max<int>(x.BeatsPerMeasure, 1);
    out.beatUnit = x.BeatUnit > 0 ? x.BeatUnit : 4;
    out.keySignature = x.KeySignature;
    out.minor = x.IsMinor();
    out.title = x.ExerciseName;
    // Beat unit 4 gives 8 divisions a slot and 32 a 4/4 measure; beat unit 8 gives 4, and 24 for
    // 6/8.
    out.slotLength = kWhole / out.beatUnit;
    out.measureLength = out.slotLength * out.beatsPerMeasure;
    const int slotCount = out.measures * out.beatsPerMeasure;

    // The notes of each slot, by staff.
    std::map<int, std::vector<Placed>> bySlot;
    for (int i : score.Notes.Indices()) {
        const Element& n = *score.Notes.Find(i);
        // Notes outside the main canvas, notes whose tag begins with 'C', and hidden notes are
        // skipped.
        if (n.Canvas() != document::kMainCanvas || n.Tag.startsWith(u'C') || !n.IsVisible()) {
            continue;
        }
        const int slot = document::TimeSlotOfX(n.CentreX());
        const int written = WrittenDuration(n);
        // Slots are 1-based, so in 4/4 slot 5 starts at (5 - 1) x 8 = 32, the second measure.
        if (slot < 1 || slot > slotCount || written == 0) {
            continue;
        }
        Placed p;
        p.treble = document::RawStepOfY(n.CentreY()) > 16;
        VoiceNote& v = p.note;
        v.element = i;
        v.start = (slot - 1) * out.slotLength;
        v.duration = written;
        v.pitch = document::PitchOfNote(score, i);
        const int staffStep = document::StaffStepOfY(n.CentreY());  // 0 = F2
        // Staff step 0 gives step 3 (F), octave 2; staff step 4 gives step 0 (C), octave 3. Octave
        // n's C is MIDI 12 x (n + 1), so C3 is 48, and pitch 49 there reads as alter +1.
        v.step = (3 + staffStep) % 7;
        v.octave = 2 + (3 + staffStep) / 7;
        v.alter = v.pitch - (12 * (v.octave + 1) + kNaturalOfLetter[v.step]);
        // The fallback spells black keys as sharps: pitch 61 gives pitch class 1, letter C, octave
        // 61 / 12 - 1 = 4, alter +1.
        if (v.alter < -2 || v.alter > 2) {
            // A position the pitch cannot be written at: spell the pitch plainly instead.
            static constexpr int kLetterOfPitchClass[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
            const int pc = ((v.pitch % 12) + 12) % 12;
            v.step = kLetterOfPitchClass[pc];
            v.octave = v.pitch / 12 - 1;
            v.alter = pc - kNaturalOfLetter[v.step];
        }
        v.accidental = WrittenAccidental(score, i);
        // A "w" or empty caption means no stem; a lowercase first character means stem up,
        // anything else stem down.
        v.stem = n.Caption == QStringLiteral("w") || n.Caption.isEmpty()
                     ? 0
                     : (n.Caption[0].isLower() ? 1 : -1);
        bySlot[slot].push_back(std::move(p));
    }

    const bool exercise = !x.ExerciseName.isEmpty() || !x.ClassificationCode.isEmpty();
    // A score with a name or classification code is an exercise: its given voice is the bass for a
    // bass exercise, else the soprano. Any other score has none (-1).
    const int givenVoice = !exercise ? -1 : (x.IsBassExercise() ? kBass : kSoprano);
    // These persist across slots. std::map visits slots in ascending order, so each voice's list
    // grows by start, which both the "together" test in assign and the cutting pass below rely on.
    std::array<int, 4> soundsUntil{};  // end of the note a voice holds
    std::array<int, 4> heldPitch{};
    for (auto& [slot, placed] : bySlot) {
        for (const bool treble : {true, false}) {
            std::vector<VoiceNote> notes;
            for (const Placed& p : placed) {
                if (p.treble == treble) {
                    notes.push_back(p.note);
                }
            }
            if (notes.empty()) {
                continue;
            }
            // Highest first; equal pitches keep the order of their element indices.
            std::stable_sort(
                notes.begin(), notes.end(),
                [](const VoiceNote& a, const VoiceNote& b) { return a.pitch > b.pitch; });
            const int upper = treble ? kSoprano : kTenor;
            const int lower = upper + 1;
            const int start = notes.front().start;
            // A second note at the same start in a voice joins the first one's together list. Only
            // a voice's first note at a start sets soundsUntil and heldPitch.
            auto assign = [&](int voice, VoiceNote note) {
                auto& list = out.voices[static_cast<size_t>(voice)];
                if (!list.empty() && list.back().start == note.start) {
                    list.back().together.push_back(std::move(note));
                    return;
                }
                soundsUntil[static_cast<size_t>(voice)] = note.start + note.duration;
                heldPitch[static_cast<size_t>(voice)] = note.pitch;
                list.push_back(std::move(note));
            };
            // The exercise's given notes are its given voice.
            std::vector<int> voices{upper, lower};
            for (auto it = notes.begin(); it != notes.end();) {
                // Notes whose tag begins with 'L' go to the given voice when that voice is on this
                // staff. That voice then leaves the choice, so the remaining notes can only go to
                // the other voice.
                if (givenVoice >= 0 && (givenVoice == upper || givenVoice == lower) &&
                    score.Notes.Find(it->element)->Tag.startsWith(u'L')) {
                    assign(givenVoice, *it);
                    it = notes.erase(it);
                    std::erase(voices, givenVoice);
                } else {
                    ++it;
                }
            }
            if (notes.empty()) {
                continue;
            }
            // The highest remaining note takes the first free voice and every other note the last.
            // With three treble notes, the soprano gets the highest and the alto the other two,
            // one of them as a together note. With one voice left, all notes go to it.
            if (voices.size() == 1 || notes.size() >= 2) {
                assign(voices.front(), notes[0]);
                for (size_t k = 1; k < notes.size(); ++k) {
                    assign(voices.back(), notes[k]);
                }
                continue;
            }
            const VoiceNote& n = notes.front();
            int voice = upper;
            if (n.stem < 0) {
                voice = lower;
            } else if (n.stem == 0) {
                // A voice is held while its last note ends after this start. With both held, a
                // note below the lower voice's held pitch goes lower, otherwise upper.
                const bool upperHeld = soundsUntil[static_cast<size_t>(upper)] > start;
                const bool lowerHeld = soundsUntil[static_cast<size_t>(lower)] > start;
                if (upperHeld && !lowerHeld) {
                    voice = lower;
                } else if (upperHeld && lowerHeld) {
                    voice = n.pitch < heldPitch[static_cast<size_t>(lower)] ? lower : upper;
                } else if (!upperHeld && !lowerHeld && givenVoice == kSoprano && treble) {
                    voice = lower;  // the soprano is given: the student writes the alto
                }
            }
            assign(voice, n);
        }
    }

    // Every note ends by the bar line and by the next note of its voice.
    for (auto& list : out.voices) {
        for (size_t k = 0; k < list.size(); ++k) {
            VoiceNote& n = list[k];
            // Example in 4/4: a half note (16) at 0 whose voice's next note starts at 10 ends at
            // 10, and FittingDuration makes that 8, leaving a gap of 2 for a rest.
            const int barEnd = (n.start / out.measureLength + 1) * out.measureLength;
            int end = std::min(n.start + n.duration, barEnd);
            if (k + 1 < list.size()) {
                end = std::min(end, list[k + 1].start);
            }
            n.duration = FittingDuration(end - n.start);
            // Together notes take the first note's cut duration, so they end with it.
            for (VoiceNote& t : n.together) {
                t.duration = n.duration;
            }
        }
    }

    for (int i : score.Chords.Indices()) {
        const Element& box = *score.Chords.Find(i);
        if (box.Canvas() != document::kMainCanvas || box.Tag.size() < 2) {
            continue;
        }
        bool ok = false;
        // The chord code is the tag after its first character, and it must be positive. Boxes
        // outside the score's slots are skipped, as notes are.
        const int code = box.Tag.mid(1).toInt(&ok);
        const int slot = document::TimeSlotOfX(box.CentreX());
        if (!ok || code <= 0 || slot < 1 || slot > slotCount) {
            continue;
        }
        out.chords.push_back({(slot - 1) * out.slotLength, code, box.Caption});
    }
    // Chords on the same slot keep their index order.
    std::stable_sort(out.chords.begin(), out.chords.end(),
                     [](const ChordSymbol& a, const ChordSymbol& b) { return a.start < b.start; });
    return out;
}

// Only groups I, II, IV, V and VI are read. On false, out is left untouched.
bool ReadNumeral(const core::ChordCatalogue& catalogue, int code, bool minor, NumeralReading* out) {
    const core::Chord* chord = catalogue.FindByCode(code);
    if (!chord) {
        return false;
    }
    static const std::map<core::ChordGroup, int> kDegrees = {{core::ChordGroup::I, 1},
                                                             {core::ChordGroup::II, 2},
                                                             {core::ChordGroup::IV, 4},
                                                             {core::ChordGroup::V, 5},
                                                             {core::ChordGroup::VI, 6}};
    const auto degree = kDegrees.find(chord->group);
    if (degree == kDegrees.end()) {
        return false;
    }
    // Degree roots of the key's own scale (minor: the sixth degree is lowered).
    static constexpr int kMajorRoot[8] = {0, 0, 2, 4, 5, 7, 9, 11};
    static constexpr int kMinorRoot[8] = {0, 0, 2, 3, 5, 7, 8, 10};
    const int own = (minor ? kMinorRoot : kMajorRoot)[degree->second];
    // The gap from the degree's own root folds into -5..+6. In major, degree 6 has root 9, so a
    // chord root of 8 gives -1 and a root of 10 gives +1.
    int alter = ((chord->root - own) % 12 + 12) % 12;
    if (alter > 6) {
        alter -= 12;
    }
    out->degree = degree->second;
    out->alter = alter;
    out->inversion = chord->invert;
    // Cleared so that a reused reading keeps no tones from an earlier chord.
    out->degrees.clear();
    using D = NumeralReading::Degree;
    // A quality not listed reads as "other". A b9 is added as a lowered ninth, and -5 alters the
    // fifth down.
    const QString quality = chord->ChordNameExtra;
    if (quality.isEmpty()) {
        out->kind = QStringLiteral("major");
    } else if (quality == u"m") {
        out->kind = QStringLiteral("minor");
    } else if (quality == u"dim") {
        out->kind = QStringLiteral("diminished");
    } else if (quality == u"aug") {
        out->kind = QStringLiteral("augmented");
    } else if (quality == u"7") {
        out->kind = QStringLiteral("dominant");
    } else if (quality == u"M7") {
        out->kind = QStringLiteral("major-seventh");
    } else if (quality == u"m7") {
        out->kind = QStringLiteral("minor-seventh");
    } else if (quality == u"m7-5") {
        out->kind = QStringLiteral("half-diminished");
    } else if (quality == u"dim7") {
        out->kind = QStringLiteral("diminished-seventh");
    } else if (quality == u"9") {
        out->kind = QStringLiteral("dominant-ninth");
    } else if (quality == u"m9") {
        out->kind = QStringLiteral("minor-ninth");
    } else if (quality == u"7(b9)") {
        out->kind = QStringLiteral("dominant");
        out->degrees.push_back(D{9, -1, QStringLiteral("add")});
    } else if (quality == u"m7-5(b9)") {
        out->kind = QStringLiteral("half-diminished");
        out->degrees.push_back(D{9, -1, QStringLiteral("add")});
    } else if (quality == u"7-5") {
        out->kind = QStringLiteral("dominant");
        out->degrees.push_back(D{5, -1, QStringLiteral("alter")});
    } else if (quality == u"7-5(b9)") {
        out->kind = QStringLiteral("dominant");
        out->degrees.push_back(D{5, -1, QStringLiteral("alter")});
        out->degrees.push_back(D{9, -1, QStringLiteral("add")});
    } else {
        out->kind = QStringLiteral("other");
    }
    return true;
}

}  // namespace quillane::exporter
