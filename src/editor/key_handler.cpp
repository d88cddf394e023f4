// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/key_handler.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "core/numeric.h"
#include "core/pitch.h"
#include "document/coordinates.h"

namespace quillane::editor {

using document::Element;
using document::kColourKeyboardNote;
using document::kColourSelected;

namespace {

// Modifiers without the keypad flag, which only says where the key sits.
Qt::KeyboardModifiers Plain(Qt::KeyboardModifiers m) {
    return m & ~Qt::KeypadModifier;
}

// The dotted form of a value code: the code read as a whole number (halves to even), three
// quarters of it as decimal text (1 -> 0.75, 2 -> 1.5, 4 -> 3, 8 -> 6).
QString DottedCode(const QString& code) {
    const int whole = core::RoundHalfEven(code.toDouble());
    return QString::number(whole * 3.0 / 4.0, 'g', 6);
}

// Only the degree keys 1, 2, 4, 5 and 6 give a digit. Every other key, 3 included, gives an empty
// string, which HandleKey reads as "not a digit key".
QString DigitOfKey(int key) {
    switch (key) {
        case Qt::Key_1:
            return QStringLiteral("1");
        case Qt::Key_2:
            return QStringLiteral("2");
        case Qt::Key_4:
            return QStringLiteral("4");
        case Qt::Key_5:
            return QStringLiteral("5");
        case Qt::Key_6:
            return QStringLiteral("6");
        default:
            return QString();
    }
}

}  // namespace

KeyHandler::KeyHandler(NoteEditor& editor, Accidentals& accidentals,
                       core::CommandStateTable& commands, IKeyHost& host)
    : m_editor(editor), m_accidentals(accidentals), m_commands(commands), m_host(host) {}

// Any std::exception thrown while handling the key is shown by the host in a box and does not
// leave KeyDown. A key action that was half done when it threw is not undone.
void KeyHandler::KeyDown(const KeyInput& input) {
    try {
        HandleKey(input);
    } catch (const std::exception& e) {
        m_host.ShowError(QString::fromUtf8(e.what()));
    }
}

bool KeyHandler::IsGiven(const Element& note) const {
    // A tag starting with 'L' marks a given note, which MoveSelectedNotes never touches. Notes
    // entered here carry a 'U' tag instead, which is what SlotUserNotes looks for.
    return note.Tag.startsWith(u'L');
}

void KeyHandler::HandleKey(const KeyInput& input) {
    // The hint is cancelled before the canvas check, so a key on any canvas stops it, but only the
    // main canvas goes on to act on the key.
    m_host.CancelChordHint();
    if (input.canvas != document::kMainCanvas) {
        return;
    }
    EditorState& state = m_editor.State();
    // A nonzero KeyboardNote is the index of the note being entered from the keyboard. While it
    // exists, only the keys of the first switch act.
    const bool keyboardNote = state.KeyboardNote != 0;
    const Qt::KeyboardModifiers mods = Plain(input.modifiers);
    const EditMode mode = state.Mode;
    const bool editing = mode == EditMode::Edit || mode == EditMode::Input;
    const bool slotSelected = state.SelectedSlot != 0;
    const bool freeChoice = m_commands.IsChecked(QStringLiteral("mnuSelectFreeNote"));

    switch (input.key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Up asks for one raw staff step higher and Down for one lower. There is no mode
            // check, and the keyboard note moves along with the selected notes.
            MoveSelectedNotes(input.key == Qt::Key_Up ? 1 : -1);
            return;
        case Qt::Key_R: {
            // A changed stem direction is saved with the score, so the score is modified.
            bool any = keyboardNote;
            // The score counts as modified only when something could be reversed: a keyboard note,
            // or any note drawn in the selection colour. ReverseCommand runs either way.
            for (int i : m_editor.GetScore().Notes.Indices()) {
                any = any || m_editor.GetScore().Notes.Find(i)->ForeColor == kColourSelected;
            }
            m_editor.ReverseCommand();
            if (any) {
                m_editor.MarkModified();
            }
            return;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter settles the keyboard note; without one the key does nothing.
            if (keyboardNote) {
                m_editor.CommitKeyboardNote();
            }
            return;
        case Qt::Key_Escape:
            // Escape removes the note being entered, or else clears the selection. The change
            // notice is sent in both cases.
            if (keyboardNote) {
                m_editor.DeleteCommand();
            } else {
                m_editor.ClearSelection(true);
            }
            m_editor.NotifyChanged();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // The note being entered is committed before the chord-box selection moves to the
            // neighbouring slot.
            if (keyboardNote) {
                m_editor.CommitKeyboardNote();
            }
            StepChordBox(input.key == Qt::Key_Left ? -1 : 1);
            return;
        default:
            break;
    }

    // Only the keys above act on a keyboard note; everything else is refused.
    if (keyboardNote) {
        m_editor.Beep();
        return;
    }

    const bool play = mode == EditMode::Play;
    switch (input.key) {
        case Qt::Key_Home:
            // Home selects the first chord box, and does nothing when the host reports none (0).
            if (const int first = m_host.FirstChordBox()) {
                m_host.SelectChordBox(first);
            }
            return;
        case Qt::Key_F5:
        case Qt::Key_F6:
        case Qt::Key_F7:
        case Qt::Key_F8:
            // In the play mode F5, F6 and F7 run play, stop and head, and F8 does nothing.
            // Otherwise, with free note choice, F5..F8 index the value table by their distance
            // from F5, so F7 gives index 2 and value 4.
            if (play) {
                if (input.key == Qt::Key_F5)
                    m_host.RunCommand(QStringLiteral("mnuPlayPlay"));
                if (input.key == Qt::Key_F6)
                    m_host.RunCommand(QStringLiteral("mnuPlayStop"));
                if (input.key == Qt::Key_F7)
                    m_host.RunCommand(QStringLiteral("mnuPlayHead"));
            } else if (freeChoice) {
                const int values[] = {1, 2, 4, 8};
                m_host.ChooseNoteValueByKey(values[input.key - Qt::Key_F5]);
            }
            return;
        case Qt::Key_Plus:
        case Qt::Key_Minus: {
            // Only the keypad plus and minus change the tempo, and only in the play mode. Because
            // mods has the keypad flag removed, the exact comparisons work: plain steps by 1,
            // Shift by 5 and Ctrl by 10, and any other combination is ignored. Example: tempo 120
            // with Shift and keypad minus asks for 115. A value the slider refuses leaves the
            // tempo as it was.
            if (!play || !(input.modifiers & Qt::KeypadModifier)) {
                return;
            }
            int step = 0;
            if (mods == Qt::NoModifier) {
                step = 1;
            } else if (mods == Qt::ShiftModifier) {
                step = 5;
            } else if (mods == Qt::ControlModifier) {
                step = 10;
            } else {
                return;
            }
            m_host.SetTempo(m_host.Tempo() + (input.key == Qt::Key_Plus ? step : -step));
            return;
        }
        case Qt::Key_Period:
            // With free note choice and outside the play mode, the period key runs the dot
            // command.
            if (freeChoice && !play) {
                m_host.RunCommand(QStringLiteral("mnuSelectDot"));
            }
            return;
        case Qt::Key_PageUp:
            // PageUp and PageDown pick among the user notes of the selected slot, and only in the
            // edit or input mode.
            if (slotSelected && editing) {
                SelectHighestUserNote();
            }
            return;
        case Qt::Key_PageDown:
            if (slotSelected && editing) {
                SelectNextUserNote();
            }
            return;
        case Qt::Key_Space:
            // Space starts a keyboard note in the input mode. In the edit mode it resettles the
            // selected notes where they stand, as a move of zero steps.
            if (slotSelected && mode == EditMode::Input) {
                StartKeyboardNote();
            } else if (slotSelected && mode == EditMode::Edit) {
                MoveSelectedNotes(0);
            }
            return;
        default:
            break;
    }

    // A degree digit with a selected slot opens the chord dialog at that digit, then moves the
    // selection on to the next chord box.
    const QString digit = DigitOfKey(input.key);
    if (!digit.isEmpty() && slotSelected && editing) {
        m_host.OpenChordDialog(digit);
        StepChordBox(1);
    }
}

void KeyHandler::MoveSelectedNotes(int step) {
    document::Score& score = m_editor.GetScore();
    EditorState& state = m_editor.State();
    // The notes are gathered before any is moved, because settling one note may remove elements.
    // The second loop therefore looks each index up again.
    std::vector<int> moving;
    for (int i : score.Notes.Indices()) {
        const Element& n = *score.Notes.Find(i);
        if (n.Canvas() != state.ActiveCanvas || IsGiven(n)) {
            continue;
        }
        if (n.ForeColor == kColourSelected || i == state.KeyboardNote) {
            moving.push_back(i);
        }
    }
    bool keyboardNoteMoved = false;
    for (int i : moving) {
        const Element* n = score.Notes.Find(i);
        if (!n) {
            continue;  // a settle may have removed it
        }
        // The slot and raw step come from the note's current position, and the target is raw +
        // step. Step 0 drops the note back on its own step.
        const int slot = m_editor.SlotOf(*n);
        const int raw = document::RawStepOfY(n->CentreY());
        if (i == state.KeyboardNote) {
            // The note being entered is settled even in place (its dot, its ledger lines).
            m_editor.LiftNote(i, state.ActiveCanvas);
            m_editor.DropNote(i, slot, raw + step, false);
            keyboardNoteMoved = true;
        } else {
            // A written note that stays on its step (Space, Up at A5, a refused step) keeps
            // its signs; EndMove marks the score changed when it moved.
            m_editor.BeginMove(i, state.ActiveCanvas);
            m_editor.EndMove(i, slot, raw + step, false);
        }
    }
    // keyboardNoteMoved is set even for step 0, so Space or a refused step on the note being
    // entered still marks the score modified.
    if (keyboardNoteMoved) {
        m_editor.MarkModified();
    }
    m_editor.NotifyChanged();
}

void KeyHandler::StartKeyboardNote() {
    document::Score& score = m_editor.GetScore();
    EditorState& state = m_editor.State();
    const int slot = state.SelectedSlot;
    // The slot's chord box, if it has one, becomes the selected box before the note is placed.
    if (const int box = m_host.FindChordBox(slot)) {
        m_host.SelectChordBox(box);
    }

    const auto& scale = score.Keys.KeyScale;
    const bool bassGiven = score.Exercise.IsBassExercise();
    const int given = m_editor.FindGivenNote(slot);
    const Element* givenNote = score.Notes.Find(given);
    int pitch = 0;
    bool bassStaff = false;
    QString glyph = state.CurrentGlyph;
    // A nonempty classification code means the score answers an exercise, and the new note goes on
    // the staff opposite the given voice. For a new score it goes on the given voice's own staff.
    if (!score.Exercise.ClassificationCode.isEmpty()) {
        // Answer to an exercise: start far from the given voice, with its rhythm and the
        // other stem direction.
        bassStaff = !bassGiven;
        pitch = bassGiven ? scale[20] : scale[4];
        if (givenNote) {
            glyph = core::MatchStemDirection(givenNote->Caption, givenNote->Caption, true);
        }
    } else {
        // A new score: the author writes the voice that will be given.
        bassStaff = bassGiven;
        pitch = bassGiven ? scale[4] : scale[20];
    }

    QString code;
    // The value code is the given note's tag after its first letter (a letter followed by "2"
    // gives "2"), so the entry copies the given rhythm. Without a given note, or with a one-letter
    // tag, the code comes from the current glyph's note value.
    if (givenNote && givenNote->Tag.size() > 1) {
        code = givenNote->Tag.mid(1);
    } else {
        code = QString::number(core::NoteValueOfGlyph(glyph));
    }
    // The code is dotted only when both free choice and the dot are checked.
    if (m_commands.IsChecked(QStringLiteral("mnuSelectFreeNote")) &&
        m_commands.IsChecked(QStringLiteral("mnuSelectDot"))) {
        code = DottedCode(code);
    }

    // The 'U' prefix marks the note as a user note for SlotUserNotes. The note is drawn on the
    // main canvas in the keyboard-note colour.
    const int note =
        m_accidentals.PlaceNoteByPitch(pitch, slot, bassStaff, glyph, QStringLiteral("U") + code,
                                       document::kMainCanvas, kColourKeyboardNote, 0, QString());
    // 0 means the note could not be placed. The beep is then the only effect, and KeyboardNote is
    // left as it was.
    if (note == 0) {
        m_editor.Beep();
        return;
    }
    // Recording the index switches HandleKey into keyboard-note handling. Delete and Reverse are
    // enabled so they can act on this note.
    state.KeyboardNote = note;
    for (const char* name : {"mnuEditDelete", "mnuEditReverse"}) {
        m_commands.SetEnabled(QString::fromLatin1(name), true);
    }
    m_commands.SetEnabled(core::CommandStateTable::ToolButton(QStringLiteral("Delete")), true);
    // The zero-step move settles the new note in place, as for any keyboard note.
    MoveSelectedNotes(0);
    m_editor.MarkModified();
}

// Collects the main-canvas notes with a 'U' tag that stand in the slot, in the order the note list
// gives its indices.
std::vector<int> KeyHandler::SlotUserNotes(int slot) const {
    const document::Score& score = m_editor.GetScore();
    std::vector<int> out;
    for (int i : score.Notes.Indices()) {
        const Element& n = *score.Notes.Find(i);
        if (n.Canvas() == document::kMainCanvas && n.Tag.startsWith(u'U') &&
            m_editor.SlotOf(n) == slot) {
            out.push_back(i);
        }
    }
    return out;
}

void KeyHandler::SelectHighestUserNote() {
    document::Score& score = m_editor.GetScore();
    // The selection is cleared even when the slot has no user note, so PageUp on such a slot
    // leaves nothing selected.
    m_editor.ClearSelection(false);
    int best = 0;
    for (int i : SlotUserNotes(m_editor.State().SelectedSlot)) {
        const Element& n = *score.Notes.Find(i);
        // The smallest Top is the highest note on screen. On an equal Top, the note met first
        // stays.
        if (best == 0 || n.Top < score.Notes.Find(best)->Top) {
            best = i;
        }
    }
    if (best != 0) {
        score.Notes.Find(best)->ForeColor = kColourSelected;
        m_editor.EnableSelectionCommands(true);
    }
    m_editor.NotifyChanged();
}

void KeyHandler::SelectNextUserNote() {
    document::Score& score = m_editor.GetScore();
    const std::vector<int> notes = SlotUserNotes(m_editor.State().SelectedSlot);
    // The starting point is the first note of the slot, in index order, that is drawn in the
    // selection colour.
    const Element* current = nullptr;
    for (int i : notes) {
        if (score.Notes.Find(i)->ForeColor == kColourSelected) {
            current = score.Notes.Find(i);
            break;
        }
    }
    int next = 0;
    if (current) {
        // A note at the same height further right comes first.
        for (int i : notes) {
            const Element& n = *score.Notes.Find(i);
            if (n.Top == current->Top && n.Left > current->Left &&
                (next == 0 || n.Left < score.Notes.Find(next)->Left)) {
                next = i;
            }
        }
    }
    if (next == 0) {
        // Otherwise the nearest note lower on screen (larger Top) wins, with ties broken by the
        // smaller Left. With no current note the bound is minus infinity, so the highest note of
        // the slot is chosen. Past the lowest note nothing wraps to the top.
        const float below = current ? current->Top : -std::numeric_limits<float>::infinity();
        for (int i : notes) {
            const Element& n = *score.Notes.Find(i);
            if (n.Top <= below) {
                continue;
            }
            const Element* best = score.Notes.Find(next);
            if (!best || n.Top < best->Top || (n.Top == best->Top && n.Left < best->Left)) {
                next = i;
            }
        }
    }
    if (next == 0) {
        return;  // the selection stays
    }
    m_editor.ClearSelection(false);
    score.Notes.Find(next)->ForeColor = kColourSelected;
    m_editor.EnableSelectionCommands(true);
    m_editor.NotifyChanged();
}

void KeyHandler::StepChordBox(int direction) {
    document::Score& score = m_editor.GetScore();
    EditorState& state = m_editor.State();
    // Stepping is refused while the chord-member window shows its error, and when no slot is
    // selected.
    if (m_host.ChordMemberErrorShown() || state.SelectedSlot == 0) {
        return;
    }
    int last = 0;
    std::vector<int> boxes = score.Chords.Indices();
    // last is the slot of the main-canvas chord box that comes last in index order, found by
    // walking the indices backwards. It bounds the search.
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        const Element& box = *score.Chords.Find(*it);
        if (box.Canvas() == document::kMainCanvas) {
            last = document::TimeSlotOfX(box.CentreX());
            break;
        }
    }
    // The target is clamped to 1..last, so from slot 1 going left the target becomes 1 again. The
    // loop then walks on in the same direction past slots without a box. With no main-canvas box,
    // last stays 0 and nothing is selected.
    int slot = state.SelectedSlot + direction;
    if (slot == 0) {
        slot = 1;
    }
    if (slot > last) {
        slot = last;
    }
    int chosen = 0;
    while (slot > 0 && slot <= last) {
        if (const int box = m_host.FindChordBox(slot)) {
            m_host.SelectChordBox(box);
            chosen = box;
            break;
        }
        slot += direction;
    }
    const Element* box = score.Chords.Find(chosen);
    const int slotCount = score.Exercise.SlotCount();
    // A slot count of 0 or less would make the page size below undefined, so no scrolling happens
    // then.
    if (!box || slotCount <= 0) {
        return;
    }
    // Keep the box in view, paging by eight time slots.
    const ScrollPosition scroll = m_host.Scroll();
    const float left = scroll.canvasLeft + box->Left;
    const float right = left + box->Width;
    // One page is eight slots in the 0..100 scroll units; with 32 slots the page is 25. A box cut
    // off at the left edge scrolls back one page, not below 0. A box reaching past the right edge
    // scrolls on one page, not above 100. A box wholly left of the view causes no scroll.
    const double page = 100.0 * 8.0 / slotCount;
    if (right >= 0 && right <= scroll.viewportWidth && left < 0) {
        m_host.SetScrollValue(std::max(0, core::RoundHalfEven(scroll.value - page)));
    } else if (right > scroll.viewportWidth) {
        m_host.SetScrollValue(std::min(100, core::RoundHalfEven(scroll.value + page)));
    }
}

}  // namespace quillane::editor
