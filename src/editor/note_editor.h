// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/command_state.h"
#include "core/prompter.h"
#include "document/score.h"
#include "editor/editor_state.h"
#include "editor/status_bar.h"
#include "score/note_placement.h"

namespace quillane::editor {

// Result codes of SettleNote (the checks are the score's own).
using score::kCrossesGiven;
using score::kCrowded;
using score::kNoGivenNote;
using score::kOutsideArea;
using score::kSettled;
using score::kStepOutOfRange;
using score::SettleResult;

// Pointer shapes the mouse layer shows.
enum class NotePointer { Unchanged, Arrow, NoteCursor, NoDrop };

// Mouse modifiers and button of one event, as the mouse layer reports them.
struct MouseInput {
    bool leftButton = true;
    bool shift = false;
    bool ctrl = false;
    float x = 0;  // canvas pixels
    float y = 0;
};

// The note editor of the score window: placing notes with the mouse, snapping them to a time
// slot and a staff step, the checks of SettleNote, moving and deleting notes, seconds and
// unisons in one slot, dots, selection and the Delete and Reverse commands. It works on the
// live Score and the editing state; the only side effects outside them are the beep, the
// status bar panels 2 and 3, the command states of Delete, Reverse, raise and lower, the
// document's changed flag and the Changed notification for the views.
class NoteEditor {
public:
    NoteEditor(document::Score& score, EditorState& state, bool& dirtyFlag,
               core::IPrompter& prompter, core::CommandStateTable& commands,
               IStatusBar* statusBar = nullptr);

    // Hooks the chord-box Part fills in: selecting a chord box (which recolours notes), and
    // running ClearLaterAccidentals after a change of accidentals is internal. Optional.
    std::function<void(int chordIndex)> SelectChordBox;
    // Called after every change of elements, so that views repaint.
    std::function<void()> Changed;

    document::Score& GetScore() { return m_score; }
    EditorState& State() { return m_state; }
    // The score's note placement over this editor's score and state, for whatever places
    // notes without the editor's effects (answers written by the solver); the caller repaints.
    score::NotePlacement& Placement() { return m_placement; }

    // --- Procedures over notes -----------------------------------------------------------

    // Creates the moving note centred on the pointer in `slot`. Fails (0, nothing left on the
    // score) in an exercise slot without a given note, next to two notes at neighbouring
    // positions, or on the wrong side of the given voice. Returns the new note's index.
    int BeginNewNote(int slot, int canvas);
    // Detaches a note before it is moved or deleted: saves its position, removes and saves
    // its accidentals and dots (the displaced partner keeps its accidentals), clears the
    // signs its accidental governed, and remembers a shifted note beside it.
    void LiftNote(int note, int canvas);
    // Snaps a note to slot and raw step r (clamped to 32) and settles it. On refusal a new
    // note is deleted with a beep (deleteOnFailure) or a moved note returns to its place.
    // Returns the SettleNote code.
    int DropNote(int note, int slot, int rawStep, bool deleteOnFailure);
    // A user's move of a placed note: BeginMove lifts it (LiftNote) and keeps the score as it
    // was; EndMove drops it at slot and raw step r (DropNote). A move that ends on the step
    // and in the slot it started from, or that the checks refuse so that the note returns,
    // leaves everything as it was before the lift: the note's place, its own signs, the signs
    // of later notes in its measure and the changed flag. Any other drop marks the score
    // changed. Returns the SettleNote code (0 for a move back to the start).
    void BeginMove(int note, int canvas);
    int EndMove(int note, int slot, int rawStep, bool deleteOnFailure);
    // Checks a placed note (codes above) and, when accepted, adds its dot, resolves a second
    // or unison with its neighbour and brings a displaced partner back to its slot.
    int SettleNote(int note, int canvas);
    // Puts a moved note back where its last lift found it and settles it there.
    void RestoreNote(int note);
    // Removes a note with its attachments; a given ("L") note is kept.
    void DeleteNote(int note);
    // The given ("L") note of a slot on the active canvas (bass exercise: the lowest,
    // otherwise the highest), 0 for none.
    int FindGivenNote(int slot) const;
    // 0: no note at the same or adjacent position in the note's slot; -1: crowded; otherwise
    // the index of the one neighbour.
    int FindNeighbourNote(int note) const;
    // Lays out a second (stems apart, the lower note shifted right) or a unison (one note
    // shifted right by its stem direction).
    void ResolveNotePair(int note, int partner, int canvas);
    // Adds the augmentation dot of a note: 9 px right of its Left, 4 px higher on a line.
    void AddDot(int note, int canvas);
    // Removes the accidentals of later user notes at the note's height in its measure.
    void ClearLaterAccidentals(int note);
    // Status panels 2 and 3: the key's name of the note's step and its measure/beat.
    void ShowNoteStatus(int note);
    void ClearSelection(bool all);
    void SyncSelection();

