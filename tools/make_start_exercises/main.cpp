// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the start exercises: short given bass or soprano lines in root position or first
// inversion, each with one chord box per chord, saved as harmony files.

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <vector>

#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "score/accidentals.h"
#include "score/note_placement.h"
#include "score/staff_layout.h"

namespace {

using namespace quillane;

// One given note: its pitch, glyph and value code, starting at a time slot.
struct GivenNote {
    // Pitch as a number; Write requires the placed note to read back as exactly this value.
    int pitch;
    // Time slot for the note, also used to position its chord box; the shown exercises number
    // slots consecutively from 1, one note per slot.
    int slot;
    const char* glyph;
    // Value code, stored with an "L" prefix when the note is placed.
    const char* code;
};

// Data for one exercise file; code also names the output file (code + ".hm") and prefixes error
// lines.
struct StartExercise {
    const char* code;
    const char* name;
    const char* text;
    const char* advice;
    int key;
    bool minor;
    bool bass;  // the bass is given (otherwise the soprano)
    int validChords;
    int measures;
    int beats;
    int beatUnit;
    std::vector<GivenNote> notes;
};

// Builds the four exercises: three with a given bass (st01–st03) and one with a given soprano
// (st04).
std::vector<StartExercise> Exercises() {
    return {
        {"st01",
         "ハ長調 基本形のカデンツ",
         "与えられたバスに上３声を書き、和音記号を付けなさい。",
         "Ⅴ→Ⅵ（偽終止）では導音を主音へ上げ、第3音を重複します。",
         0,
         false,
         true,
         5,
         4,
         2,
         2,
         // I IV | V VI | II V | I
         {{48, 1, "H", "2"},
          {53, 2, "H", "2"},
          {55, 3, "H", "2"},
          {57, 4, "H", "2"},
          {50, 5, "H", "2"},
          {43, 6, "H", "2"},
          {48, 7, "w", "1"}}},
        {"st02",
         "ト長調 第1転回形を含む課題",
         "与えられたバスに上３声を書き、和音記号を付けなさい。",
         "第1転回形ではバス（第3音）を重複しないようにしましょう。",
         1,
         false,
         true,
         9,
         4,
         3,
         4,
         // I IV V | VI IIf V | If IV V | I
         {{43, 1, "Q", "4"},
          {48, 2, "Q", "4"},
          {50, 3, "Q", "4"},
          {52, 4, "Q", "4"},
          {48, 5, "Q", "4"},
          {50, 6, "Q", "4"},
          {47, 7, "Q", "4"},
          {48, 8, "Q", "4"},
          {50, 9, "Q", "4"},
          {43, 10, "H", "1.5"}}},
        {"st03",
         "イ短調 基本形のカデンツ",
         "与えられたバスに上３声を書き、和音記号を付けなさい。",
         "短調のⅤでは導音（嬰ト）に臨時記号を付けます。",
         0,
         true,
         true,
         5,
         4,
         2,
         2,
         // I IV | V VI | IV V | I
         {{45, 1, "H", "2"},
          {50, 2, "H", "2"},
          {52, 3, "H", "2"},
          {53, 4, "H", "2"},
          {50, 5, "H", "2"},
          {52, 6, "H", "2"},
          {45, 7, "w", "1"}}},
        {"st04",
         "ハ長調 ソプラノ課題",
         "与えられたソプラノに下３声を書き、和音記号を付けなさい。",
         "まずバスを決め、ソプラノと反行させると連続５度・８度を避けやすくなります。",
         0,
         false,
         false,
         5,
         4,
         2,
         2,
         // I IV | V VI | II V | I
         {{67, 1, "h", "2"},
          {69, 2, "h", "2"},
          {71, 3, "h", "2"},
          {72, 4, "h", "2"},
          {74, 5, "h", "2"},
          {71, 6, "h", "2"},
          {72, 7, "w", "1"}}},
    };
}

// Builds a score for one exercise, places its given notes with one chord box each, and writes code
// + ".hm" into folder. Every failure prints a line to out and returns false before the file is
// written.
bool Write(const StartExercise& x, const QString& folder, QTextStream& out) {
    document::Score score;
    document::ExerciseRecord& r = score.Exercise;
    // The record stores these counts as int16_t, so each int is narrowed.
    r.MeasureCount = static_cast<int16_t>(x.measures);
    r.BeatsPerMeasure = static_cast<int16_t>(x.beats);
    r.BeatUnit = static_cast<int16_t>(x.beatUnit);
    r.ValidChordCount = static_cast<int16_t>(x.validChords);
    r.KeySignature = static_cast<int16_t>(x.key);
    // Flags are stored as -1 for true and 0 for false.
    r.Minor = x.minor ? -1 : 0;
    r.BassExercise = x.bass ? -1 : 0;
    r.ExerciseName = QString::fromUtf8(x.name);
    r.ExerciseText = QString::fromUtf8(x.text);
    r.Advice = QString::fromUtf8(x.advice);
    r.ClassificationCode = QString::fromLatin1(x.code);

    // The placement state is handed to NotePlacement; accidentals is built on notes, so notes are
    // placed through accidentals and settled through notes.
    quillane::score::PlacementState state;
    // Staves are laid out with default input before any note is placed; if layout fails, nothing
    // is placed.
    if (!quillane::score::DrawStaves(score, quillane::score::DrawStavesInput{})) {
        out << x.code << ": the staves cannot be laid out\n";
        return false;
    }
    quillane::score::NotePlacement notes(score, state);
    quillane::score::AccidentalPlacement accidentals(notes);
    // The exercise name stays empty while the given notes are placed, as when an author
    // writes them, so that every slot accepts its note.
    const QString name = r.ExerciseName;
    r.ExerciseName.clear();
    for (const GivenNote& n : x.notes) {
        // x.bass selects the given voice for every note; the returned index is used to settle the
        // note and read its pitch back.
        const int index =
            accidentals.PlaceNoteByPitch(n.pitch, n.slot, x.bass, QString::fromLatin1(n.glyph),
                                         QStringLiteral("L") + QString::fromLatin1(n.code),
                                         document::kMainCanvas, 0, 0, QString()).index;
        // Both checks must pass: the note must settle, and its pitch must read back unchanged.
        // Otherwise this exercise stops with no file written.
        if (notes.SettleNote(index, document::kMainCanvas) != quillane::score::kSettled ||
            document::PitchOfNote(score, index) != n.pitch) {
            out << x.code << ": the note " << n.pitch << " in slot " << n.slot
                << " cannot be placed\n";
            return false;
        }
        // Each given note gets its own chord box, positioned horizontally from the note's slot and
        // at the fixed top used for new boxes.
        const int box = score.Chords.Add();
        document::Element* chord = score.Chords.Find(box);
        chord->Left = document::ChordBoxLeftOfSlot(n.slot);
        chord->Top = document::kNewChordBoxTop;
        chord->Caption = QStringLiteral("Click");
        chord->Tag.clear();
        chord->LinkItem = QStringLiteral("0");
    }
    // The name is restored after all notes are placed, so the saved record carries it.
    r.ExerciseName = name;
    document::AddcolnClass(score);

    document::HarmonyFile file;
    // Only the exercise record and the element collection go into the file.
    file.Exercise = score.Exercise;
    file.Elements = score.ElementCollection;
    const QString path = QDir(folder).filePath(QString::fromLatin1(x.code) + QStringLiteral(".hm"));
    // The result is tested as a boolean and, on failure, supplies error().text for the message.
    const auto written = document::WriteHarmonyFile(path, file);
    if (!written) {
        out << path << ": " << written.error().text << "\n";
        return false;
    }
    out << path << "\n";
    return true;
}

}  // namespace

// Exits with 2 on wrong usage, 1 if any exercise failed, and 0 otherwise.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 2) {
        out << "usage: make_start_exercises <data folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    for (const StartExercise& x : Exercises()) {
        // Write comes first so that it still runs for the remaining exercises after a failure;
        // with ok first, short-circuiting would skip them.
        ok = Write(x, folder, out) && ok;
    }
    return ok ? 0 : 1;
}
