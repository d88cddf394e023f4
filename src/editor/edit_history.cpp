// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/edit_history.h"

#include <algorithm>
#include <cmath>

namespace quillane::editor {

using document::Element;
using document::ElementList;

namespace {

// Chord-member notes are stripped from every snapshot, so placing or clearing them never counts as
// an edit and a restore never brings them back.
ElementList WithoutChordMembers(const ElementList& list) {
    ElementList copy = list;
    for (int i : copy.Indices()) {
        if (copy.Find(i)->Canvas() == document::kChordMemberCanvas) {
            copy.Remove(i);
        }
    }
    return copy;
}

// Every field but the colours.
bool SameElement(const Element& a, const Element& b) {
    // ForeColor and BackColor are left out, so a selection highlight alone never makes an undo
    // step; Restore resets those colours instead.
    return a.AbsNoteNum == b.AbsNoteNum && a.AbsTime == b.AbsTime && a.Alignment == b.Alignment &&
           a.Appearance == b.Appearance && a.BackStyle == b.BackStyle &&
           a.BorderStyle == b.BorderStyle && a.Caption == b.Caption &&
           a.ExtInteger1 == b.ExtInteger1 && a.ExtInteger2 == b.ExtInteger2 &&
           a.ExtString1 == b.ExtString1 && a.ExtString2 == b.ExtString2 &&
           a.FontName == b.FontName && a.FontSize == b.FontSize && a.Height == b.Height &&
           a.iCaption == b.iCaption && a.Index == b.Index && a.LabelType == b.LabelType &&
           a.Left == b.Left && a.LinkItem == b.LinkItem && a.StdNoteNum == b.StdNoteNum &&
           a.Tag == b.Tag && a.Top == b.Top && a.Visible == b.Visible && a.Width == b.Width;
}

bool SameList(const ElementList& a, const ElementList& b) {
    // Two lists differ as soon as their index sets or templates differ; only then are the elements
    // compared index by index.
    if (a.Indices() != b.Indices() || !SameElement(a.Template(), b.Template())) {
        return false;
    }
    for (int i : a.Indices()) {
        if (!SameElement(*a.Find(i), *b.Find(i))) {
            return false;
        }
    }
    return true;
}

bool SameExercise(document::ExerciseRecord a, const document::ExerciseRecord& b) {
    // a is a copy, so overwriting its SaveCount keeps the save counter from ever counting as a
    // change.
    a.SaveCount = b.SaveCount;
    return a.MeasureCount == b.MeasureCount && a.ValidChordCount == b.ValidChordCount &&
           a.Advice == b.Advice && a.ExerciseName == b.ExerciseName &&
           a.ExerciseText == b.ExerciseText && a.HalfCadenceCount == b.HalfCadenceCount &&
           a.EssentialChordCount == b.EssentialChordCount && a.BassExercise == b.BassExercise &&
           a.PracticeExercise == b.PracticeExercise && a.Minor == b.Minor &&
           a.KeySignature == b.KeySignature && a.MailAddress == b.MailAddress &&
           a.HomePageAddress == b.HomePageAddress && a.Unused15 == b.Unused15 &&
           a.HalfCadences == b.HalfCadences && a.Unused17 == b.Unused17 &&
           a.ClassificationCode == b.ClassificationCode && a.BeatsPerMeasure == b.BeatsPerMeasure &&
           a.BeatUnit == b.BeatUnit;
}

// How the elements of one list changed: added, removed and changed indices.
struct ListChange {
    int added = 0;
    int removed = 0;
    std::vector<int> changed;
};

// An index found only in after counts as added, and one only in before counts as removed. An index
// in both whose fields differ is listed as changed.
ListChange Compare(const ElementList& before, const ElementList& after) {
    ListChange c;
    for (int i : after.Indices()) {
        const Element* old = before.Find(i);
        if (!old) {
            ++c.added;
        } else if (!SameElement(*old, *after.Find(i))) {
            c.changed.push_back(i);
        }
    }
    for (int i : before.Indices()) {
        if (!after.Exists(i)) {
            ++c.removed;
        }
    }
    return c;
}

bool IsDot(const Element& e) {
    return e.Caption == QStringLiteral(".");
}

}  // namespace

ScoreSnapshot TakeSnapshot(const document::Score& score) {
    return {WithoutChordMembers(score.Notes), WithoutChordMembers(score.Symbols),
            WithoutChordMembers(score.Chords), score.Exercise};
}

bool SameScore(const ScoreSnapshot& a, const ScoreSnapshot& b) {
    return SameExercise(a.Exercise, b.Exercise) && SameList(a.Notes, b.Notes) &&
           SameList(a.Symbols, b.Symbols) && SameList(a.Chords, b.Chords);
}

QString NameOfChange(const ScoreSnapshot& before, const ScoreSnapshot& after) {
    // Names are tried in priority order. First come exercise properties. Then notes added only
    // (entry), removed only (deletion) or both (replacement). Then changes inside notes, symbols
    // and chord boxes, and finally the generic "編集".
    if (!SameExercise(before.Exercise, after.Exercise)) {
        return QStringLiteral("課題のプロパティ");
    }
    const ListChange notes = Compare(before.Notes, after.Notes);
    if (notes.added > 0 && notes.removed == 0) {
        return QStringLiteral("音符の入力");
    }
    if (notes.removed > 0 && notes.added == 0) {
        return QStringLiteral("音符の削除");
    }
    if (notes.added > 0) {
        return QStringLiteral("音符の入れ替え");
    }
    bool moved = false;
    bool turned = false;
    bool valued = false;
    // Among changed notes, a move outranks a Tag change (named as a dot), which outranks a Caption
    // change (named as a stem flip). A sideways shift of 30 or less alone is not a move.
    for (int i : notes.changed) {
        const Element& a = *before.Notes.Find(i);
        const Element& b = *after.Notes.Find(i);
        // A note of a second or unison shifted beside its partner moves as well; the stems
        // turned by that layout do not make the move a reversal.
        moved = moved || a.Top != b.Top || std::abs(a.Left - b.Left) > 30;
        turned = turned || a.Caption != b.Caption;
        valued = valued || a.Tag != b.Tag;
    }
    if (moved) {
        return QStringLiteral("音符の移動");
    }
    if (valued) {
        return QStringLiteral("付点");
    }
    if (turned) {
        return QStringLiteral("符尾の向きの反転");
    }
    const ListChange symbols = Compare(before.Symbols, after.Symbols);
    // This branch covers symbols that were added, removed or changed, or notes that changed only
    // in other fields. It reads as a dot change only when nothing but "." symbols came or went and
    // no symbol or note changed in place. Anything else is named as an accidental change.
    if (symbols.added + symbols.removed > 0 || !symbols.changed.empty() || !notes.changed.empty()) {
        bool dotsOnly = symbols.changed.empty();
        for (int i : before.Symbols.Indices()) {
            if (!after.Symbols.Exists(i) && !IsDot(*before.Symbols.Find(i))) {
                dotsOnly = false;
            }
        }
        for (int i : after.Symbols.Indices()) {
            if (!before.Symbols.Exists(i) && !IsDot(*after.Symbols.Find(i))) {
                dotsOnly = false;
            }
        }
        return dotsOnly && notes.changed.empty() ? QStringLiteral("付点")
                                                 : QStringLiteral("臨時記号の変更");
    }
    const ListChange chords = Compare(before.Chords, after.Chords);
    // A changed box whose Tag is longer than one character is named as setting a chord symbol;
    // otherwise the change is named as a deletion. Boxes only added or removed fall through to the
    // generic name.
    if (!chords.changed.empty()) {
        for (int i : chords.changed) {
            const Element& b = *after.Chords.Find(i);
            if (b.Tag.size() > 1) {
                return QStringLiteral("和音記号の設定");
            }
        }
        return QStringLiteral("和音記号の削除");
    }
    return QStringLiteral("編集");
}

// The first snapshot is the baseline that the first checkpoint compares against.
EditHistory::EditHistory(document::Score& score, EditorState& state)
    : m_score(score), m_state(state), m_last(TakeSnapshot(score)) {}

void EditHistory::Reset() {
    m_steps.clear();
    m_index = 0;
    // Clean index 0 marks the fresh baseline as the saved state.
    m_clean = 0;
    m_mergeOpen = false;
    m_lastKey.clear();
    m_last = TakeSnapshot(m_score);
}

// Records the change since the last snapshot as a new undo step. It folds the change into the top
// step instead when the same non-empty merge key continues an open run. A run joins only at the
// top of a non-empty history, and never into the step that ends at the clean point, so a save
// always separates runs. Returns whether a step was added or changed; while Busy() nothing is
// recorded.
bool EditHistory::Checkpoint(const QString& mergeKey) {
    if (Busy()) {
        return false;
    }
    ScoreSnapshot now = TakeSnapshot(m_score);
    const bool sameRun = m_mergeOpen && !mergeKey.isEmpty() && mergeKey == m_lastKey;
    const bool joins = sameRun && m_index == Count() && m_index > 0 && m_clean != m_index;
    m_lastKey = mergeKey;
    // An unchanged score still refreshes the baseline, and the run stays open only when the key
    // repeated.
    if (SameScore(now, m_last)) {
        m_last = std::move(now);
        m_mergeOpen = sameRun;
        return false;
    }
    if (joins) {
        Step& top = m_steps.back();
        top.after = now;
        m_last = std::move(now);
        // For example, a keyed run that puts the score back as it was leaves before equal to
        // after. The step is then removed and m_index drops by one. If the clean point equals that
        // lower index, the score reads as clean again.
        if (SameScore(top.before, top.after)) {
            // The run came back to where it started: nothing is left to undo.
            m_steps.pop_back();
            --m_index;
            m_mergeOpen = false;
        }
        return true;
    }
    // A new step drops any redo steps; a clean point among them can no longer be reached, so it
    // becomes -1.
    m_steps.resize(static_cast<size_t>(m_index));
    if (m_clean > m_index) {
        m_clean = -1;
    }
    m_steps.push_back({NameOfChange(m_last, now), mergeKey, std::move(m_last), now});
    m_last = std::move(now);
    ++m_index;
    // Over the limit, the oldest step is dropped and every index shifts down by one. A clean point
    // at 0 (the state before that step) becomes unreachable, -1.
    if (Count() > kStepLimit) {
        m_steps.erase(m_steps.begin());
        --m_index;
        m_clean = m_clean > 0 ? m_clean - 1 : -1;
    }
    m_mergeOpen = !mergeKey.isEmpty();
    return true;
}

void EditHistory::SetClean() {
    // Pending changes are recorded first so the clean point falls after them. Closing the run then
    // makes the next edit a step of its own.
    Checkpoint();
    m_clean = m_index;
    m_mergeOpen = false;
}

QString EditHistory::UndoName() const {
    return m_index > 0 ? m_steps[static_cast<size_t>(m_index - 1)].name : QString();
}

QString EditHistory::RedoName() const {
    return m_index < Count() ? m_steps[static_cast<size_t>(m_index)].name : QString();
}

bool EditHistory::Undo() {
    if (!CanUndo()) {
        return false;
    }
    // Whatever changed since the last checkpoint is an action of its own, taken back first.
    Checkpoint();
    // If the checkpoint just recorded a step, m_index points past it, so this undo takes back that
    // newest step.
    --m_index;
    Restore(m_steps[static_cast<size_t>(m_index)].before);
    return true;
}

bool EditHistory::Redo() {
    if (!CanRedo()) {
        return false;
    }
    Checkpoint();
    if (m_index >= Count()) {
        return false;  // the checkpoint recorded a new action, which drops the redo steps
    }
    Restore(m_steps[static_cast<size_t>(m_index)].after);
    ++m_index;
    return true;
}

// Replacing the lists wholesale also removes every chord-member note, since snapshots hold none.
void EditHistory::Restore(const ScoreSnapshot& snapshot) {
    m_score.Notes = snapshot.Notes;
    m_score.Symbols = snapshot.Symbols;
    m_score.Chords = snapshot.Chords;
    const int16_t saveCount = m_score.Exercise.SaveCount;
    m_score.Exercise = snapshot.Exercise;
    // The current save counter is kept, so undo and redo never roll back the count of saves.
    m_score.Exercise.SaveCount = saveCount;
    // The restored score shows no selection.
    for (int i : m_score.Notes.Indices()) {
        m_score.Notes.Find(i)->ForeColor = document::kColourBlack;
    }
    // Chord boxes take back the template's background, which clears the selected-box colour.
    const int32_t boxColour = m_score.Chords.Template().BackColor;
    for (int i : m_score.Chords.Indices()) {
        m_score.Chords.Find(i)->BackColor = boxColour;
    }
    ResetTransientState(m_state);
    // The restored state becomes the baseline, so the next checkpoint does not record the restore
    // itself. Any open merge run is also closed.
    m_last = TakeSnapshot(m_score);
    m_mergeOpen = false;
    m_lastKey.clear();
}

}  // namespace quillane::editor