    // --- Commands ------------------------------------------------------------------------

    // Deletes every selected note (and ends a keyboard entry). Marks the document changed
    // when a note was removed.
    void DeleteCommand();
    // Swaps the stem direction of every selected note and of the keyboard note.
    void ReverseCommand();
    // Commits a pending keyboard note as Enter does: blue, settled; a crowded note stays
    // the keyboard note with a beep. Does nothing without one.
    void CommitKeyboardNote();

    // --- Mouse (canvas pixels; the mouse layer forwards raw events) ----------------------

    // The note a press at (x, y) on the main canvas takes when note heads lie stacked
    // there: the notes the student may edit before the given ones, the one created last
    // first. A further press at the same place takes the next one of the same stack, round
    // and round. 0 when no head of a main-canvas note is under the pointer.
    int PickNoteAt(float x, float y);
    // A press that selects no note leaves no earlier note selected either, so that the keys
    // that follow never move a note the student did not just take.
    void PressOnCanvas(const MouseInput& in);
    void PressOnNote(int note, const MouseInput& in);
    // Moves the dragged note with the pointer; returns the pointer shape to show.
    NotePointer MoveOnCanvas(const MouseInput& in);
    NotePointer MoveOnNote(int note, const MouseInput& in);
    void ReleaseOnNote(int note, const MouseInput& in);
    void ReleaseOnCanvas(const MouseInput& in);
    void DoubleClickOnNote(int note);

    // Geometry helpers.
    bool InNoteArea(float x, float y) const;
    bool IsExerciseLoaded() const { return !m_score.Exercise.ExerciseName.isEmpty(); }
    int SlotOf(const document::Element& e) const;
    // Enables or disables Delete, Reverse, raise and lower (menus and toolbar).
    void EnableSelectionCommands(bool enabled);
    void MarkModified() { m_dirty = true; }
    void Beep() { m_prompter.Beep(); }
    void NotifyChanged() const {
        if (Changed) {
            Changed();
        }
    }

private:
    struct Pick {
        int note = 0;
        float x = 0;
        float y = 0;
    };
    std::optional<Pick> m_lastPick;
    document::Element* Note(int index) { return m_score.Notes.Find(index); }
    const document::Element* Note(int index) const { return m_score.Notes.Find(index); }
    // The score and the lift state as they were when a move began.
    struct MoveStart {
        int note = 0;
        int slot = 0;
        int rawStep = 0;
        float pressX = 0;  // pointer position of the press, for a mouse move
        float pressY = 0;
        document::ElementList notes;
        document::ElementList symbols;
        int displacedPartner = 0;
        float savedLeft = 0;
        float savedTop = 0;
        std::vector<document::Element> savedAttachments;
        bool dirty = false;
    };
    void PutBackMoveStart(const MoveStart& start);

    void SetPanel(int panel, const QString& text);

    document::Score& m_score;
    EditorState& m_state;
    bool& m_dirty;
    core::IPrompter& m_prompter;
    core::CommandStateTable& m_commands;
    IStatusBar* m_statusBar;
    std::optional<MoveStart> m_moveStart;
    score::NotePlacement m_placement;
};

using score::IsDottedTag;
using score::ReversedGlyph;

}  // namespace quillane::editor
