// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/new_score.h"

#include <algorithm>
#include <cmath>

#include <exception>

#include "core/pitch.h"

namespace quillane::editor {

// Index 0 is C# with seven sharps, and each next key has one sharp fewer or one flat more, down to
// Gb at 13. KeySignatureOfKeyPosition reads positions in this order.
QStringList MajorKeyList() {
    return {"C#", "F#", "B", "E", "A", "D", "G", "C", "F", "Bb", "Eb", "Ab", "Db", "Gb"};
}

// The minor list follows the same order, one less in signature: D#m at 0 has six sharps, Am at 6
// has none and Abm at 13 has seven flats.
QStringList MinorKeyList() {
    return {"D#m", "G#m", "C#m", "F#m", "Bm",  "Em",  "Am",
            "Dm",  "Gm",  "Cm",  "Fm",  "Bbm", "Ebm", "Abm"};
}

// Sharps count positive and flats negative. Major position 7 (C) gives 0 and 13 (Gb) gives -6,
// while minor position 0 (D#m) gives 6. Positions outside 0..13 are clamped first.
int KeySignatureOfKeyPosition(int position, bool minor) {
    const int p = std::clamp(position, 0, 13);
    return minor ? 6 - p : 7 - p;
}

// Position 7 is C in the major list and 9 is Cm in the minor list.
int DefaultKeyPosition(bool minor) {
    return minor ? 9 : 7;
}

// Each entry pairs a range name with the valid chord count it sets. The minor list drops the
// eighth entry, so from there on minor positions are one lower than major ones, with nine entries
// against ten.
std::vector<ChordRange> ChordRanges(bool minor) {
    std::vector<ChordRange> ranges = {
        {QStringLiteral("基本形"), 5},
        {QStringLiteral("第１転回形"), 9},
        {QStringLiteral("第２転回形"), 12},
        {QStringLiteral("V7"), 16},
        {QStringLiteral("V7根音省略形"), 18},
        {QStringLiteral("V9"), 22},
        {QStringLiteral("II7"), 26},
        {QStringLiteral("準固有和音"), 40},
        {QStringLiteral("ドッペルドミナント"), 56},
        {QStringLiteral("制限なし"), 89},
    };
    if (minor) {
        ranges.erase(ranges.begin() + 7);
    }
    return ranges;
}

QStringList BeatUnitList() {
    return {"8", "4", "2", "1"};
}

// On failure *value is left unchanged. Surrounding spaces are ignored, and an infinite or NaN
// result counts as a failure.
bool ReadNumberText(const QString& text, double* value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        return false;
    }
    *value = v;
    return true;
}

// Measure, beat and beat-unit values are copied only from an exercise with at least one measure. A
// beat unit other than 8, 4, 2 or 1 keeps the form's default. Mode, key and chord range always
// restart at the major defaults.
NewScoreForm NewScoreForm::FromExercise(const document::ExerciseRecord& exercise) {
    NewScoreForm form;
    if (exercise.MeasureCount > 0) {
        form.measures = QString::number(exercise.MeasureCount);
        form.beatsPerMeasure = QString::number(exercise.BeatsPerMeasure);
        if (BeatUnitList().contains(QString::number(exercise.BeatUnit))) {
            form.beatUnit = exercise.BeatUnit;
        }
    }
    form.ChooseMode(false);
    return form;
}

// Changing the mode resets the key to that mode's default and the chord range to its first entry,
// because the two modes have different range lists.
void NewScoreForm::ChooseMode(bool minorMode) {
    minor = minorMode;
    keyPosition = DefaultKeyPosition(minorMode);
    ChooseChordRange(0);
}

// An out-of-range position changes nothing. A valid one overwrites the typed chord count with the
// range's count.
void NewScoreForm::ChooseChordRange(int position) {
    const auto ranges = ChordRanges(minor);
    if (position < 0 || position >= static_cast<int>(ranges.size())) {
        return;
    }
    chordRangePosition = position;
    validChordCount = QString::number(ranges[static_cast<size_t>(position)].validChordCount);
}

