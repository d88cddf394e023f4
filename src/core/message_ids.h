// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numbers of the messages in "Message1.mgt" that the code names itself. The correction's
// findings carry their numbers in the rule tables; these are the others.

namespace quillane::core::msg {

constexpr int kPlayNothingToPlay = 40;         // the score has no note to play
constexpr int kPlayShorterThanBeat = 41;       // after the beat unit: a note under a beat
constexpr int kPlayNotWholeBeats = 42;         // after the beat unit: a note not whole beats long
constexpr int kMidiOutputNotOpened = 43;       // the MIDI output device could not be opened
constexpr int kScoreWithoutSound = 44;         // scores can be written and corrected, not heard
constexpr int kChordFileMissing = 45;          // the chord definition file is missing
constexpr int kHintMissing = 50;               // no hint was found
constexpr int kPlayMeasurePrefix = 51;         // "...小節目の第" of an unplayable beat
constexpr int kPlayTooManyNotes = 52;          // "...拍に5つ以上の音符..." (the beat's end)
constexpr int kPlayNoteOverBarline = 53;       // a note crosses a bar line: cannot play
constexpr int kSaveFailed = 54;                // the file could not be saved
constexpr int kSaveCheckFolder = 55;           // check that the folder exists and is writable
constexpr int kSaveReadOnlyOrBusy = 56;        // read-only or busy files cannot be written
constexpr int kFileNotFound = 57;              // " ファイルが見つかりません。 " after a path
constexpr int kNotAHarmonyFile = 58;           // not a harmony file, or a damaged one
constexpr int kOldFormatQuestion = 59;         // convert a file of the old format?
constexpr int kOldFormatTitle = 60;            // the conversion window's title
constexpr int kOldFormatDeclined = 61;         // not converted, so not opened
constexpr int kExerciseHintMissing = 62;       // no hint for this exercise
constexpr int kGetNewHintFile = 63;            // get the newest hint file
constexpr int kNoExerciseOpen = 85;            // open an exercise first
constexpr int kSaveExerciseTitle = 104;       // the save dialog's title for a new exercise
constexpr int kSaveAnswerTitle = 105;          // the save dialog's title for an answer
constexpr int kUnknownNoteGlyph = 108;         // a note picture the program does not know
constexpr int kKeyNameLanguageQuestion = 113;  // the options window: choose the key names' language
constexpr int kKeyNameLanguageExample = 114;   // the options window: an example of each language
constexpr int kChordFileTooOld = 116;          // the exercise needs a newer chord definition file

}  // namespace quillane::core::msg
