// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/note_placement.h"

#include <algorithm>
#include <cmath>

#include "core/numeric.h"
#include "document/coordinates.h"
#include "score/staff_layout.h"

namespace quillane::score {

using core::DivTrunc;
using core::RoundHalfEven;
using document::Element;

namespace {

// Deep enough for every chain of partner moves a slot can hold; a guard against loops.
constexpr int kMaxSettleDepth = 8;
// Horizontal offset of a shifted note, a sixth of a 50 px slot, about 8.33 px; a note that had a
// dot moves twice as far.
constexpr float kShift = 50.0F / 6.0F;

// Lower-case glyphs count as stem up, upper case as stem down; an empty glyph counts as stem down.
// ResolveNotePair sets these cases.
bool StemUp(const QString& glyph) {
    return !glyph.isEmpty() && glyph[0].isLower();
}

// Everything after the first character, so tag "L1.5" gives value code "1.5".
QString ValueCode(const QString& tag) {
    return tag.mid(1);
}

// A note's slot is read from its centre X, not its Left, so a shifted note still belongs to its
// original slot.
int SlotOf(const Element& e) {
    return document::TimeSlotOfX(e.CentreX());
}

}  // namespace

bool IsGivenNote(const Element& e) {
    return e.Tag.startsWith(QLatin1Char('L'));
}

bool IsDotSymbol(const Element& e) {
    return e.Caption == QStringLiteral(".");
}

NotePlacement::NotePlacement(document::Score& score, PlacementState& state)
    : m_score(score), m_state(state) {}

int NotePlacement::SettleNote(int note, int canvas) {
    return SettleNoteDepth(note, canvas, 0);
}

void NotePlacement::ReturnPartnerToSlot(int canvas) {
    ReturnPartnerToSlot(canvas, 0);
}

// Worked cases: "L1.5" gives 150, and 150 % 75 is 0, so it is dotted. "L1" gives 100 % 75 = 25,
// not dotted. A tag of one character or a non-numeric code is never dotted.
bool IsDottedTag(const QString& tag) {
    if (tag.size() < 2) {
        return false;
    }
    bool ok = false;
    const double code = ValueCode(tag).toDouble(&ok);
    return ok && RoundHalfEven(code * 100) % 75 == 0;
}

// The two strings are parallel, so a glyph's position in one picks its partner in the other: "h"
// gives "H", "E" gives "e". "w" is in neither string and is returned as is.
QString ReversedGlyph(const QString& glyph) {
    static const QString kUp = QStringLiteral("qhe");
    static const QString kDown = QStringLiteral("QHE");
    if (glyph.size() != 1) {
        return glyph;
    }
    if (int i = static_cast<int>(kUp.indexOf(glyph)); i >= 0) {
        return kDown.mid(i, 1);
    }
    if (int i = static_cast<int>(kDown.indexOf(glyph)); i >= 0) {
        return kUp.mid(i, 1);
    }
    return glyph;
}

// The refusals come in a fixed order: area, step range, given voice, crowding. Dot, pairing and
// partner return happen only after all of them pass. A missing note or one without Tag counts as
// settled. depth counts nested settles through ReturnPartnerToSlot.
int NotePlacement::SettleNoteDepth(int note, int canvas, int depth) {
    const Element* n = Note(note);
    if (!n || n->Tag.isEmpty()) {
        return kSettled;
    }
    if (!InNoteArea(m_score, n->CentreX(), n->CentreY())) {
        return kOutsideArea;
    }
    const int raw = document::RawStepOfY(n->CentreY());
    if (raw < 0 || raw > 32) {
        return kStepOutOfRange;
    }
    // Only the score canvases check the given voice. In a bass exercise a note may not stand lower
    // (larger Top) than the given note, otherwise not higher. A slot with no given note is refused
    // only while an exercise is loaded.
    if (canvas == document::kMainCanvas || canvas == document::kAnswerCanvas) {
        const int given = FindGivenNote(SlotOf(*n));
        if (given > 0) {
            const Element* g = Note(given);
            const bool bass = m_score.Exercise.IsBassExercise();
            if ((bass && n->Top > g->Top) || (!bass && n->Top < g->Top)) {
                return kCrossesGiven;
            }
        } else if (IsExerciseLoaded()) {
            return kNoGivenNote;
        }
    }
    const int neighbour = FindNeighbourNote(note);
    if (neighbour == -1) {
        return kCrowded;
    }
    // The dot is added before pairing. If this note is the one shifted, ResolveNotePair lifts it
    // with the dot and adds a new dot at the new place.
    if (IsDottedTag(n->Tag)) {
        AddDot(note, canvas);
    }
    // The note entered from the keyboard is never paired and never triggers a partner's return.
    if (neighbour > 0 && note != m_state.KeyboardNote) {
        ResolveNotePair(note, neighbour, canvas);
    }
    if (m_state.DisplacedPartner != 0 && note != m_state.KeyboardNote && depth < kMaxSettleDepth) {
        ReturnPartnerToSlot(canvas, depth);
    }
    return kSettled;
}

// Snaps Left back with 120 + 50 × trunc(round(Left − 110) / 50). For example, Left 168.33 gives
// round(58.33) = 58, then 58 / 50 = 1, so Left becomes 170. Clearing after the lift drops any
// partner that this lift recorded, so the nested settle starts with none.
void NotePlacement::ReturnPartnerToSlot(int canvas, int depth) {
    const int partner = m_state.DisplacedPartner;
    // A partner that is no longer among the notes only clears the state.
    if (!Note(partner)) {
        m_state.DisplacedPartner = 0;
        return;
    }
    LiftNote(partner, canvas);
    Element* p = Note(partner);
    p->Left = 120.0F + 50.0F * static_cast<float>(DivTrunc(RoundHalfEven(p->Left - 110), 50));
    m_state.DisplacedPartner = 0;
    SettleNoteDepth(partner, canvas, depth + 1);
}

// Only given notes on the active canvas whose Left lies in [slot left, slot left + 25) are
// considered. The lowest (largest Top) wins in a bass exercise, otherwise the highest; on equal
// Tops the first found stays. 0 means none.
int NotePlacement::FindGivenNote(int slot) const {
    const float from = document::NoteLeftOfSlot(slot);
    const bool bass = m_score.Exercise.IsBassExercise();
    int found = 0;
    float foundTop = 0;
    for (int i : m_score.Notes.Indices()) {
        const Element* n = Note(i);
        if (!IsGivenNote(*n) || n->Canvas() != m_state.ActiveCanvas || n->Left < from ||
            n->Left >= from + 25) {
            continue;
        }
        if (found == 0 || (bass && n->Top > foundTop) || (!bass && n->Top < foundTop)) {
            found = i;
            foundTop = n->Top;
        }
    }
    return found;
}

// Only notes on the same canvas are counted, whose Left is in [n.Left, n.Left + 25), so a note
// standing to its left is ignored. With d = n.Top − other.Top, close means −7 < d < 8 and near
// means −8 ≤ d ≤ 8. One close note at d = 4 plus another at d = −8 gives near = 2, so the slot is
// crowded (−1).
int NotePlacement::FindNeighbourNote(int note) const {
    const Element* n = Note(note);
    if (!n) {
        return 0;
    }
    int close = 0;  // same or adjacent position
    int near = 0;   // within one position, edges included
    int last = 0;
    for (int i : m_score.Notes.Indices()) {
        const Element* other = Note(i);
        if (i == note || other->LinkItem != n->LinkItem || other->Left < n->Left ||
            other->Left >= n->Left + 25) {
            continue;
        }
        const float d = n->Top - other->Top;
        if (d > -7 && d < 8) {
            ++close;
            last = i;
        }
        if (d >= -8 && d <= 8) {
            ++near;
        }
    }
    if (close == 0) {
        return 0;
    }
    if (close >= 2 || near > 1) {
        return -1;
    }
    return last;
}

// For a second, the upper note turns stem up and the lower stem down (a "w" keeps its glyph), and
// the lower note is shifted. For a unison: both stems up shifts note, both down shifts partner,
// mixed shifts the stem-up one. The shifted note goes to slot left + kShift, plus kShift more if
// it had a dot. Its saved accidentals are inserted again at their saved positions, with Index
// cleared.
void NotePlacement::ResolveNotePair(int note, int partner, int canvas) {
    Element* a = Note(note);
    Element* b = Note(partner);
    if (!a || !b) {
        return;
    }
    int shifted = 0;
    if (a->Top != b->Top) {
        Element* upper = a->Top < b->Top ? a : b;
        Element* lower = a->Top < b->Top ? b : a;
        upper->Caption = upper->Caption.toLower();
        if (lower->Caption != QStringLiteral("w")) {
            lower->Caption = lower->Caption.toUpper();
        }
        shifted = lower->Index;
    } else {
        const bool upA = StemUp(a->Caption);
        const bool upB = StemUp(b->Caption);
        if (upA && upB) {
            shifted = note;
        } else if (!upA && !upB) {
            shifted = partner;
        } else {
            shifted = upA ? note : partner;
        }
    }
    const int slot = SlotOf(*Note(shifted));
    LiftNote(shifted, canvas);
    const std::vector<Element> saved = m_state.SavedAttachments;
    const bool hadDot =
        std::any_of(saved.begin(), saved.end(), [](const Element& s) { return IsDotSymbol(s); });
    Element* s = Note(shifted);
    s->Left = document::NoteLeftOfSlot(slot) + kShift + (hadDot ? kShift : 0.0F);
    if (IsDottedTag(s->Tag)) {
        AddDot(shifted, canvas);
    }
    for (const Element& attachment : saved) {
        if (IsDotSymbol(attachment)) {
            continue;
        }
        Element copy = attachment;
        copy.Index = 0;
        m_score.Symbols.Insert(copy);
    }
}

// The dot's Tag is the owning note's index as text and its LinkItem the canvas. LiftNote and
// ClearLaterAccidentals find a note's signs by this Tag.
void NotePlacement::AddDot(int note, int canvas) {
    const Element* n = Note(note);
    if (!n) {
        return;
    }
    const float left = n->Left + 9;
    const float top = document::StaffStepOfY(n->CentreY()) % 2 != 0 ? n->Top - 4 : n->Top;
    const int index = m_score.Symbols.Add();
    if (index == 0) {
        return;
    }
    Element* dot = m_score.Symbols.Find(index);
    dot->Caption = QStringLiteral(".");
    dot->Left = left;
    dot->Top = top;
    dot->Tag = QString::number(note);
    dot->LinkItem = QString::number(canvas);
}

// Removes signs owned by a note (numeric Tag) at the same Top on the same canvas, in the same
// measure and on a later beat. Dots and signs of given notes stay. Furniture has Tag "fix", which
// is not numeric, so it is never removed. beats < 1 returns early, since measure and beat cannot
// be computed.
void NotePlacement::ClearLaterAccidentals(int note) {
    const Element* n = Note(note);
    const int beats = m_score.BeatsPerMeasure();
    if (!n || beats < 1) {
        return;
    }
    const int measure = document::MeasureOfX(n->CentreX(), beats);
    const int beat = document::BeatOfX(n->CentreX(), beats);
    for (int i : m_score.Symbols.Indices()) {
        const Element* s = m_score.Symbols.Find(i);
        bool numeric = false;
        const int owner = s->Tag.toInt(&numeric);
        if (!numeric || s->Top != n->Top || s->LinkItem != n->LinkItem || IsDotSymbol(*s) ||
            document::MeasureOfX(s->CentreX(), beats) != measure ||
            document::BeatOfX(s->CentreX(), beats) <= beat) {
            continue;
        }
        const Element* ownerNote = Note(owner);
        if (ownerNote && IsGivenNote(*ownerNote)) {
            continue;
        }
        m_score.Symbols.Remove(i);
    }
}

// canvas is not used. isPartner is read before any change, so a displaced partner gives up only
// its dots. Clearing later accidentals happens only when an accidental, not just a dot, was
// removed.
void NotePlacement::LiftNote(int note, int canvas) {
    Q_UNUSED(canvas);
    const Element* n = Note(note);
    if (!n) {
        return;
    }
    m_state.SavedLeft = n->Left;
    m_state.SavedTop = n->Top;
    m_state.SavedAttachments.clear();
    const QString tag = QString::number(note);
    const bool isPartner = note == m_state.DisplacedPartner;
    bool removedAccidental = false;
    for (int i : m_score.Symbols.Indices()) {
        const Element* s = m_score.Symbols.Find(i);
        if (s->Tag != tag || (isPartner && !IsDotSymbol(*s))) {
            continue;
        }
        removedAccidental = removedAccidental || !IsDotSymbol(*s);
        m_state.SavedAttachments.push_back(*s);
        m_score.Symbols.Remove(i);
    }
    if (removedAccidental) {
        ClearLaterAccidentals(note);
    }
    // A shifted note beside this one goes back to its slot once this note has settled.
    for (int i : m_score.Notes.Indices()) {
        const Element* other = Note(i);
        if (i != note && other->Left > n->Left && other->Left < n->Left + 50 &&
            other->Top > n->Top - 8 && other->Top <= n->Top + 8) {
            m_state.DisplacedPartner = i;
            break;
        }
    }
}

}  // namespace quillane::score
