// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/note_editor.h"

#include <algorithm>
#include <cmath>

#include "core/numeric.h"
#include "core/pitch.h"
#include "document/coordinates.h"
#include "editor/staff_layout.h"

namespace quillane::editor {

using core::DivTrunc;
using core::RoundHalfEven;
using document::Element;
using document::kColourBlack;
using document::kColourKeyboardNote;
using document::kColourSelected;

namespace {

// Two presses this close (canvas pixels) count as presses at the same place.
constexpr float kSamePlace = 3.0F;

bool IsGiven(const Element& e) {
    return score::IsGivenNote(e);
}
bool IsChordMember(const Element& e) {
    return e.Tag.startsWith(QLatin1Char('C'));
}

QString ValueCode(const QString& tag) {
    return tag.mid(1);
}

// Three quarters of a value code read as a whole number: 1 -> 0.75, 2 -> 1.5, 4 -> 3, 8 -> 6.
QString DottedCode(const QString& code) {
    const int whole = RoundHalfEven(code.toDouble());
    return QString::number(whole * 3.0 / 4.0);
}

}  // namespace

NoteEditor::NoteEditor(document::Score& score, EditorState& state, bool& dirtyFlag,
                       core::IPrompter& prompter, core::CommandStateTable& commands,
                       IStatusBar* statusBar)
    : m_score(score),
      m_state(state),
      m_dirty(dirtyFlag),
      m_prompter(prompter),
      m_commands(commands),
      m_statusBar(statusBar),
      m_placement(score, state) {
    // Answers written through the placement repaint the score window as the editor's own
    // changes do.
    m_placement.Changed = [this] { NotifyChanged(); };
}

// Converts the float canvas coordinates to double for the score's own area test.
bool NoteEditor::InNoteArea(float x, float y) const {
    return score::InNoteArea(m_score, static_cast<double>(x), static_cast<double>(y));
}

// The time slot follows from the element's horizontal centre, not its Left edge, so a note shifted
// right beside a partner still counts in its own slot.
int NoteEditor::SlotOf(const Element& e) const {
    return document::TimeSlotOfX(e.CentreX());
}

// A null status bar, which the constructor allows by default, turns every panel write into a
// no-op.
void NoteEditor::SetPanel(int panel, const QString& text) {
    if (m_statusBar) {
        m_statusBar->SetPanel(StatusPanel(panel), text);
    }
}

// Menu items and toolbar buttons for Delete, Reverse, raise and lower are switched together, so
// the two never disagree.
void NoteEditor::EnableSelectionCommands(bool enabled) {
    for (const char* name : {"mnuEditDelete", "mnuEditReverse", "mnuEditSharp", "mnuEditFlat"}) {
        m_commands.SetEnabled(QString::fromLatin1(name), enabled);
    }
    for (const char* key : {"Delete", "Sharp", "Flat"}) {
        m_commands.SetEnabled(core::CommandStateTable::ToolButton(QString::fromLatin1(key)),
                              enabled);
    }
}

// Returns 0 when the note list gives index 0, when a loaded exercise has no given note in the
// slot, when the new note is crowded (FindNeighbourNote -1), or when it is on the wrong side of
// the given note. After a failure no new note is left in the list.
int NoteEditor::BeginNewNote(int slot, int canvas) {
    const int index = m_score.Notes.Add();
    if (index == 0) {
        return 0;
    }
    const int given = FindGivenNote(slot);
    if (IsExerciseLoaded() && given == 0) {
        m_score.Notes.Remove(index);
        return 0;
    }
    Element* note = Note(index);
    note->Left = m_state.PointerX - note->Width / 2;
    note->Top = m_state.PointerY - note->Height / 2;
    // With free note choice, or with no given note, the glyph comes from the current choice and
    // the tag from its note value. Otherwise the given note's glyph is copied in lower case,
    // reversed when ReverseStem is on (except "w"), and its value code is kept.
    if (m_state.FreeNoteChoice || given == 0) {
        note->Caption = m_state.CurrentGlyph;
        note->Tag =
            QStringLiteral("U") + QString::number(core::NoteValueOfGlyph(m_state.CurrentGlyph));
    } else {
        const Element* g = Note(given);
        const QString lower = g->Caption.toLower();
        note->Caption = (m_state.ReverseStem && g->Caption != QStringLiteral("w"))
                            ? ReversedGlyph(lower)
                            : lower;
        note->Tag = QStringLiteral("U") + ValueCode(g->Tag);
    }
    // The selection is cleared before the new note turns blue, and the note is looked up again
    // afterwards rather than reusing the earlier pointer.
    ClearSelection(false);
    note = Note(index);
    note->ForeColor = kColourSelected;
    note->LinkItem = QString::number(canvas);
    // The dot only applies to a freely chosen value. For example, tag "U4" becomes "U3", three
    // quarters of the value code.
    if (m_state.FreeNoteChoice && m_state.Dot) {
        note->Tag = QStringLiteral("U") + DottedCode(ValueCode(note->Tag));
    }
    note->Visible = -1;
    auto refuse = [&] {
        m_score.Notes.Remove(index);
        return 0;
    };
    if (FindNeighbourNote(index) == -1) {
        return refuse();
    }
    // Screen y grows downward. In a bass exercise the given note is the lowest, so a new note
    // whose Top is greater (lower on the staff) is refused. Otherwise the given note is the
    // highest, and a smaller Top is refused.
    if (IsExerciseLoaded()) {
        const Element* g = Note(given);
        const bool bass = m_score.Exercise.IsBassExercise();
        if ((bass && note->Top > g->Top) || (!bass && note->Top < g->Top)) {
            return refuse();
        }
    }
    // Only a note on the main canvas marks the document changed.
    if (canvas == document::kMainCanvas) {
        m_dirty = true;
    }
    // The new note becomes the moving note that MoveOnCanvas drags with the pointer.
    m_state.MovingNote = index;
    NotifyChanged();
    return index;
}

// The snapshot copies the whole note and symbol lists and the lift state before LiftNote strips
// the note's signs. EndMove can then restore all of it. A missing note clears any old snapshot and
// skips the lift.
void NoteEditor::BeginMove(int note, int canvas) {
    const Element* n = Note(note);
    if (!n) {
        m_moveStart.reset();
        return;
    }
    MoveStart start;
    start.note = note;
    start.slot = SlotOf(*n);
    start.rawStep = document::RawStepOfY(n->CentreY());
    start.pressX = m_state.PointerX;
    start.pressY = m_state.PointerY;
    start.notes = m_score.Notes;
    start.symbols = m_score.Symbols;
    start.displacedPartner = m_state.DisplacedPartner;
    start.savedLeft = m_state.SavedLeft;
    start.savedTop = m_state.SavedTop;
    start.savedAttachments = m_state.SavedAttachments;
    start.dirty = m_dirty;
    m_moveStart = std::move(start);
    LiftNote(note, canvas);
}

// Restores the score and lift state exactly as BeginMove found them, including the changed flag,
// so a move that comes to nothing leaves the document unmodified.
void NoteEditor::PutBackMoveStart(const MoveStart& start) {
    m_score.Notes = start.notes;
    m_score.Symbols = start.symbols;
    m_state.DisplacedPartner = start.displacedPartner;
    m_state.SavedLeft = start.savedLeft;
    m_state.SavedTop = start.savedTop;
    m_state.SavedAttachments = start.savedAttachments;
    m_dirty = start.dirty;
}

// With no snapshot, or one taken for another note, the drop goes straight through DropNote, and
// the document is marked changed whatever the result.
int NoteEditor::EndMove(int note, int slot, int rawStep, bool deleteOnFailure) {
    if (!m_moveStart || m_moveStart->note != note) {
        m_moveStart.reset();
        const int code = DropNote(note, slot, rawStep, deleteOnFailure);
        m_dirty = true;
        return code;
    }
    const MoveStart start = std::move(*m_moveStart);
    m_moveStart.reset();
    // The pitch of a note follows from its step and the signs in force, and a lift takes its
    // signs (and those it governed later in the measure) away: a move back to where it stood
    // must not change the pitch the student wrote.
    if (slot == start.slot && std::min(rawStep, 32) == start.rawStep) {
        PutBackMoveStart(start);
        ShowNoteStatus(note);
        NotifyChanged();
        return kSettled;
    }
    const int code = DropNote(note, slot, rawStep, deleteOnFailure);
    // A crowded result still counts as accepted for the keyboard note, mirroring DropNote. If a
    // refused drop deleted the note, Note(note) is null, so nothing is restored and the document
    // is marked changed.
    const bool accepted = code <= 0 || (note == m_state.KeyboardNote && code == kCrowded);
    if (!accepted && Note(note)) {
        PutBackMoveStart(start);  // returned to its place: with its signs
        NotifyChanged();
    } else {
        m_dirty = true;
    }
    return code;
}

// Slot and raw step are turned into a position before the score's checks run. A note that no
// longer exists gives kOutsideArea.
int NoteEditor::DropNote(int note, int slot, int rawStep, bool deleteOnFailure) {
    Element* n = Note(note);
    if (!n) {
        return kOutsideArea;
    }
    n->Left = document::NoteLeftOfSlot(slot);
    const int r = std::min(rawStep, 32);
    // Raw steps above 16 lie on the treble staff, shifted down by 9. For example, r = 20 is placed
    // at TrebleStaffY(11). Raw steps 16 and below use the bass staff directly. The note's height
    // is subtracted by half so that the head is centred on the line or space.
    if (r > 16) {
        n->Top = document::TrebleStaffY(r - 9) - n->Height / 2;
    } else {
        n->Top = document::BassStaffY(r) - n->Height / 2;
    }
    const int code = SettleNote(note, m_state.ActiveCanvas);
    // A crowded keyboard note stays on the score so the student can keep moving it with the keys.
    // Any other refusal either deletes the note with a beep or sends it back through RestoreNote.
    if (code <= 0 || (note == m_state.KeyboardNote && code == kCrowded)) {
        ShowNoteStatus(note);
    } else if (deleteOnFailure) {
        DeleteNote(note);
        m_prompter.Beep();
    } else {
        RestoreNote(note);
    }
    NotifyChanged();
    return code;
}

// Views are notified here only for kSettled; refusals leave the notification to the caller.
int NoteEditor::SettleNote(int note, int canvas) {
    const int code = m_placement.SettleNote(note, canvas);
    if (code == kSettled) {
        NotifyChanged();
    }
    return code;
}

void NoteEditor::LiftNote(int note, int canvas) {
    if (Note(note)) {
        m_placement.LiftNote(note, canvas);
        NotifyChanged();
    }
}

int NoteEditor::FindGivenNote(int slot) const {
    return m_placement.FindGivenNote(slot);
}

int NoteEditor::FindNeighbourNote(int note) const {
    return m_placement.FindNeighbourNote(note);
}

void NoteEditor::ResolveNotePair(int note, int partner, int canvas) {
    m_placement.ResolveNotePair(note, partner, canvas);
    NotifyChanged();
}

// AddDot and ClearLaterAccidentals pass straight to the placement without notifying the views;
// callers repaint.
void NoteEditor::AddDot(int note, int canvas) {
    m_placement.AddDot(note, canvas);
}

void NoteEditor::ClearLaterAccidentals(int note) {
    m_placement.ClearLaterAccidentals(note);
}

// The position comes from the editor state the last lift filled in, not from the move snapshot.
// The drag ends even when the note is gone.
void NoteEditor::RestoreNote(int note) {
    if (Element* n = Note(note)) {
        n->Left = m_state.SavedLeft;
        n->Top = m_state.SavedTop;
        SettleNote(note, m_state.ActiveCanvas);
    }
    m_state.DragInProgress = false;
}

// The note is hidden and moved to the origin before the displaced partner returns to its slot. The
// keyboard note, or a note that is itself the partner, does not trigger that return.
void NoteEditor::DeleteNote(int note) {
    Element* n = Note(note);
    if (!n || IsGiven(*n)) {
        return;
    }
    n->Visible = 0;
    n->Left = 0;
    n->Top = 0;
    if (note != m_state.KeyboardNote && m_state.DisplacedPartner != 0 &&
        m_state.DisplacedPartner != note) {
        m_placement.ReturnPartnerToSlot(m_state.ActiveCanvas);
    }
    // Signs left behind would read as the sign of another note at their height.
    const QString tag = QString::number(note);
    for (int i : m_score.Symbols.Indices()) {
        if (m_score.Symbols.Find(i)->Tag == tag) {
            m_score.Symbols.Remove(i);
        }
    }
    m_score.Notes.Remove(note);
    // Every editor-state reference to the removed index is reset to 0, so no later press, drag or
    // keyboard entry touches a stale index.
    if (m_state.KeyboardNote == note) {
        m_state.KeyboardNote = 0;
    }
    if (m_state.MovingNote == note) {
        m_state.MovingNote = 0;
    }
    if (m_state.DisplacedPartner == note) {
        m_state.DisplacedPartner = 0;
    }
    NotifyChanged();
}

// Nothing is shown without a metre (beats below 1), since measure and beat depend on it. Panel 2
// spells the key-scale pitch of the note's staff step; panel 3 shows "measure/beat".
void NoteEditor::ShowNoteStatus(int note) {
    const Element* n = Note(note);
    const int beats = m_score.BeatsPerMeasure();
    if (!n || beats < 1) {
        return;
    }
    const int step = document::StaffStepOfY(n->CentreY());
    SetPanel(2, core::SpellPitch(m_score.Keys.KeyScale[static_cast<size_t>(step)], m_score.Keys.k));
    SetPanel(3, QString::number(document::MeasureOfX(n->CentreX(), beats)) + QStringLiteral("/") +
                    QString::number(document::BeatOfX(n->CentreX(), beats)));
}

// Notes on the chord-member canvas keep their colours. With `all`, chord boxes also get the
// template's background colour back and the selected slot is reset to 0.
void NoteEditor::ClearSelection(bool all) {
    for (int i : m_score.Notes.Indices()) {
        Element* n = Note(i);
        if (n->Canvas() != document::kChordMemberCanvas) {
            n->ForeColor = kColourBlack;
        }
    }
    if (all) {
        for (int i : m_score.Chords.Indices()) {
            Element* c = m_score.Chords.Find(i);
            if (c->Canvas() != document::kChordMemberCanvas) {
                c->BackColor = m_score.Chords.Template().BackColor;
            }
        }
        m_state.SelectedSlot = 0;
    }
    SetPanel(2, QString());
    SetPanel(3, QString());
    EnableSelectionCommands(false);
    NotifyChanged();
}

// Finds the highest-indexed blue note, 0 when none. For each main-canvas chord box in the selected
// slot, the SelectChordBox hook may recolour notes. That note is then made blue again and the
// selection commands are enabled.
void NoteEditor::SyncSelection() {
    int lastBlue = 0;
    for (int i : m_score.Notes.Indices()) {
        if (Note(i)->ForeColor == kColourSelected) {
            lastBlue = i;
        }
    }
    for (int i : m_score.Chords.Indices()) {
        const Element* c = m_score.Chords.Find(i);
        if (c->Canvas() != document::kMainCanvas ||
            document::TimeSlotOfX(c->CentreX()) != m_state.SelectedSlot) {
            continue;
        }
        if (SelectChordBox) {
            SelectChordBox(i);
        }
        if (Element* blue = Note(lastBlue)) {
            blue->ForeColor = kColourSelected;
            EnableSelectionCommands(true);
        }
    }
    NotifyChanged();
}

// A pending keyboard note is turned blue first, so it is deleted with the selection and its
// keyboard entry ends. Each note is lifted before deletion so its signs are taken away first.
// Given notes survive.
void NoteEditor::DeleteCommand() {
    if (Element* k = Note(m_state.KeyboardNote)) {
        k->ForeColor = kColourSelected;
    }
    m_state.KeyboardNote = 0;
    bool removed = false;
    for (int i : m_score.Notes.Indices()) {
        const Element* n = Note(i);
        if (!n || n->ForeColor != kColourSelected || IsGiven(*n)) {
            continue;
        }
        LiftNote(i, m_state.ActiveCanvas);
        DeleteNote(i);
        removed = true;
    }
    if (removed) {
        m_dirty = true;
    }
    NotifyChanged();
}

// Acts on selected notes and the keyboard note. The document is marked changed only when some
// glyph actually differs after reversal.
void NoteEditor::ReverseCommand() {
    bool changed = false;
    for (int i : m_score.Notes.Indices()) {
        Element* n = Note(i);
        if (n->ForeColor != kColourSelected && i != m_state.KeyboardNote) {
            continue;
        }
        const QString reversed = ReversedGlyph(n->Caption);
        changed = changed || reversed != n->Caption;
        n->Caption = reversed;
    }
    if (changed) {
        m_dirty = true;
    }
    NotifyChanged();
}

// Only a crowded result keeps the keyboard entry open, recoloured as the keyboard note with a
// beep. Every other code, refusals included, ends the entry.
void NoteEditor::CommitKeyboardNote() {
    const int k = m_state.KeyboardNote;
    Element* n = Note(k);
    if (!n) {
        m_state.KeyboardNote = 0;
        return;
    }
    n->ForeColor = kColourSelected;
    EnableSelectionCommands(true);
    const int code = SettleNote(k, m_state.ActiveCanvas);
    if (code == kCrowded) {
        if (Element* still = Note(k)) {
            still->ForeColor = kColourKeyboardNote;
        }
        m_prompter.Beep();
    } else {
        m_state.KeyboardNote = 0;
    }
    NotifyChanged();
}

// The pointer position is recorded even when the press is refused. While a keyboard note is
// pending, any press only beeps. In Edit mode a canvas press just deselects; in Input mode it
// starts a new note and a drag.
void NoteEditor::PressOnCanvas(const MouseInput& in) {
    m_state.PointerX = in.x;
    m_state.PointerY = in.y;
    if (m_state.KeyboardNote != 0) {
        m_prompter.Beep();
        return;
    }
    if (!in.leftButton || m_state.ActiveCanvas != document::kMainCanvas ||
        (m_state.Mode != EditMode::Edit && m_state.Mode != EditMode::Input)) {
        return;
    }
    if (m_state.Mode == EditMode::Edit) {
        ClearSelection(false);
        return;
    }
    if (in.shift) {
        return;  // Shift keeps the selection as it is
    }
    const int slot = document::TimeSlotOfX(in.x);
    if (InNoteArea(in.x, in.y) && BeginNewNote(slot, document::kMainCanvas) != 0) {
        m_state.DragInProgress = true;
        m_state.SelectedSlot = slot;
        return;
    }
    ClearSelection(false);
    NotifyChanged();
}

// Indices are scanned from the end, so the note created last comes first. Editable notes are
// stacked before given ones. For example, with stack [7, 5, 2] and the last pick 5 within 3 px,
// the next press takes 2, then 7. A last pick no longer in the stack restarts at the top.
int NoteEditor::PickNoteAt(float x, float y) {
    std::vector<int> editable;
    std::vector<int> given;
    const std::vector<int> indices = m_score.Notes.Indices();
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        const Element* n = Note(*it);
        if (n->Canvas() != document::kMainCanvas || !n->IsVisible() || IsChordMember(*n) ||
            !HitNoteHead(*n, x, y)) {
            continue;
        }
        (IsGiven(*n) ? given : editable).push_back(*it);
    }
    std::vector<int> stack = editable;
    stack.insert(stack.end(), given.begin(), given.end());
    if (stack.empty()) {
        m_lastPick.reset();
        return 0;
    }
    size_t next = 0;
    if (m_lastPick && std::abs(m_lastPick->x - x) <= kSamePlace &&
        std::abs(m_lastPick->y - y) <= kSamePlace) {
        const auto last = std::find(stack.begin(), stack.end(), m_lastPick->note);
        if (last != stack.end()) {
            next = (static_cast<size_t>(last - stack.begin()) + 1) % stack.size();
        }
    }
    m_lastPick = Pick{stack[next], x, y};
    return stack[next];
}

