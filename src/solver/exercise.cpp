// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/exercise.h"

#include "correction/extraction.h"

namespace quillane::solver {

// Fresh tables sized for N chords, with the chord slot of each position 1..N copied in.
correction::ChordTables GeneratorExercise::EmptyTables() const {
    correction::ChordTables t;
    t.Reset(N());
    for (int k = 1; k <= N(); ++k) {
        t.ChordSlots[static_cast<size_t>(k)] =
            static_cast<int16_t>(chordSlots[static_cast<size_t>(k)]);
    }
    return t;
}

ExerciseResult ExerciseOfScore(const document::Score& score) {
    ExerciseResult r;
    const correction::ExtractionResult x =
        correction::ExtractChords(score, correction::ExtractMode::Generate);
    // An extraction failure passes its message through unchanged. ok stays false on every early
    // return.
    if (x.failed) {
        r.error = x.failure;
        return r;
    }
    const int n = x.tables.N();
    if (n < 1) {
        r.error = QStringLiteral("和音の欄がありません。");
        return r;
    }
    GeneratorExercise& ex = r.exercise;
    ex.settings = correction::ExerciseSettings::FromRecord(score.Exercise);
    ex.id = score.Exercise.ClassificationCode;
    // Takes the given part's column: 1 when bassExercise is set, otherwise 4.
    const size_t column = ex.settings.bassExercise ? 1 : 4;
    for (int k = 1; k <= n; ++k) {
        const int note = x.tables.ChordNotes[static_cast<size_t>(k)][column];
        // A note outside 1..127 means the position has no given note. The whole exercise is then
        // refused, and the message names that position.
        if (note <= 0 || note > 127) {
            r.error = QStringLiteral("%1 番目の和音に課題の音がありません。").arg(k);
            return r;
        }
        ex.givenNotes.push_back(note);
        ex.chordSlots.push_back(x.tables.ChordSlots[static_cast<size_t>(k)]);
    }
    r.ok = true;
    return r;
}

// Path separators, characters such as * ? " < > | and control characters become underscores, so
// "A/B:3" gives "A_B_3". An empty result, "." or ".." would not name a file in the folder, so
// fallback is returned instead.
QString FileStemOfId(const QString& id, const QString& fallback) {
    QString stem = id.trimmed();
    for (QChar& c : stem) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' ||
            c == u'<' || c == u'>' || c == u'|' || c.unicode() < 32) {
            c = u'_';
        }
    }
    if (stem.isEmpty() || stem == QStringLiteral(".") || stem == QStringLiteral("..")) {
        return fallback;
    }
    return stem;
}

}  // namespace quillane::solver
