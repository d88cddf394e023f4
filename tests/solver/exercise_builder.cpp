// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise_builder.h"

#include <gtest/gtest.h>

#include "core/command_state.h"
#include "correction/correction.h"
#include "editor/editor_state.h"
#include "editor/note_editor.h"
#include "solver/answer_placement.h"

namespace quillane::solver::testing {

namespace ct = correction::testing;

// Builds a score with one single-beat measure per given note. The practice, minor and bass flags
// are stored as -1 for true and 0 for false, and the vocabulary goes into ValidChordCount.
document::Score BuildExercise(const ExerciseOutline& outline) {
    document::Score score;
    auto& ex = score.Exercise;
    ex.MeasureCount = static_cast<int16_t>(outline.given.size());
    ex.BeatsPerMeasure = 1;
    ex.BeatUnit = 4;
    ex.KeySignature = static_cast<int16_t>(outline.key);
    ex.Minor = outline.minor ? -1 : 0;
    ex.BassExercise = outline.bassGiven ? -1 : 0;
    ex.PracticeExercise = outline.practice ? -1 : 0;
    ex.ValidChordCount = static_cast<int16_t>(outline.vocabulary);
    ex.HalfCadences = outline.halfCadences;
    ex.ClassificationCode = outline.id;
    ex.ExerciseName = QStringLiteral("test");
    score.Keys.Rebuild(outline.key);
    for (size_t k = 0; k < outline.given.size(); ++k) {
        // Slots are 1-based, so given[0] goes into slot 1 together with that slot's chord box.
        const int slot = static_cast<int>(k) + 1;
        ct::PlaceNote(score, slot, outline.given[k], !outline.bassGiven, QStringLiteral("4"), u'L');
        ct::PlaceChordBox(score, slot, 0);
    }
    return score;
}

// A failed conversion is recorded as a non-fatal test failure with its message, and the exercise
// from the result is still returned.
GeneratorExercise Exercise(const ExerciseOutline& outline) {
    const ExerciseResult r = ExerciseOfScore(BuildExercise(outline));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    return r.exercise;
}

// Each chain that ChainSearch enumerates for each sequence becomes one AnswerChain. chain[j]
// indexes the voicing list at position j, and element 0 stays an empty Voicing to line up with the
// leading code slot.
std::vector<AnswerChain> AllAnswers(Solver& solver) {
    std::vector<AnswerChain> out;
    solver.Sequences().Enumerate([&](const std::vector<int>& codes) {
        const ChainSearch search(solver, codes);
        search.Enumerate([&](const std::vector<int>& chain) {
            AnswerChain a;
            a.codes = codes;
            a.voicings.assign(codes.size(), Voicing{});
            for (size_t j = 1; j < codes.size(); ++j) {
                a.voicings[j] =
                    search.VoicingsAt(static_cast<int>(j))[static_cast<size_t>(chain[j])];
            }
            out.push_back(std::move(a));
            return true;
        });
        return true;
    });
    return out;
}

// Writes the answer into a fresh copy of the exercise and reads it back. It then runs the full
// correction and returns whether the verdict congratulates, putting the reason for any other
// outcome into why.
bool PassesCorrection(const ExerciseOutline& outline, const AnswerChain& answer, std::string* why) {
    // Written into the exercise as the generator writes every answer, then corrected.
    document::Score score = BuildExercise(outline);
    editor::EditorState state;
    bool dirty = false;
    // Answers Ok to every dialog and ignores beeps, so placement never waits on a user.
    class Quiet : public core::IPrompter {
    public:
        Answer Show(const QString&, Icon, Buttons, const QString&) override { return Answer::Ok; }
        void Beep() override {}
    } prompter;
    core::CommandStateTable commands;
    editor::NoteEditor editor(score, state, dirty, prompter, commands);
    QString error;
    // A refused placement is reported with the editor's message.
    if (!PlaceAnswerOnMainCanvas(editor.Placement(), ct::Catalogue(), RowsOfChain(answer), &error)) {
        *why = "not written: " + error.toStdString();
        return false;
    }
    const correction::ExtractionResult x =
        correction::ExtractChords(score, correction::ExtractMode::Correct);
    if (x.failed || x.code != 0) {
        *why = "extraction " + std::to_string(x.code) + " " + x.failure.toStdString();
        return false;
    }
    // Each extracted row must give back the chord code and all four notes exactly, so a misplaced
    // answer fails here rather than inside the correction.
    for (size_t j = 1; j < answer.codes.size(); ++j) {
        const auto& row = x.tables.ChordNotes[j];
        const Voicing& v = answer.voicings[j];
        if (row[0] != answer.codes[j] || row[1] != v[0] || row[2] != v[1] || row[3] != v[2] ||
            row[4] != v[3]) {
            *why = "chord " + std::to_string(j) + " reads back otherwise";
            return false;
        }
    }
    // The correction is static, so it is built once and shared by every call in the test run.
    static const correction::Correction correction(ct::Catalogue());
    const correction::CheckOutcome r = correction.Check(score.Exercise, x.tables);
    if (!r.ok) {
        *why = r.failure.toStdString();
        return false;
    }
    // When the correction runs but gives no congratulation, why gets the first headline value, or
    // 0 if the headline is empty.
    if (!r.verdict.congratulation && why) {
        *why = "headline " + std::to_string(r.verdict.headline.empty() ? 0 : r.verdict.headline[0]);
    }
    return r.verdict.congratulation;
}

}  // namespace quillane::solver::testing
