// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "document/element.h"
#include "document/score.h"

namespace quillane::score {

// Result codes of SettleNote.
enum SettleResult : int {
    kSettled = 0,         // accepted (or the note has no Tag)
    kOutsideArea = 1,     // centre outside the note area
    kStepOutOfRange = 2,  // raw step below 0 or above 32
    kCrossesGiven = 3,    // the note crosses the given voice of the exercise
    kCrowded = 4,         // too many notes at the same or neighbouring positions in the slot
    kNoGivenNote = 5,     // an exercise is loaded and the slot has no given note
};

// What placing notes remembers between two steps: what the last lift took away, the note
// shifted beside it, the note being entered from the keyboard (it is never paired) and the
// canvas whose given notes count.
struct PlacementState {
    // Left and Top of the last lifted note before its lift, and the score symbols its lift
    // removed (in removal order), kept with their geometry, caption, Tag and canvas.
    float SavedLeft = 0;
    float SavedTop = 0;
    std::vector<document::Element> SavedAttachments;
    // A note that stands shifted to the right beside the last lifted note (0 = none).
    int DisplacedPartner = 0;
    int KeyboardNote = 0;  // note being entered from the keyboard (0 = none)
    int ActiveCanvas = 0;  // 0, or 1 while the answer canvas is active
};

// Placing notes on a score: snapping them into their slot, the checks of SettleNote, dots,
// seconds and unisons in one slot, and lifting a note off before it moves. Works on the score
// and the placement state only; whoever shows the score repaints after each call.
class NotePlacement {
public:
    NotePlacement(document::Score& score, PlacementState& state);

    document::Score& GetScore() { return m_score; }
    const document::Score& GetScore() const { return m_score; }
    PlacementState& State() { return m_state; }

    // Checks a placed note (codes above) and, when accepted, adds its dot, resolves a second
    // or unison with its neighbour and brings a displaced partner back to its slot.
    int SettleNote(int note, int canvas);
    // Detaches a note before it is moved or deleted: saves its position, removes and saves
    // its accidentals and dots (the displaced partner keeps its accidentals), clears the
    // signs its accidental governed, and remembers a shifted note beside it.
    void LiftNote(int note, int canvas);
    // Lifts the displaced partner, puts it back to the left of its slot and settles it.
    void ReturnPartnerToSlot(int canvas);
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

    bool IsExerciseLoaded() const { return !m_score.Exercise.ExerciseName.isEmpty(); }

    // Told by whoever changed the score through this placement and is done, so that the
    // views of the score repaint; optional.
    std::function<void()> Changed;
    void NotifyChanged() const {
        if (Changed) {
            Changed();
        }
    }

private:
    int SettleNoteDepth(int note, int canvas, int depth);
    void ReturnPartnerToSlot(int canvas, int depth);
    document::Element* Note(int index) { return m_score.Notes.Find(index); }
    const document::Element* Note(int index) const { return m_score.Notes.Find(index); }

    document::Score& m_score;
    PlacementState& m_state;
};

// Whether a note's value code is dotted: code x 100, rounded, divisible by 75.
bool IsDottedTag(const QString& tag);
// The glyph with its stem reversed ("q" <-> "Q"; "w" and anything else unchanged).
QString ReversedGlyph(const QString& glyph);
// Whether an element is a given ("L") note of the exercise.
bool IsGivenNote(const document::Element& element);
// Whether a score symbol is an augmentation dot.
bool IsDotSymbol(const document::Element& element);

}  // namespace quillane::score
