// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/result_display.h"

#include <algorithm>
#include <optional>

namespace quillane::correction {

QString VoiceName(int voice) {
    switch (voice) {
        case 1:
            return QStringLiteral("バス");
        case 2:
            return QStringLiteral("テノール");
        case 3:
            return QStringLiteral("アルト");
        case 4:
            return QStringLiteral("ソプラノ");
        default:
            return QString();
    }
}

QString VoiceKey(int voice) {
    static const char* const kKeys[] = {"bass", "tenor", "alto", "soprano"};
    // Numbers outside 1..4 give an empty string instead of indexing past the table.
    return voice >= 1 && voice <= 4 ? QString::fromLatin1(kKeys[voice - 1]) : QString();
}

QString PlaceOfSlot(int slot, int beatsPerMeasure) {
    // Slots count from 1, and a non-positive beat count is treated as 1. With 3 beats per measure,
    // slot 7 gives measure (7-1)/3+1 = 3 and beat (7-1)%3+1 = 1.
    const int beats = std::max(1, beatsPerMeasure);
    return QStringLiteral("第%1小節 第%2拍")
        .arg((slot - 1) / beats + 1)
        .arg((slot - 1) % beats + 1);
}

QString WhereText(const Verdict& verdict, const document::Score& score, const ChordTables& tables,
                  int* slotOut) {
    if (slotOut) {
        *slotOut = 0;
    }
    // Element 0 marks an empty place in a chord row, so it never counts as red.
    const auto isRedNote = [&](int16_t e) {
        return e != 0 && std::find(verdict.redNotes.begin(), verdict.redNotes.end(), e) !=
                             verdict.redNotes.end();
    };
    const auto isRedBox = [&](int16_t e) {
        return e != 0 && std::find(verdict.redBoxes.begin(), verdict.redBoxes.end(), e) !=
                             verdict.redBoxes.end();
    };
    // The earliest chord (rows are in time order) with a red element.
    std::optional<int> row;
    // Column 0 of a chord row is its chord box, and columns 1..4 hold the notes from bass to
    // soprano. The scan stops at the first row with any red element, which is the earliest in
    // time.
    for (int k = 1; k <= tables.N() && !row; ++k) {
        const ChordRow& elements = tables.ChordElements[static_cast<size_t>(k)];
        if (isRedBox(elements[0])) {
            row = k;
        }
        for (int v = 1; v <= 4 && !row; ++v) {
            if (isRedNote(elements[static_cast<size_t>(v)])) {
                row = k;
            }
        }
    }
    if (!row) {
        return QString();
    }
    const int beats = std::max<int>(1, score.Exercise.BeatsPerMeasure);
    const int slot = tables.ChordSlots[static_cast<size_t>(*row)];
    if (slotOut) {
        *slotOut = slot;
    }
    QString text = PlaceOfSlot(slot, beats);
    const ChordRow& elements = tables.ChordElements[static_cast<size_t>(*row)];
    QStringList voices;
    // The voices are collected from soprano down so that the joined names read from the top.
    for (int v = 4; v >= 1; --v) {
        const int16_t e = elements[static_cast<size_t>(v)];
        if (isRedNote(e)) {
            voices << VoiceName(v);
        }
    }
    // With three or four red voices the line keeps only the measure and beat. Red soprano and bass
    // give "…：ソプラノとバス".
    if (!voices.isEmpty() && voices.size() <= 2) {
        text += QStringLiteral("：") + voices.join(QStringLiteral("と"));
    }
    return text;
}

QStringList WhereLines(const QString& where, int width,
                       const std::function<int(const QString&)>& advance) {
    // The parts that must stay whole: each ends after a "：" or a "、".
    QStringList parts;
    QString part;
    // Each separator stays at the end of its part, so joining the parts gives the text back
    // unchanged.
    for (const QChar c : where) {
        part += c;
        if (c == u'：' || c == u'、') {
            parts << part;
            part.clear();
        }
    }
    if (!part.isEmpty()) {
        parts << part;
    }
    QStringList lines;
    // The parts are packed greedily. A part joins the current line while advance of the combined
    // text fits within width; otherwise it starts a new line. For "A：B、C", where only "A：B、" fits,
    // the lines are "A：B、" and "C".
    for (const QString& p : parts) {
        if (!lines.isEmpty() && advance(lines.last() + p) <= width) {
            lines.last() += p;
        } else {
            lines << p;
        }
    }
    return lines;
}

ResultDisplay ShowResultsDisplay(const Verdict& verdict, const core::MessageTable& messages,
                                 bool midiIsOpen, const document::Score& score,
                                 const ChordTables& tables) {
    ResultDisplay d;
    d.headline = verdict.HeadlineText(messages);
    d.explanation = verdict.ExplanationText(messages);
    d.list = verdict.ListTexts(messages);
    d.explanationVisible = !d.explanation.isEmpty();
    d.listVisible = !d.list.isEmpty();
    // Space for the explanation is always reserved: 600+540+100+1620 = 2860. Lines in the list add
    // 1140+100 = 1240, and a where line adds 300.
    d.panelHeight = kHeadlineTop + kHeadlineHeight + 100 + kExplanationHeight;
    if (d.listVisible) {
        d.panelHeight += kListHeight + 100;
    }
    if (verdict.congratulation) {
        d.headlineColour = kHeadlineSuccess;
        d.congratulation = midiIsOpen;
        // Without the MIDI output the congratulation is not started and its explanation is
        // emptied.
        if (!midiIsOpen) {
            d.explanation.clear();
        }
    } else {
        d.headlineColour = kHeadlineFault;
        d.beep = true;
        // Only a fault verdict looks for a place. firstSlot stays 0 when no red element lies in an
        // extracted chord.
        d.where = WhereText(verdict, score, tables, &d.firstSlot);
        if (!d.where.isEmpty()) {
            d.panelHeight += kWhereHeight;
        }
    }
    return d;
}

}  // namespace quillane::correction
