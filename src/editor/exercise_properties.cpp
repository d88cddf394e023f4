// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/exercise_properties.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/new_score.h"

namespace quillane::editor {

using core::IPrompter;

// Maps the record's flags onto checkbox states: BassExercise 0 means a soprano is given and
// PracticeExercise -1 means practice, so any other stored value shows as unchecked. The essential
// chord count always becomes decimal text, so a record holding 0 shows "0", not an empty box.
ExerciseForm ExerciseForm::FromExercise(const document::ExerciseRecord& exercise) {
    ExerciseForm form;
    form.classificationCode = exercise.ClassificationCode;
    form.exerciseName = exercise.ExerciseName;
    form.exerciseText = exercise.ExerciseText;
    form.advice = exercise.Advice;
    form.sopranoGiven = exercise.BassExercise == 0;
    form.practice = exercise.PracticeExercise == -1;
    form.halfCadences = exercise.HalfCadences;
    form.essentialChordCount = QString::number(exercise.EssentialChordCount);
    form.homePageAddress = exercise.HomePageAddress;
    form.mailAddress = exercise.MailAddress;
    return form;
}

bool ExerciseForm::AddHalfCadence() {
    double v = 0;
    // The length test comes first, so "1000" is refused before it is read. "12" reads as 12 and
    // passes. "2.5" fails the whole-number test, and "0" or "-3" fail v <= 0.
    if (halfCadenceEntry.size() > 3 || !ReadNumberText(halfCadenceEntry, &v) || v <= 0 ||
        v != std::floor(v)) {
        return false;
    }
    // The value is zero-padded to width 4 in base 10, so 7 becomes "0007" and 345 becomes "0345".
    // Each added value lengthens halfCadences by four characters, with no separator.
    halfCadences += QStringLiteral("%1").arg(static_cast<int>(v), 4, 10, QLatin1Char('0'));
    halfCadenceEntry.clear();
    return true;
}

// Only the text's readability as a number is checked, not its range. An empty box is always
// accepted.
bool IsAcceptableNumberBox(const QString& text) {
    double v = 0;
    return text.isEmpty() || ReadNumberText(text, &v);
}

bool ConfirmExerciseForm(ExerciseForm& form, document::ExerciseRecord& exercise,
                         IPrompter& prompter) {
    // The required fields are checked before anything else, so a refused form leaves the record
    // untouched.
    if (form.classificationCode.isEmpty() || form.exerciseName.isEmpty()) {
        prompter.Show(QStringLiteral("分類コード、課題名は必須入力です。"),
                      IPrompter::Icon::Warning);
        return false;
    }
    // The record keeps the count in 16 bits: anything that does not fit is refused here
    // rather than wrapped into a different number.
    double essential = 0;
    // An empty box skips this check, and essential then stays 0 and is never written (see below).
    // "40000" is above 32767, "3.5" is not whole and "-1" is below 0, so each of them shows the
    // invalid-number warning.
    if (!form.essentialChordCount.isEmpty() &&
        (!ReadNumberText(form.essentialChordCount, &essential) || essential < 0 ||
         essential > 32767 || essential != std::floor(essential))) {
        prompter.Show(InvalidNumberMessage(), IPrompter::Icon::Warning);
        return false;
    }
    // The discard question is asked only when no value has been added yet. Once halfCadences holds
    // anything, text left in the entry is not asked about.
    if (form.halfCadences.isEmpty() && !form.halfCadenceEntry.isEmpty()) {
        const auto answer = prompter.Show(
            QStringLiteral("半終止の値がフィールドに追加されていません。値を破棄しますか？"),
            IPrompter::Icon::Question, IPrompter::Buttons::OkCancel);
        if (answer != IPrompter::Answer::Ok) {
            return false;
        }
        // Clearing the entry on OK means that confirming the same form again does not ask a second
        // time.
        form.halfCadenceEntry.clear();
    }
    exercise.ClassificationCode = form.classificationCode;
    exercise.ExerciseName = form.exerciseName;
    exercise.ExerciseText = form.exerciseText;
    exercise.Advice = form.advice;
    // This is the inverse of FromExercise, so the two flags are only ever written as 0 or -1.
    exercise.BassExercise = form.sopranoGiven ? 0 : -1;
    exercise.PracticeExercise = form.practice ? -1 : 0;
    exercise.HalfCadences = form.halfCadences;
    // With an empty box, the record keeps whatever count it already held.
    if (!form.essentialChordCount.isEmpty()) {
        exercise.EssentialChordCount = static_cast<int16_t>(essential);
    }
    exercise.HomePageAddress = form.homePageAddress;
    exercise.MailAddress = form.mailAddress;
    return true;
}

namespace {
// The first character is replaced and the rest is kept, so 'L' applied to "Uabc" gives "Labc". An
// empty tag becomes the marker alone.
QString WithMarker(QChar marker, const QString& tag) {
    return QString(marker) + tag.mid(1);
}
}  // namespace

void MakeExercise(document::Score& score) {
    std::vector<int> used;
    auto isUsed = [&](int i) { return std::find(used.begin(), used.end(), i) != used.end(); };
    // Each note claims at most one box: the first in index order that lies within 1 px
    // horizontally and is not yet claimed. Two notes at the same x therefore claim two different
    // boxes when two exist.
    for (const int n : score.Notes.Indices()) {
        document::Element& note = *score.Notes.Find(n);
        // Notes whose tag starts with "C" are skipped entirely. They keep their tag and claim no
        // box.
        if (note.Tag.startsWith(QLatin1Char('C'))) {
            continue;
        }
        note.Tag = WithMarker(QLatin1Char('L'), note.Tag);
        for (const int b : score.Chords.Indices()) {
            const document::Element& box = *score.Chords.Find(b);
            if (std::abs(box.CentreX() - note.CentreX()) < 1.0F && !isUsed(b)) {
                used.push_back(b);
                break;
            }
        }
    }
    // Unclaimed boxes are removed. A claimed box gets the 'L' marker only when its tag has at
    // least two characters, so an empty or one-character tag stays as it is.
    for (const int b : score.Chords.Indices()) {
        if (!isUsed(b)) {
            score.Chords.Remove(b);
            continue;
        }
        document::Element& box = *score.Chords.Find(b);
        if (box.Tag.size() >= 2) {
            box.Tag = WithMarker(QLatin1Char('L'), box.Tag);
        }
    }
}

bool CreateExercise(document::Score& score, core::CommandStateTable& commands,
                    const std::function<bool()>& showDialog,
                    const std::function<bool(int)>& fileSave) {
    // When the dialog is declined, nothing in the score or the commands changes.
    if (!showDialog()) {
        return false;
    }
    MakeExercise(score);
    fileSave(-1);
    commands.SetEnabled(QStringLiteral("mnuFileSave"), true);
    commands.SetEnabled(QStringLiteral("mnuFileSaveAs"), true);
    return true;
}

void ReopenExerciseForEditing(document::Score& score, core::CommandStateTable& commands) {
    // Only main-canvas elements are re-marked. Notes get 'U' whatever their tag, including those
    // starting with "C". Boxes with an empty tag are skipped, so they do not become a lone "U".
    for (const int n : score.Notes.Indices()) {
        document::Element& note = *score.Notes.Find(n);
        if (note.Canvas() == document::kMainCanvas) {
            note.Tag = WithMarker(QLatin1Char('U'), note.Tag);
        }
    }
    for (const int b : score.Chords.Indices()) {
        document::Element& box = *score.Chords.Find(b);
        if (box.Canvas() == document::kMainCanvas && !box.Tag.isEmpty()) {
            box.Tag = WithMarker(QLatin1Char('U'), box.Tag);
        }
    }
    score.Exercise.ExerciseName.clear();
    commands.SetEnabled(QStringLiteral("mnuFileExercises"), true);
}

QString FileDetailsText(const document::ExerciseRecord& e) {
    // Fields are joined with " :" separators and the hint follows on a second line. BassExercise
    // and PracticeExercise appear as raw numbers, so a record written by ConfirmExerciseForm shows
    // 0 or -1.
    return QStringLiteral("小節数 ") + QString::number(e.MeasureCount) +
           QStringLiteral(" :和音数 ") + QString::number(e.ValidChordCount) +
           QStringLiteral(" :半終止 ") + e.HalfCadences + QStringLiteral(" :バス課題 ") +
           QString::number(e.BassExercise) + QStringLiteral(" :練習課題 ") +
           QString::number(e.PracticeExercise) + QStringLiteral(" :マイナー ") +
           QString::number(e.Minor) + QLatin1Char('\n') + QStringLiteral(" :ヒント ") + e.Advice;
}

}  // namespace quillane::editor
