// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/note_pitch.h"

#include "core/numeric.h"
#include "core/pitch.h"
#include "document/coordinates.h"

namespace quillane::document {

using core::ModSigned;

// Reads the score's key tables, so the answer follows the key signature passed to the last
// KeyTables::Rebuild, not Exercise.KeySignature directly.
bool IsKeyAltered(const Score& score, int p) {
    return score.Keys.IsKeyAltered(p);
}

namespace {

// A symbol whose caption is "." is passed over by every accidental search below, so it never
// counts as a note's sign.
bool IsDot(const Element& e) {
    return e.Caption == QStringLiteral(".");
}

// Scans symbols in ascending index order and returns the first non-dot one whose Tag is the note
// index written in decimal (note 12 matches Tag "12", not "012"); 0 stands for none, which the
// callers test with if (int own = ...).
int FirstSymbolOf(const Score& score, int noteIndex) {
    const QString tag = QString::number(noteIndex);
    for (int i : score.Symbols.Indices()) {
        const Element* s = score.Symbols.Find(i);
        if (s->Tag == tag && !IsDot(*s)) {
            return i;
        }
    }
    return 0;
}

}  // namespace

int OwnAccidental(const Score& score, int noteIndex) {
    const Element* note = score.Notes.Find(noteIndex);
    if (!note) {
        return 0;
    }
    // The note's own sign wins; unison partners are searched only when it has none.
    if (int own = FirstSymbolOf(score, noteIndex)) {
        return own;
    }
    const int slot = TimeSlotOfX(note->CentreX());
    // The loop also visits the note itself, whose search already returned 0, so it finds nothing
    // new; with two partners carrying signs, the lower-indexed partner decides.
    for (int i : score.Notes.Indices()) {
        const Element* other = score.Notes.Find(i);
        // Partners on another pane (the answer under the exercise) are other scores.
        if (TimeSlotOfX(other->CentreX()) != slot || other->Top != note->Top ||
            other->Canvas() != note->Canvas()) {
            continue;
        }
        if (int own = FirstSymbolOf(score, i)) {
            return own;
        }
    }
    return 0;
}

// With beats below 1 there is no measure to search, so 0 is returned before MeasureOfX and BeatOfX
// see the value.
int CarriedAccidental(const Score& score, int noteIndex) {
    const Element* note = score.Notes.Find(noteIndex);
    const int beats = score.BeatsPerMeasure();
    if (!note || beats < 1) {
        return 0;
    }
    const QString ownTag = QString::number(noteIndex);
    const int measure = MeasureOfX(note->CentreX(), beats);
    const int beat = BeatOfX(note->CentreX(), beats);
    int found = 0;
    float foundLeft = 0;
    for (int i : score.Symbols.Indices()) {
        const Element* s = score.Symbols.Find(i);
        // Only symbols with a LinkItem can carry forward to later notes.
        if (s->LinkItem.isEmpty()) {
            continue;
        }
        const int canvas = s->Canvas();
        // A sign governs its own pane only: the answer pane's signs never change the notes of
        // the exercise above it, nor the other way round.
        if (canvas < 0 || canvas >= 2 || canvas != note->Canvas() || s->Top != note->Top ||
            s->Tag == ownTag || s->IsFix() || IsDot(*s)) {
            continue;
        }
        // BeatOfX >= beat leaves out signs on the note's own beat and later ones, so for a note on
        // beat 3 only signs on beats 1 and 2 of its measure qualify.
        if (MeasureOfX(s->CentreX(), beats) != measure || BeatOfX(s->CentreX(), beats) >= beat) {
            continue;
        }
        // Keeps the rightmost qualifying sign by Left: signs at Left 100 and 180 give the one at
        // 180; on equal Left the lower index stays, since the comparison is strict.
        if (found == 0 || s->Left > foundLeft) {
            found = i;
            foundLeft = s->Left;
        }
    }
    return found;
}

QString AccidentalForPitch(const Score& score, int step, int pitch) {
    // The step must index KeyScale, 0..25; outside it no sign is returned. base is the key's pitch
    // for the step, delta the semitones still needed.
    if (step < 0 || step > 25) {
        return {};
    }
    const int base = score.Keys.KeyScale[static_cast<size_t>(step)];
    const int delta = pitch - base;
    if (!score.Keys.IsKeyAltered(base)) {
        // On a step the key leaves natural: base 60 and pitch 61 give delta 1 and "#"; pitch 63
        // gives delta 3 and "".
        switch (delta) {
            case -2:
                return QStringLiteral("/");
            case -1:
                return QStringLiteral("b");
            case 0:
                return QStringLiteral("n");
            case 1:
                return QStringLiteral("#");
            case 2:
                return QStringLiteral("N");
            default:
                return {};
        }
    }
    // A step the key signature alters reads its own pitch under a repeated sign of the key,
    // and one semitone away under a natural or a double sign.
    const bool sharpKey = score.Keys.k > 0;
    // In a sharp key, pitch one below the key's pitch (delta -1) gives "n"; in a flat key the same
    // delta gives "/".
    switch (delta) {
        case -1:
            return sharpKey ? QStringLiteral("n") : QStringLiteral("/");
        case 0:
            return sharpKey ? QStringLiteral("#") : QStringLiteral("b");
        case 1:
            return sharpKey ? QStringLiteral("N") : QStringLiteral("n");
        default:
            return {};
    }
}

int16_t PitchOfNote(const Score& score, int noteIndex) {
    const Element* note = score.Notes.Find(noteIndex);
    if (!note) {
        return 0;
    }
    // The staff step from the note's centre picks the key's pitch; the own sign is tried first,
    // then one carried from earlier in the measure.
    const int e = StaffStepOfY(note->CentreY());
    const int base = score.Keys.KeyScale[static_cast<size_t>(e)];
    int accidental = OwnAccidental(score, noteIndex);
    if (accidental == 0) {
        accidental = CarriedAccidental(score, noteIndex);
    }
    if (accidental == 0) {
        return static_cast<int16_t>(base);
    }
    // AccidentalValue also takes the key k; a result of 0 leaves the key's pitch.
    const int a = core::AccidentalValue(score.Symbols.Find(accidental)->Caption, score.Keys.k);
    if (a == 0) {
        return static_cast<int16_t>(base);
    }
    if (!score.Keys.IsKeyAltered(base)) {
        // On a natural step a/2 semitones are added: a = 2 raises by one, a = -4 lowers by two.
        return static_cast<int16_t>(base + a / 2);
    }
    // On a key-altered step, a with a+1 a multiple of 5 (4, -1, -6) raises by one, a with a-1 a
    // multiple of 5 (1, 6, -4) lowers by one, and any other value keeps the key's pitch.
    if (ModSigned(a + 1, 5) == 0) {
        return static_cast<int16_t>(base + 1);
    }
    if (ModSigned(a - 1, 5) == 0) {
        return static_cast<int16_t>(base - 1);
    }
    return static_cast<int16_t>(base);
}

namespace {

// Copies display fields one by one; fields not listed keep Element's defaults until the caller
// sets AbsNoteNum, AbsTime or StdNoteNum, and iCaption is derived from the caption glyph.
Element Gathered(const Element& e, int16_t labelType) {
    Element c;
    c.Alignment = e.Alignment;
    c.Appearance = e.Appearance;
    c.BackColor = e.BackColor;
    c.BackStyle = e.BackStyle;
    c.BorderStyle = e.BorderStyle;
    c.FontName = e.FontName;
    c.ForeColor = e.ForeColor;
    c.Caption = e.Caption;
    c.Height = e.Height;
    c.Index = e.Index;
    c.Left = e.Left;
    c.LinkItem = e.LinkItem;
    c.Tag = e.Tag;
    c.Top = e.Top;
    c.Visible = e.Visible;
    c.Width = e.Width;
    c.FontSize = e.FontSize;
    c.LabelType = labelType;
    c.iCaption = core::CodeOfGlyph(e.Caption);
    return c;
}

bool Saveable(const Element& e) {
    return !e.IsFix() && e.Canvas() != kChordMemberCanvas;
}

}  // namespace

// Builds a fresh vector and moves it in at the end, so ElementCollection is replaced whole, never
// appended to.
void AddcolnClass(Score& score) {
    std::vector<Element> collection;
    for (int i : score.Notes.Indices()) {
        const Element& e = *score.Notes.Find(i);
        if (!Saveable(e)) {
            continue;
        }
        Element c = Gathered(e, kNoteElement);
        c.AbsNoteNum = RawStepOfY(e.CentreY());
        c.AbsTime = TimeSlotOfX(e.CentreX());
        // PitchOfNote reads the key tables, so StdNoteNum is only right once Keys has been rebuilt
        // for the current key.
        c.StdNoteNum = PitchOfNote(score, i);
        collection.push_back(std::move(c));
    }
    for (int i : score.Symbols.Indices()) {
        const Element& e = *score.Symbols.Find(i);
        if (!Saveable(e)) {
            continue;
        }
        Element c = Gathered(e, kScoreSymbol);
        bool ok = false;
        // A symbol's Tag names its note; when it parses and that note exists the symbol takes the
        // note's time slot, otherwise AbsTime keeps its default.
        const int noteIndex = e.Tag.toInt(&ok);
        if (const Element* note = ok ? score.Notes.Find(noteIndex) : nullptr) {
            c.AbsTime = TimeSlotOfX(note->CentreX());
        }
        collection.push_back(std::move(c));
    }
    for (int i : score.Chords.Indices()) {
        const Element& e = *score.Chords.Find(i);
        if (!Saveable(e)) {
            continue;
        }
        Element c = Gathered(e, kChordBox);
        // A chord box takes its time slot from its own centre.
        c.AbsTime = TimeSlotOfX(e.CentreX());
        collection.push_back(std::move(c));
    }
    score.ElementCollection = std::move(collection);
}

}  // namespace quillane::document
