// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/command_state.h"
#include "core/prompter.h"
#include "document/score.h"
#include "editor/editor_state.h"

namespace quillane::editor {

// The largest number of time slots (measures x beats per measure) a new score may have.
inline constexpr int kMaxTimeSlots = 320;

// Key lists of the new-score dialog, in list order: major "C#" .. "Gb", minor "D#m" .. "Abm".
QStringList MajorKeyList();
QStringList MinorKeyList();
// Key signature value of list position p: 7 - p in major, 6 - p in minor. Positions outside
// the list are clamped to it.
int KeySignatureOfKeyPosition(int position, bool minor);
// List position of "C" (major) or "Cm" (minor), the keys a mode change selects.
int DefaultKeyPosition(bool minor);

// One entry of the chord range list and the valid chord count it sets.
struct ChordRange {
    QString caption;
    int validChordCount;
};
// The chord ranges a mode offers, in list order; minor has no "準固有和音".
std::vector<ChordRange> ChordRanges(bool minor);

// Beat units offered for the metre, in list order ("8", "4", "2", "1").
QStringList BeatUnitList();

// Reads the text of a number box: a decimal number, blanks around it allowed. Returns false
// (and leaves value alone) for anything else, including an empty text.
bool ReadNumberText(const QString& text, double* value);

// What the new-score dialog holds while it is open.
struct NewScoreForm {
    QString measures = QStringLiteral("2");         // txtInt(0)
    QString beatsPerMeasure = QStringLiteral("2");  // txtInt(1)
    int beatUnit = 2;                               // the number chosen in cmbTimeM
    bool minor = false;
    int keyPosition = DefaultKeyPosition(false);
    int chordRangePosition = 0;
    QString validChordCount = QStringLiteral("5");  // txtInt(2), set by the chord range

    // Fills the form from the score's frame: design values when it has no measures.
    static NewScoreForm FromExercise(const document::ExerciseRecord& exercise);
    // Switches the mode: that mode's key list with "C" or "Cm", and "基本形" as the range.
    void ChooseMode(bool minorMode);
    // Chooses a chord range by list position and copies its count into validChordCount.
    void ChooseChordRange(int position);
};

// Why the dialog's OK was refused; the text to show is MessageOf.
enum class NewScoreRefusal { None, NotANumber, TooManySlots, TooManyChords };
QString MessageOf(NewScoreRefusal refusal);

// Checks the form for OK. catalogueCount is the number of chord definitions loaded.
// TooManySlots when measures x beats exceeds 320 (computed without overflow, for any size of
// entry); NotANumber when a box does not hold a number, the measure count or the beats per
// measure are below 1 (a score without measures or a metre without beats has no time slots);
// TooManyChords when the catalogue holds fewer definitions than the valid chord count.
NewScoreRefusal CheckNewScoreForm(const NewScoreForm& form, int catalogueCount);

// Copies an accepted form into the exercise record: MeasureCount, BeatsPerMeasure, BeatUnit,
// ValidChordCount, Minor and KeySignature. The form must have passed CheckNewScoreForm.
void ApplyNewScoreForm(const NewScoreForm& form, document::ExerciseRecord& exercise);

// Builds the empty score of the frame in score.Exercise: removes every element but the
// staves' furniture ("fix" symbols), rebuilds the
// key tables, creates one chord box per time slot on the main canvas ("Click", no Tag, Top
// 225, Left 50c + 60), resets the exercise name, save count and header, and sets the file
// commands (mnuFileSave and mnuFileSaveAs disabled, mnuFileExercises enabled). The staves
// themselves are drawn by the caller.
void BuildEmptyScore(document::Score& score, core::CommandStateTable& commands);

// What the new-score command asks of the windows, the file commands and the shell.
class INewScoreHost {
public:
    virtual ~INewScoreHost() = default;
    // The save question; false cancels the command.
    virtual bool SaveCheck() = 0;
    // True when the author has logged in during this run, after showing the login window
    // if not yet.
    virtual bool EnsureAuthorLogin() = 0;
    // Shows the new-score dialog; on OK it has applied the form to `exercise` and returns
    // true.
    virtual bool ShowNewScoreDialog(document::ExerciseRecord& exercise) = 0;
    // Lays out the staves for the score's metre and key, removing the previous elements.
    virtual bool DrawStaves() = 0;
    virtual void SetFrameCaption(const QString& caption) = 0;
    virtual void BarAction(const QString& key) = 0;
    virtual void EnterInputMode() = 0;
    virtual void ClearChordNames() = 0;
    virtual void CloseChordMemberWindow() = 0;
    virtual void FocusMainCanvas() = 0;
    virtual void SetStatusPanel(const QString& panel, const QString& text) = 0;
};

// The new-score command (mnuFileNew): save question, author login once per run, the dialog,
// then the empty score with its chord boxes, menus, note choice and status bar, and the
// input mode. A cancelled dialog keeps the old score but still enters the input mode; a
// refused save question or login stops at once. Unexpected errors show their description.
// Returns true when a new score was built.
bool RunNewScoreCommand(document::Score& score, EditorState& editor,
                        core::CommandStateTable& commands, INewScoreHost& host,
                        core::IPrompter& prompter);

}  // namespace quillane::editor