// Pressing a given note's head selects nothing. In Edit mode, Shift adds to the selection instead
// of replacing it.
void NoteEditor::PressOnNote(int note, const MouseInput& in) {
    m_state.PointerX = in.x;
    m_state.PointerY = in.y;
    if (m_state.KeyboardNote != 0) {
        m_prompter.Beep();
        return;
    }
    Element* n = Note(note);
    if (!n || n->Canvas() != document::kMainCanvas || IsChordMember(*n) || !in.leftButton ||
        (m_state.Mode != EditMode::Edit && m_state.Mode != EditMode::Input)) {
        return;
    }
    const auto selectNothing = [&] {
        if (!in.shift) {
            ClearSelection(false);
            NotifyChanged();
        }
    };
    if (!InNoteArea(in.x, in.y)) {
        selectNothing();
        return;
    }
    if (HitNoteHead(*n, in.x, in.y)) {
        if (IsGiven(*n)) {
            selectNothing();
            return;
        }
        if (!(in.shift && m_state.Mode == EditMode::Edit)) {
            ClearSelection(false);
        }
        n = Note(note);
        n->ForeColor = kColourSelected;
        ShowNoteStatus(note);
        // A drag starts on any Edit-mode press, or on Shift without Ctrl in Input mode. A plain
        // Input-mode press only selects.
        if ((in.shift && !in.ctrl) || m_state.Mode == EditMode::Edit) {
            // The score counts as changed once the drop moves the note (EndMove).
            BeginMove(note, document::kMainCanvas);
            m_state.MovingNote = note;
            m_state.DragInProgress = true;
        }
        NotifyChanged();
        return;
    }
    // A press on the note's element but off its head, in Input mode without Shift, creates a new
    // note in that slot.
    if (!in.shift && m_state.Mode == EditMode::Input) {
        const int slot = document::TimeSlotOfX(in.x);
        if (BeginNewNote(slot, document::kMainCanvas) != 0) {
            m_state.DragInProgress = true;
            m_state.SelectedSlot = slot;
            return;
        }
    }
    selectNothing();
}