QString MessageOf(NewScoreRefusal refusal) {
    switch (refusal) {
        case NewScoreRefusal::None:
            return QString();
        case NewScoreRefusal::NotANumber:
            return QStringLiteral("適切な数値を入力してください。");
        case NewScoreRefusal::TooManySlots:
            return QStringLiteral("小節数、または拍数が多すぎます。");
        case NewScoreRefusal::TooManyChords:
            return QStringLiteral("和音数が多すぎます。");
    }
    return QString();
}

namespace {
// Whole value of a number box as the record will hold it (halves to even), as a double so
// that no entry can overflow before the limits are checked.
bool WholeNumber(const QString& text, double* value) {
    // nearbyint rounds in the current rounding mode, which by default sends halves to even: 2.5
    // becomes 2 and 3.5 becomes 4.
    double v = 0;
    if (!ReadNumberText(text, &v)) {
        return false;
    }
    *value = std::nearbyint(v);
    return true;
}
}  // namespace

NewScoreRefusal CheckNewScoreForm(const NewScoreForm& form, int catalogueCount) {
    double measures = 0;
    double beats = 0;
    double chords = 0;
    if (!WholeNumber(form.measures, &measures) || !WholeNumber(form.beatsPerMeasure, &beats) ||
        !WholeNumber(form.validChordCount, &chords)) {
        return NewScoreRefusal::NotANumber;
    }
    // The product is tested before the single bounds, so a score that is too long reports
    // TooManySlots even when one factor alone is over the limit. Zero or negative counts fall
    // through to NotANumber: 0 measures of 4 beats passes the product test and is refused after
    // it.
    if (measures * beats > kMaxTimeSlots) {
        return NewScoreRefusal::TooManySlots;
    }
    // A score needs at least one measure: without one it has no clefs, no metre and no
    // chord boxes to write in.
    if (measures < 1 || beats < 1 || measures > kMaxTimeSlots || beats > kMaxTimeSlots) {
        return NewScoreRefusal::NotANumber;
    }
    // A chord count above catalogueCount is reported as TooManyChords before a count below 1 is
    // reported as NotANumber.
    if (catalogueCount < chords) {
        return NewScoreRefusal::TooManyChords;
    }
    if (chords < 1) {
        return NewScoreRefusal::NotANumber;
    }
    return NewScoreRefusal::None;
}

// The form is read without checks, so it is meant to have passed CheckNewScoreForm. Its rounded
// numbers are cast into 16-bit fields, and Minor is stored as -1 for minor and 0 for major.
void ApplyNewScoreForm(const NewScoreForm& form, document::ExerciseRecord& exercise) {
    double measures = 0;
    double beats = 0;
    double chords = 0;
    WholeNumber(form.measures, &measures);
    WholeNumber(form.beatsPerMeasure, &beats);
    WholeNumber(form.validChordCount, &chords);
    exercise.MeasureCount = static_cast<int16_t>(measures);
    exercise.BeatsPerMeasure = static_cast<int16_t>(beats);
    exercise.BeatUnit = static_cast<int16_t>(form.beatUnit);
    exercise.ValidChordCount = static_cast<int16_t>(chords);
    exercise.Minor = form.minor ? -1 : 0;
    exercise.KeySignature =
        static_cast<int16_t>(KeySignatureOfKeyPosition(form.keyPosition, form.minor));
}

