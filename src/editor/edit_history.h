// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "document/score.h"
#include "editor/editor_state.h"

namespace quillane::editor {

// What an undo step keeps of the score: the three element lists as they stand (indices,
// gaps and templates included) without the chord-member window's notes and signs, and the
// exercise record.
struct ScoreSnapshot {
    document::ElementList Notes;
    document::ElementList Symbols;
    document::ElementList Chords;
    document::ExerciseRecord Exercise;
};

// Takes the snapshot of the score as it stands.
ScoreSnapshot TakeSnapshot(const document::Score& score);
// Whether two snapshots hold the same score. Colours are left out: selection, correction
// marks and the notes sounding in playback are not edits. The save count is left out too:
// saving is not an edit.
bool SameScore(const ScoreSnapshot& a, const ScoreSnapshot& b);
// The name of the action that turned `before` into `after`, as the Edit menu shows it after
// "元に戻す: " ("音符の移動", "和音記号の設定", ...).
QString NameOfChange(const ScoreSnapshot& before, const ScoreSnapshot& after);

// Undo and redo of the score. The history records one step per user action: the program
// calls Checkpoint once an action has finished (a mouse button released, a key handled, a
// command run), and every difference from the previous checkpoint becomes one step holding
// the score before and after it. A step restores both exactly, so undoing gives back the
// harmony file the score would have saved before the action, byte for byte.
//
// While a note is dragged or entered from the keyboard the action is not finished:
// Checkpoint waits, and Undo and Redo refuse. A checkpoint with a merge key joins the step
// of the checkpoint right before it when that one had the same key (a run of Up/Down
// presses is one move); a run that ends where it started leaves no step.
class EditHistory {
public:
    static constexpr int kStepLimit = 1000;  // the oldest steps are forgotten beyond this

    EditHistory(document::Score& score, EditorState& state);

    // Forgets every step and takes the score as it stands as the saved state (a file was
    // opened, a new score was built).
    void Reset();
    // Records what changed since the last checkpoint as one step named after the change.
    // Returns true when a step was added or merged. Does nothing while an action is still
    // in progress (a drag, a keyboard note).
    bool Checkpoint(const QString& mergeKey = QString());
    // Marks the score as it stands as saved (after a checkpoint of any change before it).
    void SetClean();
    // The score as it stands was never saved (a restored recovery copy): no step leads back
    // to a saved state until the next SetClean.
    void MarkUnsaved() { m_clean = -1; }
    // Whether the score stands where it was last saved or opened.
    bool IsClean() const { return m_clean == m_index; }

    // Whether a step can be taken back or done again now: not during a drag, a keyboard
    // note or the play mode.
    bool CanUndo() const { return m_index > 0 && !Busy() && m_state.Mode != EditMode::Play; }
    bool CanRedo() const { return m_index < Count() && !Busy() && m_state.Mode != EditMode::Play; }
    QString UndoName() const;
    QString RedoName() const;
    // Restores the score before (Undo) or after (Redo) the step. The selection and the
    // chord-member window's notes are cleared, as are the drag and keyboard-entry state.
    // Returns false, changing nothing, when the step cannot be taken.
    bool Undo();
    bool Redo();

    int Count() const { return static_cast<int>(m_steps.size()); }
    int Index() const { return m_index; }

private:
    struct Step {
        QString name;
        QString mergeKey;
        ScoreSnapshot before;
        ScoreSnapshot after;
    };

    bool Busy() const { return m_state.DragInProgress || m_state.KeyboardNote != 0; }
    void Restore(const ScoreSnapshot& snapshot);

    document::Score& m_score;
    EditorState& m_state;
    std::vector<Step> m_steps;
    int m_index = 0;  // steps done
    int m_clean = 0;  // steps done at the saved state; -1 when it can no longer be reached
    ScoreSnapshot m_last;
    bool m_mergeOpen = false;  // the last checkpoint added or merged a step with a merge key
    QString m_lastKey;
};

}  // namespace quillane::editor