// While dragging, the note follows the pointer 4 px to the right of centre. The shape is NoDrop
// outside the note area, Arrow over another main-canvas head, and the note cursor otherwise.
NotePointer NoteEditor::MoveOnCanvas(const MouseInput& in) {
    m_state.PointerX = in.x;
    m_state.PointerY = in.y;
    const bool inArea = InNoteArea(in.x, in.y);
    if (m_state.DragInProgress) {
        if (Element* moving = Note(m_state.MovingNote)) {
            moving->Left = in.x + 4 - moving->Width / 2;
            moving->Top = in.y - moving->Height / 2;
            NotifyChanged();
        }
        if (!inArea) {
            return NotePointer::NoDrop;
        }
        for (int i : m_score.Notes.Indices()) {
            const Element* other = Note(i);
            if (i != m_state.MovingNote && other->Canvas() == document::kMainCanvas &&
                HitNoteHead(*other, in.x, in.y)) {
                return NotePointer::Arrow;
            }
        }
        return NotePointer::NoteCursor;
    }
    if (!inArea) {
        return NotePointer::Arrow;
    }
    return m_state.Mode == EditMode::Input ? NotePointer::NoteCursor : NotePointer::Unchanged;
}

// During a drag the note under the pointer is ignored and the canvas logic applies.
NotePointer NoteEditor::MoveOnNote(int note, const MouseInput& in) {
    if (m_state.DragInProgress) {
        return MoveOnCanvas(in);
    }
    m_state.PointerX = in.x;
    m_state.PointerY = in.y;
    const Element* n = Note(note);
    if (n && HitNoteHead(*n, in.x, in.y)) {
        return NotePointer::Arrow;
    }
    if (!InNoteArea(in.x, in.y)) {
        return NotePointer::Arrow;
    }
    return m_state.Mode == EditMode::Input ? NotePointer::NoteCursor : NotePointer::Unchanged;
}

