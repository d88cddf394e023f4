// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/unreadable_notes.h"

#include "core/pitch.h"
#include "document/coordinates.h"
#include "document/note_pitch.h"

namespace quillane::score {

namespace {

// A pitch with its octave: 84 in F major gives "C6".
QString NameWithOctave(int pitch, int keySignature) {
    return core::SpellPitch(pitch, keySignature) + QString::number(pitch / 12 - 1);
}

}  // namespace

std::vector<UnreadableNote> UnreadableNotesOf(const document::Score& score,
                                              const std::vector<std::pair<int, int>>& unspelled) {
    std::vector<UnreadableNote> out;
    const int beats = score.BeatsPerMeasure();
    for (const auto& [index, stored] : unspelled) {
        const document::Element* note = score.Notes.Find(index);
        if (!note) {
            continue;
        }
        UnreadableNote u;
        u.measure = document::MeasureOfX(note->CentreX(), beats);
        u.beat = document::BeatOfX(note->CentreX(), beats);
        u.storedPitch = stored;
        u.staffPitch = document::PitchOfNote(score, index);
        out.push_back(u);
    }
    return out;
}

QString DescribeUnreadableNote(const UnreadableNote& note, int keySignature) {
    return QStringLiteral(
               "小節 %1、拍 %2 の音は %3 (%4) と記録されていますが、"
               "譜表上の位置では %5 (%6) と読まれます。")
        .arg(note.measure)
        .arg(note.beat)
        .arg(NameWithOctave(note.storedPitch, keySignature))
        .arg(note.storedPitch)
        .arg(NameWithOctave(note.staffPitch, keySignature))
        .arg(note.staffPitch);
}

}  // namespace quillane::score
