// SPDX-License-Identifier: GPL-3.0-or-later
#include "nearest_command.h"

#include <QFileInfo>

#include "correction/result_display.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "exercise_loader.h"
#include "solver/nearest_answer.h"
#include "solver_args.h"

namespace quillane::cli {

// Loads the exercise and the student's notes from one file and finds the nearest correct answer.
// It prints that answer's changes as one JSON object and, with -o, saves the answer as a harmony
// file. The JSON is printed only when every step, the saving included, succeeded.
CommandOutput RunNearest(const QStringList& args, const QString& appFolder) {
    QStringList rest = args;
    // Removed first because ParseSolverArgs treats every word starting with '-' as an option that
    // takes a value, and this flag takes none. All copies of it are removed.
    const bool keepSymbols = rest.removeAll(QStringLiteral("--keep-symbols")) > 0;
    const SolverArgs a =
        ParseSolverArgs(rest, {QStringLiteral("--catalogue"), QStringLiteral("-o")});
    // Exactly one harmony file. With none or several, the short usage line is the error.
    if (!a.error.isEmpty() || a.files.size() != 1) {
        return JsonError(kExitUsage,
                         a.error.isEmpty()
                             ? QStringLiteral("usage: nearest FILE.hm [-o OUT.hm] [--keep-symbols]")
                             : a.error);
    }
    LoadedExercise ex;
    CommandOutput failure;
    if (!LoadExerciseForCommand(a.files[0], a.catalogue, appFolder, ex, failure)) {
        return failure;
    }
    solver::Solver solver(*ex.rules, ex.exercise);
    const solver::StudentAnswer student = solver::StudentAnswerOfScore(ex.score);
    // Gives no answer when the exercise has no correct answer, or none that keeps the student's
    // symbols when keepSymbols is set. The two cases get different messages below.
    const auto nearest = solver::FindNearestAnswer(solver, student, {keepSymbols});
    if (!nearest) {
        return JsonError(kExitRunFailure,
                         keepSymbols ? QStringLiteral("生徒の和音記号を保つ正しい解答はありません。"
                                                      "何も保存しませんでした。")
                                     : QStringLiteral("この課題には正しい解答がありません。"
                                                      "何も保存しませんでした。"));
    }
    // Clamped to at least 1 so the measure and beat arithmetic below never divides by zero.
    const int beats = std::max(1, static_cast<int>(ex.score.Exercise.BeatsPerMeasure));
    const int key = ex.score.Exercise.KeySignature;
    const bool minor = ex.score.Exercise.IsMinor();
    // Pitch 0 stands for a missing or removed note and is written as JSON null. Any other pitch is
    // spelled in the exercise's key and mode.
    auto name = [&](int pitch) -> QByteArray {
        return pitch ? JsonString(solver::NoteNameInKey(pitch, key, minor)) : "null";
    };
    QByteArray changes;
    for (const solver::NoteChange& c : nearest->changes) {
        // Slots count from 1 across the whole exercise. With 3 beats per measure, slot 7 gives
        // measure (6 / 3) + 1 = 3 and beat (6 % 3) + 1 = 1.
        const int slot = ex.exercise.chordSlots[static_cast<size_t>(c.chord)];
        changes += (changes.isEmpty() ? "" : ", ") + QByteArray("{\"measure\": ") +
                   QByteArray::number((slot - 1) / beats + 1) +
                   ", \"beat\": " + QByteArray::number((slot - 1) % beats + 1) + ", \"voice\": \"" +
                   correction::VoiceKey(c.voice).toLatin1() + "\", \"from\": " + name(c.from) +
                   ", \"to\": " + name(c.to) + "}";
    }
    // The answer is written only when -o was given. The changes are computed either way.
    if (!a.output.isEmpty()) {
        // Works on a copy, so ex.score keeps the student's own notes.
        document::Score answer = ex.score;
        QString error;
        if (!solver::WriteNearestOnScore(answer, ex.catalogue, nearest->chain, &error)) {
            return JsonError(kExitRunFailure, error);
        }
        document::AddcolnClass(answer);
        document::HarmonyFile file;
        file.Exercise = answer.Exercise;
        // Counted as one more save than the student's file.
        ++file.Exercise.SaveCount;
        file.Elements = answer.ElementCollection;
        const auto written =
            document::WriteHarmonyFile(QFileInfo(a.output).absoluteFilePath(), file);
        if (!written) {
            return JsonError(kExitRunFailure, written.error().text);
        }
    }
    // The distance counts changed notes, and symbols_changed counts chord symbols that differ from
    // the student's.
    return {kExitOk,
            "{\"distance\": " + QByteArray::number(nearest->distance) + ", \"changes\": [" +
                changes + "], \"symbols_changed\": " + QByteArray::number(nearest->symbolsChanged) +
                "}\n",
            {}};
}

QString NearestUsage() {
    return QStringLiteral(
        "Usage: quillane-cli nearest FILE.hm [-o OUT.hm] [--keep-symbols] [--catalogue "
        "Chord2.crd]\n"
        "\n"
        "Finds the correct answer that changes the fewest of the student's notes (a missing\n"
        "note is one change; ties keep the most chord symbols, then the generator's order).\n"
        "Prints {\"distance\": D, \"changes\": [{\"measure\", \"beat\", \"voice\", \"from\", "
        "\"to\"}],\n"
        "\"symbols_changed\": K} and writes the answer to OUT.hm. --keep-symbols keeps the\n"
        "student's chord symbols where given. Exit status 1 when there is no such answer.\n");
}

int RunNearestCommand(const QStringList& arguments) {
    return Emit(RunNearest(arguments, AppFolder()));
}

}  // namespace quillane::cli