// A release at exactly the press coordinates counts as a click. A new note is deleted on refusal
// only in Input mode without Shift. The selected slot then follows where the released note ended
// up.
void NoteEditor::ReleaseOnNote(int note, const MouseInput& in) {
    m_state.PointerX = in.x;
    m_state.PointerY = in.y;
    int released = note;
    if (in.leftButton && (m_state.Mode == EditMode::Edit || m_state.Mode == EditMode::Input) && m_state.DragInProgress) {
        released = m_state.MovingNote;
        int slot = document::TimeSlotOfX(in.x);
        int raw = document::RawStepOfY(in.y);
        if (m_moveStart && m_moveStart->note == released && in.x == m_moveStart->pressX &&
            in.y == m_moveStart->pressY) {
            // A click: wherever on the head it was pressed, the note stays on its step.
            slot = m_moveStart->slot;
            raw = m_moveStart->rawStep;
        }
        EndMove(released, slot, raw, !in.shift && m_state.Mode == EditMode::Input);
    }
    m_state.DragInProgress = false;
    if (const Element* n = Note(released)) {
        m_state.SelectedSlot = SlotOf(*n);
    }
    SyncSelection();
}

// The drop needs a score with measures and goes through DropNote rather than EndMove, deleting the
// note on refusal. Any move snapshot is then discarded.
void NoteEditor::ReleaseOnCanvas(const MouseInput& in) {
    m_state.PointerX = in.x;
    m_state.PointerY = in.y;
    if (in.leftButton && m_score.Exercise.MeasureCount > 0 &&
        m_state.ActiveCanvas == document::kMainCanvas && m_state.Mode == EditMode::Input &&
        m_state.DragInProgress) {
        DropNote(m_state.MovingNote, document::TimeSlotOfX(in.x), document::RawStepOfY(in.y), true);
    }
    m_moveStart.reset();
    m_state.DragInProgress = false;
    SyncSelection();
}

// The document is marked changed even when ReverseCommand altered no glyph.
void NoteEditor::DoubleClickOnNote(int note) {
    Q_UNUSED(note);
    ReverseCommand();
    m_dirty = true;
}

}  // namespace quillane::editor
