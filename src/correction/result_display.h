// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/message_table.h"
#include "correction/chord_tables.h"
#include "correction/verdict.h"
#include "document/score.h"

namespace quillane::correction {

// Geometry of the result panel picCorrect, in twips.
inline constexpr int kHeadlineTop = 600;
inline constexpr int kHeadlineHeight = 540;
inline constexpr int kExplanationTop = 1200;
inline constexpr int kExplanationHeight = 1620;
inline constexpr int kListTop = 2880;
inline constexpr int kListHeight = 1140;
inline constexpr int kWhereHeight = 300;

// Headline colours: black for a fault, blue for the congratulation.
inline constexpr int32_t kHeadlineFault = 0x000000;
inline constexpr int32_t kHeadlineSuccess = 0xFF0000;

// What the correction window shows for a verdict (ShowResults): the headline, the
// explanation (shown only when not empty), the warning lines, the height of the result panel,
// the headline's colour and whether to beep or to start the congratulation.
struct ResultDisplay {
    QString headline;
    QString explanation;
    QStringList list;
    bool explanationVisible = false;
    bool listVisible = false;
    // lblCorMSG1.Top + its height + 100 + lblCorMSG2's height, + the list's height + 100
    // when the list has lines, + the where line's height when there is one.
    int panelHeight = 0;
    int32_t headlineColour = kHeadlineFault;
    bool beep = false;
    bool congratulation = false;  // start it (only with the MIDI output open)
    // Where the shown fault is, e.g. "第3小節 第2拍：ソプラノとバス"; empty for the
    // congratulation.
    QString where;
    // The time slot of that place, to bring into view; 0 for none.
    int firstSlot = 0;
};

// Builds the display of a verdict. Without the MIDI output the congratulation's explanation
// is left empty.
ResultDisplay ShowResultsDisplay(const Verdict& verdict, const core::MessageTable& messages,
                                 bool midiIsOpen, const document::Score& score,
                                 const ChordTables& tables);

// The measure and beat of a time slot as the correction names places: "第3小節 第2拍".
QString PlaceOfSlot(int slot, int beatsPerMeasure);

// The place of a verdict's first fault in time, from the extracted chords: the measure and
// beat of the earliest chord holding a red note or a red chord box, followed, when the red
// notes of that chord are in one or two voices, by those voices from the top ("ソプラノとバス").
// Empty when no red element belongs to an extracted chord.
QString WhereText(const Verdict& verdict, const document::Score& score, const ChordTables& tables,
                  int* slot = nullptr);

// The where line broken into lines no wider than `width` as `advance` measures them. Lines
// break only after "：" and "、", never inside a word; a part wider than the width stands on a
// line of its own. Joined, the lines give the text back.
QStringList WhereLines(const QString& where, int width,
                       const std::function<int(const QString&)>& advance);

// The voice names by voice number (1 bass .. 4 soprano).
QString VoiceName(int voice);
// The voices as reports written for other programs name them: "bass", "tenor", "alto",
// "soprano"; empty for any other number.
QString VoiceKey(int voice);

}  // namespace quillane::correction