void BuildEmptyScore(document::Score& score, core::CommandStateTable& commands) {
    // The staves' furniture ("fix" symbols) stays; every element of the previous score goes.
    score.Notes.Clear();
    score.Chords.Clear();
    // Only the symbols that are not fix are removed, while notes and chord boxes go entirely.
    for (const int i : score.Symbols.Indices()) {
        if (!score.Symbols.Find(i)->IsFix()) {
            score.Symbols.Remove(i);
        }
    }
    // The key data is rebuilt from the new signature before the boxes are laid out.
    score.Keys.Rebuild(score.Exercise.KeySignature);
    const int slotCount = std::max(0, score.Exercise.SlotCount());
    // One chord box is made per time slot, numbered from 1 and placed at its slot's left edge. The
    // loop stops early if a new index yields no element.
    for (int c = 1; c <= slotCount; ++c) {
        const int index = score.Chords.Add();
        document::Element* box = score.Chords.Find(index);
        if (box == nullptr) {
            break;
        }
        box->Visible = -1;
        box->Top = document::kNewChordBoxTop;
        box->Left = document::ChordBoxLeftOfSlot(c);
        box->Caption = QStringLiteral("Click");
        box->LinkItem = QStringLiteral("0");
        box->Tag.clear();
    }
    score.Exercise.ExerciseName.clear();
    // A save count of 0 makes the Save command ask for a file name. Save and Save As are disabled
    // for the empty score.
    score.Exercise.SaveCount = 0;
    score.Header.Signature = QStringLiteral("Velmarine");
    score.Header.FileVersion = 1;
    commands.SetEnabled(QStringLiteral("mnuFileSave"), false);
    commands.SetEnabled(QStringLiteral("mnuFileSaveAs"), false);
    commands.SetEnabled(QStringLiteral("mnuFileExercises"), true);
}

namespace {
// The toolbar image of a stem-up note glyph.
QString NoteImageOfGlyph(const QString& glyph) {
    // Glyphs other than w, h and e, the empty one included, get the quarter-note image.
    if (glyph == QLatin1String("w"))
        return QStringLiteral("NoteW");
    if (glyph == QLatin1String("h"))
        return QStringLiteral("NoteH");
    if (glyph == QLatin1String("e"))
        return QStringLiteral("NoteE");
    return QStringLiteral("NoteQ");
}
}  // namespace

bool RunNewScoreCommand(document::Score& score, EditorState& editor,
                        core::CommandStateTable& commands, INewScoreHost& host,
                        core::IPrompter& prompter) {
    bool built = false;
    try {
        // A refused save question or author login ends the command with false before anything
        // changes.
        if (!host.SaveCheck() || !host.EnsureAuthorLogin()) {
            return false;
        }
        commands.SetChecked(QStringLiteral("mnuSelectReverse"), false);
        editor.ReverseStem = false;
        host.BarAction(QStringLiteral("Reverse"));

        // The dialog edits a copy, so cancelling leaves score.Exercise as it was.
        document::ExerciseRecord exercise = score.Exercise;
        if (host.ShowNewScoreDialog(exercise)) {
            score.Exercise = exercise;
            host.SetFrameCaption(QStringLiteral("Quillane[新規]"));
            editor.ActiveCanvas = 0;
            host.DrawStaves();
            BuildEmptyScore(score, commands);

            // A beat unit with no glyph falls back to "q".
            QString glyph = core::GlyphOfNoteValue(score.Exercise.BeatUnit);
            if (glyph.isEmpty()) {
                glyph = QStringLiteral("q");
            }
            editor.CurrentGlyph = glyph;
            commands.SetImage(core::CommandStateTable::ToolButton(QStringLiteral("Note")),
                              NoteImageOfGlyph(glyph));

            commands.SetChecked(QStringLiteral("mnuSelectFreeNote"), true);
            editor.FreeNoteChoice = true;
            host.BarAction(QStringLiteral("Choice"));
            // A bass exercise starts with stems reversed.
            if (score.Exercise.BassExercise != 0) {
                commands.SetChecked(QStringLiteral("mnuSelectReverse"), true);
                editor.ReverseStem = true;
                host.BarAction(QStringLiteral("Reverse"));
            }
            commands.SetChecked(QStringLiteral("mnuSelectDot"), false);
            editor.Dot = false;
            host.BarAction(QStringLiteral("Dot"));
            host.SetStatusPanel(QStringLiteral("File"), QString());
            host.SetStatusPanel(QStringLiteral("Text"), QString());
            built = true;
        }
        // These steps run whether or not a score was built. The return value is built, which is
        // set last inside the if.
        host.EnterInputMode();
        host.ClearChordNames();
        host.CloseChordMemberWindow();
        host.FocusMainCanvas();
    } catch (const std::exception& e) {
        // An exception is shown through the prompter, and the command returns built as it stands
        // at that point.
        prompter.Show(QString::fromUtf8(e.what()));
    }
    return built;
}

}  // namespace quillane::editor
