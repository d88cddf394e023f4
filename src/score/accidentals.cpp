// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/accidentals.h"

#include <algorithm>
#include <cmath>

#include "core/numeric.h"
#include "core/pitch.h"
#include "document/coordinates.h"
#include "document/note_pitch.h"

namespace quillane::score {

using core::AccidentalGlyph;
using core::AccidentalValue;
using core::ModSigned;
using core::RoundHalfEven;
using document::Element;

namespace {

// ModSigned with a nonzero result counts negative values as odd too, so -3 is treated like 3.
bool Odd(int v) {
    return ModSigned(v, 2) != 0;
}
int Sign(int v) {
    return (v > 0) - (v < 0);
}
// A glyph equal to this text marks a change the sign rules refuse; ApplyAccidental then changes
// nothing.
const QString kRefused = QStringLiteral("False");

}  // namespace

AccidentalPlacement::AccidentalPlacement(NotePlacement& placement,
                                         const core::ChordCatalogue* catalogue)
    : m_placement(placement), m_catalogue(catalogue) {}

// The new symbol is tied to its note by Tag (the note index) and to its canvas by LinkItem. It is
// placed at the chord-box left of the note's time slot, at the note's Top. It returns 0 when the
// note does not exist or the symbol list is full.
int AccidentalPlacement::CreateAccidental(int note, int canvas, const QString& glyph) {
    document::Score& score = m_placement.GetScore();
    const Element* n = score.Notes.Find(note);
    const int index = score.Symbols.Add();
    if (!n || index == 0) {
        return 0;
    }
    Element* s = score.Symbols.Find(index);
    s->Caption = glyph;
    s->Tag = QString::number(note);
    s->LinkItem = QString::number(canvas);
    s->Left = document::ChordBoxLeftOfSlot(document::TimeSlotOfX(n->CentreX()));
    s->Top = n->Top;
    s->Visible = -1;
    return index;
}

bool AccidentalPlacement::ApplyAccidental(int p, int note, int canvas) {
    document::Score& score = m_placement.GetScore();
    const Element* n = score.Notes.Find(note);
    if (note == 0 || !n) {
        return false;
    }
    // v is the key's own sign for this staff step: +1 when a sharp key (k > 0) alters it, -1 when
    // a flat key does, and 0 when the key leaves it natural.
    const int k = score.Keys.k;
    const int step = document::StaffStepOfY(n->CentreY());
    const bool keyAltered = score.Keys.IsKeyAltered(score.Keys.KeyScale[static_cast<size_t>(step)]);
    const int v = keyAltered ? (k > 0 ? 1 : -1) : 0;
    // Both are symbol indices, with 0 for none. The code lambda below looks them up directly, so
    // it is called only after a nonzero check.
    const int carried = document::CarriedAccidental(score, note);
    int own = document::OwnAccidental(score, note);
    // Gives a sign's numeric value relative to the reference: the key for a note's own or carried
    // sign, and the carried sign for an own sign that follows it.
    auto code = [&](int symbol, int reference) {
        return static_cast<int>(AccidentalValue(score.Symbols.Find(symbol)->Caption, reference));
    };
    // half is 0 in a sharp key, 1 in a flat key and 0.5 when unaltered. So a = RoundHalfEven(|p −
    // half|) is 1 when p moves against the key's sign, and 0 otherwise, including 0.5, which
    // rounds to 0.
    const double half = (1.0 - v) / 2.0;
    int next = 0;

    if (carried == 0 && own != 0) {
        const int a = RoundHalfEven(std::abs(p - half));
        const int b = code(own, k);
        if (keyAltered) {
            // For example, |b| = 1 gives 6 when a = 1 and 0 when a = 0; a result of 0 removes the
            // sign further down.
            next = (8 - 2 * std::abs(b)) * a + (2 * std::abs(b) - 2) * (1 - a);
        } else {
            const double x = b / 2.0 + 1 - 2 * p;
            // For example, b = 2 with p = 0 gives x = 2 = b, so next = 5. b = 2 with p = 1 gives x
            // = 0, and the sign is removed.
            next = x == b ? 5 : RoundHalfEven(x);
        }
    } else if (carried == 0) {
        // An empty sign is created first so that its final Left and Top can be compared with the
        // signs already on this canvas in the same column.
        own = CreateAccidental(note, canvas, QString());
        if (own == 0) {
            return false;
        }
        Element* created = score.Symbols.Find(own);
        const QString canvasText = QString::number(canvas);
        for (int i : score.Symbols.Indices()) {
            const Element* other = score.Symbols.Find(i);
            if (i == own || other->LinkItem != canvasText || other->Left != created->Left) {
                continue;
            }
            if (other->Top == created->Top) {
                // A sign already stands there (a unison partner's): it serves both notes.
                score.Symbols.Remove(own);
                return false;
            }
            // Only the first neighbour within 4 px moves the new sign 7 px left; signs further
            // down the list are not checked again.
            if (std::abs(other->Top - created->Top) <= 4) {
                created->Left -= 7;
                break;
            }
        }
        const int a = RoundHalfEven(std::abs(p - half));
        // With v = 0 this gives 2 for a raise and -2 for a lower. With v = 1, a raise gives a = 0
        // and 4, and a lower gives a = 1 and 1.
        next = RoundHalfEven((a / 2.0 + 2 - 2 * a) * 2 * v + (1 - std::abs(v)) * (2 - 4 * p));
    } else if (own != 0) {
        const int pc = code(carried, k);
        const int a = code(own, pc);
        // For example, a = 2 with p = 0 gives c = 0 and t = 2·1 = 2, so next is 2 unless the
        // carried value pc is also 2.
        int t = a + (Odd(a) ? 1 : 0);
        int c = 0;
        if (a < 1) {
            t = t * p;
            c = 1 - p;
        } else {
            c = p;
            t = t * (1 - p);
        }
        t = t + (Odd(a) ? std::abs(a) * c : 0);
        next = t == pc ? 0 : t;
    } else {
        const int pc = code(carried, k);
        int b = 0;
        if (std::abs(pc) != 1 || keyAltered) {
            // For example, pc = 2 with p = 0 gives b = 2 − 0 = 2, which equals pc. next is then 0,
            // and the sign is created only if its glyph is neither empty nor refused.
            b = RoundHalfEven((pc + (Odd(pc) ? 1 : 0)) - (p - (1 - Sign(pc)) / 2.0));
        } else {
            b = 2 - 4 * p;
        }
        next = b == pc ? 0 : b;
        // In this branch the glyph is checked before anything is created, so a refused change
        // leaves no symbol behind.
        const QString glyph = AccidentalGlyph(next);
        if (glyph.isEmpty() || glyph == kRefused) {
            return false;
        }
        own = CreateAccidental(note, canvas, glyph);
    }

    const QString glyph = AccidentalGlyph(next);
    if (glyph == kRefused) {
        // A sign created above for the refused change must not stay behind without glyph.
        if (Element* s = score.Symbols.Find(own); s && s->Caption.isEmpty()) {
            score.Symbols.Remove(own);
        }
        return false;
    }
    // A zero value deletes the note's sign; otherwise the sign takes the new glyph. Either way,
    // later signs at this height in the measure are cleared afterwards.
    if (next == 0) {
        score.Symbols.Remove(own);
    } else if (Element* s = score.Symbols.Find(own)) {
        s->Caption = glyph;
    }
    m_placement.ClearLaterAccidentals(note);
    return true;
}

PlacedNote AccidentalPlacement::PlaceNoteByPitch(int m, int slot, bool bass, const QString& glyph,
                                                 const QString& tag, int canvas, double colour,
                                                 float storedTop, const QString& chord) {
    document::Score& score = m_placement.GetScore();
    const core::KeyScaleTable& scale = score.Keys.KeyScale;
    int e = 0;
    int d = 0;
    const core::Chord* definition = nullptr;
    if (!chord.isEmpty() && m_catalogue && m_catalogue->IsBeing(chord)) {
        definition = &m_catalogue->Get(chord);
    }
    if (definition) {
        const int minor = score.Exercise.IsMinor() ? 1 : 0;
        // Transposes catalogue members into the key by 7 semitones per key step, plus 21 in minor,
        // taken mod 12. For example, k = 1 in major gives 7, and k = 0 in minor gives 9.
        const int shift = ModSigned(7 * score.Keys.k + 21 * minor, 12);
        std::vector<int> members;
        for (const QString* text : {&definition->Bass, &definition->Note1, &definition->Note2,
                                    &definition->Note3, &definition->Note4}) {
            if (text->isEmpty()) {
                continue;
            }
            // Each member is raised by octaves, keeping the values from 41 to 81. For example, x =
            // 0 with shift 0 tries 12, 24 and 36, keeps 48, 60 and 72, and stops at 84.
            const int x = text->toInt();
            for (int w = 0;; ++w) {
                const int value = x + 12 + 12 * w + shift;
                if (value >= 82) {
                    break;
                }
                if (value >= 41) {
                    members.push_back(value);
                }
            }
        }
        int i = -1;
        // i is the lowest of the 31 staff steps whose scale pitch reaches m. It stays -1, and the
        // chord spelling is skipped, when m is above them all.
        for (int s = 0; s <= 30; ++s) {
            if (scale[static_cast<size_t>(s)] >= m) {
                i = s;
                break;
            }
        }
        if (i >= 0) {
            const int at = scale[static_cast<size_t>(i)];
            // The members are not broken off on a match, so the last matching member decides. d =
            // 2 later calls ApplyAccidental with p = 1, and d = 1 calls it with p = 0 on the step
            // below.
            for (int c : members) {
                if (at == c - 1) {
                    d = 2;
                    e = i;
                } else if (at == c + 1) {
                    d = 1;
                    e = i - 1;
                } else if (at == c) {
                    e = i;
                }
            }
        }
    } else {
        // Without a chord, an exact match keeps d = 0. Otherwise the step just below is taken and
        // raised once (d = 1). When m lies above every step, e and d stay 0.
        for (int s = 0; s <= 30; ++s) {
            const int at = scale[static_cast<size_t>(s)];
            if (at == m) {
                e = s;
                break;
            }
            if (at > m) {
                e = s - 1;
                d = 1;
                break;
            }
        }
    }

    PlacedNote placed;
    const int index = score.Notes.Add();
    if (index == 0) {
        return placed;
    }
    placed.index = index;
    // ApplyAccidental is called before the || so that it runs even after an earlier call already
    // reported a change.
    auto sign = [&](int raise) {
        placed.signChanged = ApplyAccidental(raise, index, canvas) || placed.signChanged;
    };
    Element* n = score.Notes.Find(index);
    n->Caption = glyph;
    n->LinkItem = QString::number(canvas);
    n->Tag = tag;
    n->ForeColor = RoundHalfEven(colour);
    n->Left = document::NoteLeftOfSlot(slot);
    // The note is centred on the staff line or space of step e.
    n->Top = (bass ? document::BassStaffY(e) : document::TrebleStaffY(e)) - n->Height / 2;
    if (storedTop > 0) {
        // A computed Top below the stored one means the stored position is written higher, so the
        // note is lowered (p = 1). A higher computed Top makes the note raise (p = 0).
        if (n->Top > storedTop) {
            n->Top = storedTop;
            sign(1);
        } else if (n->Top < storedTop) {
            n->Top = storedTop;
            sign(0);
        } else if (d == 1) {
            sign(0);
        }
    } else if (d == 1) {
        sign(0);
    } else if (d == 2) {
        sign(1);
    }
    // The note is looked up again because the sign calls add and remove symbols and clear later
    // accidentals in between.
    if (Element* shown = score.Notes.Find(index)) {
        shown->Visible = -1;
    }
    return placed;
}

bool AccidentalPlacement::SpellStoredPitch(int note, int pitch) {
    document::Score& score = m_placement.GetScore();
    // A note that already reads the pitch returns true without touching its signs.
    if (document::PitchOfNote(score, note) == pitch) {
        return true;
    }
    const QString tag = QString::number(note);
    int own = 0;
    // A "." symbol tagged with the note is skipped, so it is never rewritten as a sign.
    for (int i : score.Symbols.Indices()) {
        const Element* s = score.Symbols.Find(i);
        if (s->Tag == tag && s->Caption != QStringLiteral(".")) {
            own = i;
            break;
        }
    }
    const Element* n = score.Notes.Find(note);
    const QString previous = own ? score.Symbols.Find(own)->Caption : QString();
    if (!own) {
        // A negative canvas is treated as canvas 0.
        own = CreateAccidental(note, n->Canvas() < 0 ? 0 : n->Canvas(), QString());
        if (!own) {
            return false;
        }
    }
    // The sign a musician writes first (a flat, not a sharp, brings back B flat after a
    // natural in F major), then any that reads the pitch.
    const QString written =
        document::AccidentalForPitch(score, document::StaffStepOfY(n->CentreY()), pitch);
    // Each candidate is written and the pitch is read again. Empty candidates are skipped, and a
    // repeat of the written glyph only costs one extra test.
    for (const QString& glyph :
         {written, QStringLiteral("n"), QStringLiteral("#"), QStringLiteral("b"),
          QStringLiteral("N"), QStringLiteral("/"), QStringLiteral("k"), QStringLiteral("l")}) {
        if (glyph.isEmpty()) {
            continue;
        }
        score.Symbols.Find(own)->Caption = glyph;
        if (document::PitchOfNote(score, note) == pitch) {
            return true;
        }
    }
    // On failure the note's sign is restored to its earlier glyph, or the sign created above is
    // removed, so the score is left as it was.
    if (previous.isEmpty()) {
        score.Symbols.Remove(own);
    } else {
        score.Symbols.Find(own)->Caption = previous;
    }
    return false;
}

StoredPlacement AccidentalPlacement::PlaceStoredElements() {
    StoredPlacement out;
    document::Score& score = m_placement.GetScore();
    std::vector<std::pair<int, int>> placed;  // note index, stored pitch
    for (const Element& stored : score.ElementCollection) {
        // Elements without a LinkItem and score symbols are not placed; symbols come back only
        // through the signs placed for notes.
        if (stored.LinkItem.isEmpty() || stored.LabelType == document::kScoreSymbol) {
            continue;
        }
        // A nonzero iCaption code takes precedence over the stored caption text.
        const QString glyph =
            stored.iCaption != 0 ? core::GlyphOfCode(stored.iCaption) : stored.Caption;
        const int canvas = stored.Canvas() < 0 ? 0 : stored.Canvas();
        Element* created = nullptr;
        if (stored.LabelType == document::kNoteElement) {
            const PlacedNote note =
                PlaceNoteByPitch(stored.StdNoteNum, stored.AbsTime, stored.AbsNoteNum < 17, glyph,
                                 stored.Tag, canvas, stored.ForeColor, stored.Top, QString());
            const int index = note.index;
            if (index == 0) {
                continue;
            }
            // Only a sign change on the main canvas is reported; changes on other canvases stay
            // silent.
            if (note.signChanged && canvas == document::kMainCanvas) {
                out.mainCanvasSignChanged = true;
            }
            m_placement.SettleNote(index, document::kMainCanvas);
            created = score.Notes.Find(index);
            placed.emplace_back(index, stored.StdNoteNum);
        } else {
            const int index = score.Chords.Add();
            if (index == 0) {
                continue;
            }
            created = score.Chords.Find(index);
            created->Caption = glyph;
            created->Left = document::ChordBoxLeftOfSlot(stored.AbsTime);
            created->LinkItem = stored.LinkItem;
            created->Tag = stored.Tag;
            // The chord box keeps the vertical centre of the stored element, even when its own
            // height differs.
            created->Top = stored.Top + stored.Height / 2 - created->Height / 2;
            created->Visible = stored.Visible;
        }
        if (created) {
            created->Alignment = stored.Alignment;
            created->Appearance = stored.Appearance;
            created->BackColor = stored.BackColor;
            created->BackStyle = stored.BackStyle;
            created->BorderStyle = stored.BorderStyle;
            created->FontName = stored.FontName;
            created->FontSize = stored.FontSize;
            created->ForeColor = stored.ForeColor;
        }
    }

    // Placing adds at most one sign per note and never a natural after an earlier sharp in
    // the measure, so a note may read another pitch than it was saved with. Spell every such
    // note by its stored pitch, left to right, since a sign governs the rest of its measure;
    // a second pass catches unison partners that read a sign added beside them.
    std::stable_sort(placed.begin(), placed.end(), [&](const auto& a, const auto& b) {
        return score.Notes.Find(a.first)->Left < score.Notes.Find(b.first)->Left;
    });
    // There are at most three passes. unspelled is cleared on each pass, so it holds only the last
    // pass's failures, and a pass that finds nothing to fix ends the loop early.
    for (int pass = 0; pass < 3; ++pass) {
        out.unspelled.clear();
        bool changed = false;
        for (const auto& [index, pitch] : placed) {
            if (!score.Notes.Exists(index) || document::PitchOfNote(score, index) == pitch) {
                continue;
            }
            changed = true;
            if (!SpellStoredPitch(index, pitch)) {
                out.unspelled.emplace_back(index, pitch);
            }
        }
        if (!changed) {
            break;
        }
    }
    return out;
}

}  // namespace quillane::score
