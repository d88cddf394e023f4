// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

#include "core/command_state.h"
#include "core/prompter.h"
#include "document/score.h"

namespace quillane::editor {

// What the exercise dialog holds while it is open, one member per control.
struct ExerciseForm {
    QString classificationCode;   // txtStrID
    QString exerciseName;         // txtExName
    QString exerciseText;         // txtExText
    QString advice;               // txtExAdvise
    bool sopranoGiven = false;    // chkBass "ソプラノ課題"
    bool practice = false;        // chkEx "練習課題"
    QString halfCadenceEntry;     // txtIntEx(0)
    QString halfCadences;         // txtHarfEnd
    QString essentialChordCount;  // txtIntEx(1)
    QString homePageAddress;      // txtPageAddress
    QString mailAddress;          // txtMailAddress

    static ExerciseForm FromExercise(const document::ExerciseRecord& exercise);

    // "Add": when the entry holds a whole number above 0 written with at most three
    // characters, appends it to the half cadences as four digits ("12" -> "0012") and clears
    // the entry. Returns false and changes nothing otherwise.
    bool AddHalfCadence();
};

// The warning shown when a number box is left holding something other than a number.
inline QString InvalidNumberMessage() {
    return QStringLiteral("数値が不正です。");
}

// Whether a number box may be left with this text: empty, or a number.
bool IsAcceptableNumberBox(const QString& text);

// OK of the exercise dialog. Refuses (false, with a warning) a form without classification
// code or exercise name, or whose essential chord count is not a whole number from 0 to
// 32767; asks whether to discard a half cadence typed but not added (Cancel stays, OK clears
// the entry and goes on). On acceptance copies the form into the exercise record and
// returns true.
bool ConfirmExerciseForm(ExerciseForm& form, document::ExerciseRecord& exercise,
                         core::IPrompter& prompter);

// Turns the score on screen into an exercise: every note whose Tag does not begin with "C"
// becomes a given note ("L" + the rest of its Tag) and marks the first not yet marked chord
// box whose centre lies less than 1 px from its own; marked boxes with a chord symbol become
// given too, and every unmarked box is removed, so that time slots without notes keep none.
void MakeExercise(document::Score& score);

// Create exercise: shows the exercise dialog through showDialog (which returns whether it was
// accepted); on acceptance makes the exercise, saves it through fileSave(-1) and enables
// mnuFileSave and mnuFileSaveAs. Returns whether the dialog was accepted.
bool CreateExercise(document::Score& score, core::CommandStateTable& commands,
                    const std::function<bool()>& showDialog,
                    const std::function<bool(int)>& fileSave);

// Modify exercise, run after the open command: every note and every chord box with a chord
// symbol on the main canvas becomes the user's again ("U" + the rest of its Tag), the
// exercise name is cleared so that saving asks for the exercise dialog, and
// mnuFileExercises is enabled.
void ReopenExerciseForEditing(document::Score& score, core::CommandStateTable& commands);

// The file details text shown in the hint panel.
QString FileDetailsText(const document::ExerciseRecord& exercise);

}  // namespace quillane::editor
