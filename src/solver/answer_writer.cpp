// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/answer_writer.h"

#include <cmath>

#include "core/numeric.h"
#include "core/pitch.h"
#include "document/coordinates.h"
#include "document/note_pitch.h"

namespace quillane::solver {

using document::Element;

namespace {

// Alteration of each degree pitch class against the scale of the key signature: a major key
// flattens the degrees it borrows from the minor and sharpens the fourth (the double
// dominant); a minor key sharpens its leading tone, its sixth, fourth and third.
constexpr int kMajorAlteration[12] = {0, -1, 0, -1, 0, 0, 1, 0, -1, 0, -1, 0};
constexpr int kMinorAlteration[12] = {0, -1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1};

int OwnSign(const document::Score& score, int note) {
    const QString tag = QString::number(note);
    for (int i : score.Symbols.Indices()) {
        const Element* s = score.Symbols.Find(i);
        if (s->Tag == tag && s->Caption != QStringLiteral(".")) {
            return i;
        }
    }
    return 0;
}

// Gives the note the sign that makes it read `pitch`; false when no sign can.
bool Sign(document::Score& score, int note, int canvas, int slot, int pitch) {
    if (document::PitchOfNote(score, note) == pitch) {
        return true;
    }
    const Element* n = score.Notes.Find(note);
    const int step = document::StaffStepOfY(n->CentreY());
    const QString glyph = document::AccidentalForPitch(score, step, pitch);
    if (glyph.isEmpty()) {
        return false;
    }
    if (const int own = OwnSign(score, note)) {
        score.Symbols.Find(own)->Caption = glyph;
        return document::PitchOfNote(score, note) == pitch;
    }
    const float left = document::ChordBoxLeftOfSlot(slot);
    const float top = n->Top;
    const QString canvasText = QString::number(canvas);
    float shift = 0;
    for (int i : score.Symbols.Indices()) {
        const Element* other = score.Symbols.Find(i);
        if (other->LinkItem != canvasText || other->Left != left || other->IsFix()) {
            continue;
        }
        // A partner's sign on the same place that reads otherwise: two pitches on one line.
        if (other->Top == top) {
            return false;
        }
        // Signs of neighbouring steps stand side by side.
        if (std::abs(other->Top - top) <= 4) {
            shift = 7;
        }
    }
    const int index = score.Symbols.Add();
    if (index == 0) {
        return false;
    }
    Element* s = score.Symbols.Find(index);
    s->Caption = glyph;
    s->Tag = QString::number(note);
    s->LinkItem = canvasText;
    s->Left = left - shift;
    s->Top = top;
    s->Visible = -1;
    return document::PitchOfNote(score, note) == pitch;
}

}  // namespace

std::optional<SpelledPitch> SpellByDegree(int pitch, int keySignature, bool minor) {
    const int degree = core::ModSigned(
        core::ModSigned(pitch - core::TonicPitchClass(keySignature, minor), 12) + 12, 12);
    const int alteration = (minor ? kMinorAlteration : kMajorAlteration)[degree];
    const core::KeyScaleTable scale = core::KeyScale(keySignature);
    for (int e = 0; e <= 25; ++e) {
        if (scale[static_cast<size_t>(e)] == pitch - alteration) {
            return SpelledPitch{e, alteration};
        }
    }
    return std::nullopt;
}

bool ShowableOnStaves(int pitch, int keySignature, bool minor) {
    const std::optional<SpelledPitch> s = SpellByDegree(pitch, keySignature, minor);
    return s && s->step >= kLowestStep && s->step <= kHighestStep;
}

WrittenAnswer WriteAnswerOnCanvas(score::NotePlacement& placement, int canvas, bool bassGiven,
                                  const std::vector<ChordToWrite>& chords, const QString& marker) {
    document::Score& score = placement.GetScore();
    const int k = score.Keys.k;
    const bool minor = score.Exercise.IsMinor();
    const int givenVoice = bassGiven ? 1 : 4;
    WrittenAnswer out;
    out.notes.assign(chords.size(), {});
    auto fail = [&](size_t c, const QString& why) {
        out.error = QStringLiteral("第%1和音: %2").arg(c + 1).arg(why);
        return out;
    };
    for (size_t c = 0; c < chords.size(); ++c) {
        const ChordToWrite& chord = chords[c];
        const Element* given = score.Notes.Find(chord.givenNote);
        if (!given) {
            return fail(c, QStringLiteral("課題の音がありません。"));
        }
        // Copied out: adding notes may move the elements in memory.
        const float givenTop = given->Top;
        const bool givenOnBassStaff = document::RawStepOfY(given->CentreY()) < 17;
        std::array<int, 5> step{};
        for (int v = 1; v <= 4; ++v) {
            if (v == givenVoice) {
                step[static_cast<size_t>(v)] = document::StaffStepOfY(given->CentreY());
                continue;
            }
            const std::optional<SpelledPitch> s =
                SpellByDegree(chord.pitches[static_cast<size_t>(v)], k, minor);
            if (!s || s->step < kLowestStep || s->step > kHighestStep) {
                return fail(c, QStringLiteral("%1 は譜表に書けません。")
                                   .arg(chord.pitches[static_cast<size_t>(v)]));
            }
            step[static_cast<size_t>(v)] = s->step;
        }
        // Voices 1..split on the bass staff, the rest on the treble staff, so that the drawn
        // order is the order of the voices: the tenor goes up with a given bass written on the
        // treble staff, the alto down when it lies below the treble staff.
        int split = -1;
        for (int s : {2, 1, 3, 0, 4}) {
            bool fits = (givenVoice <= s) == givenOnBassStaff;
            for (int v = 1; v <= 4 && fits; ++v) {
                const int e = step[static_cast<size_t>(v)];
                fits = v <= s ? e <= kHighestBassStaffStep : e >= kLowestTrebleStaffStep;
            }
            if (fits) {
                split = s;
                break;
            }
        }
        if (split < 0) {
            return fail(c, QStringLiteral("声部の順に譜表へ書けません。"));
        }
        for (int v = 1; v <= 4; ++v) {
            if (v == givenVoice && canvas == document::kMainCanvas) {
                out.notes[c][static_cast<size_t>(v)] = chord.givenNote;
                continue;
            }
            const int index = score.Notes.Add();
            Element* n = index == 0 ? nullptr : score.Notes.Find(index);
            if (!n) {
                return fail(c, QStringLiteral("音符をこれ以上置けません。"));
            }
            // Stems: bass and alto down (upper-case glyph), tenor and soprano up.
            n->Caption = chord.glyph == QStringLiteral("w")
                             ? chord.glyph
                             : ((v == 1 || v == 3) ? chord.glyph.toUpper() : chord.glyph.toLower());
            n->LinkItem = QString::number(canvas);
            n->Tag = marker + chord.valueCode;
            n->ForeColor = 0;
            n->Left = document::NoteLeftOfSlot(chord.slot);
            const int e = step[static_cast<size_t>(v)];
            n->Top = v == givenVoice
                         ? givenTop
                         : (v <= split ? document::BassStaffY(e) : document::TrebleStaffY(e)) -
                               n->Height / 2;
            n->Visible = -1;
            placement.SettleNote(index, canvas);
            if (!score.Notes.Exists(index)) {
                return fail(c, QStringLiteral("音符を置けません。"));
            }
            out.notes[c][static_cast<size_t>(v)] = index;
        }
        // Signs left to right within the measure: a sign governs the later beats only, so
        // every note reads its pitch once its own slot is done.
        for (int v = 1; v <= 4; ++v) {
            const int note = out.notes[c][static_cast<size_t>(v)];
            const int pitch = chord.pitches[static_cast<size_t>(v)];
            if (!Sign(score, note, canvas, chord.slot, pitch)) {
                return fail(c, QStringLiteral("%1 を書く記号がありません。").arg(pitch));
            }
        }
    }
    // Read everything back: a later sign must not have changed an earlier note.
    for (size_t c = 0; c < chords.size(); ++c) {
        for (int v = 1; v <= 4; ++v) {
            const int pitch = chords[c].pitches[static_cast<size_t>(v)];
            if (document::PitchOfNote(score, out.notes[c][static_cast<size_t>(v)]) != pitch) {
                return fail(c, QStringLiteral("%1 が別の高さに読めます。").arg(pitch));
            }
        }
    }
    out.ok = true;
    placement.NotifyChanged();
    return out;
}

}  // namespace quillane::solver
