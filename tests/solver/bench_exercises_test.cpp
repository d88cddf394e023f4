// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's exercises (bench/exercises/*.hm) are written by this disabled test:
//   solver_tests --gtest_also_run_disabled_tests --gtest_filter='*WriteBenchExercises*'
#include <gtest/gtest.h>

#include <QDir>

#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "exercise_builder.h"

namespace quillane::solver::testing {
namespace {

namespace ct = correction::testing;

// Given lines of 8 chords, joined into 16 and 32.
const std::vector<int> kBass8 = {48, 53, 55, 48, 45, 50, 55, 48};
// Phrases repeated before the closing eight-note phrase, to make 16 and 32 chords.
const std::vector<int> kBassMiddle = {48, 45, 53, 50, 55, 48, 53, 55};
const std::vector<int> kSoprano8 = {72, 71, 72, 74, 76, 74, 71, 72};
const std::vector<int> kSopranoMiddle = {72, 74, 76, 77, 76, 74, 72, 71};

// Adds `middle` while the line plus 8 stays below n, then ends with the cadence. For n = 16: 0 + 8
// < 16 adds a middle, 8 + 8 < 16 fails, and the cadence makes 16. For n = 32 there are three
// middles; for n = 8 the cadence alone.
std::vector<int> Line(const std::vector<int>& cadence, const std::vector<int>& middle, int n) {
    std::vector<int> line;
    while (static_cast<int>(line.size()) + 8 < n) {
        line.insert(line.end(), middle.begin(), middle.end());
    }
    line.insert(line.end(), cadence.begin(), cadence.end());
    return line;
}

TEST(BenchExercises, DISABLED_WriteBenchExercises) {
    // Resolved relative to the test data folder and created if it is missing.
    const QString folder = QStringLiteral(QUILLANE_TEST_DATA_DIR "/../../bench/exercises");
    QDir().mkpath(folder);
    struct Kind {
        const char* name;
        bool bass;
    };
    for (const Kind kind : {Kind{"bass", true}, Kind{"soprano", false}}) {
        for (const auto& [n, vocabulary] : std::vector<std::pair<int, int>>{
                 {8, 5}, {16, 5}, {32, 5}, {8, 26}, {16, 26}, {32, 26}, {8, 89}}) {
            ExerciseOutline outline = Given(kind.bass ? Line(kBass8, kBassMiddle, n)
                                                      : Line(kSoprano8, kSopranoMiddle, n));
            outline.bassGiven = kind.bass;
            outline.vocabulary = vocabulary;
            // The count is padded to two digits, so the ids read like bass08v5 or soprano32v26.
            const QString id = QStringLiteral("%1%2v%3")
                                   .arg(QString::fromLatin1(kind.name))
                                   .arg(n, 2, 10, QLatin1Char('0'))
                                   .arg(vocabulary);
            outline.id = id;
            document::Score score = BuildExercise(outline);
            score.Exercise.ExerciseName = id;
            document::AddcolnClass(score);
            document::HarmonyFile file;
            file.Exercise = score.Exercise;
            file.Elements = score.ElementCollection;
            // Each .hm file holds the exercise header and the score's elements. The test stops
            // unless the write returns a value.
            ASSERT_TRUE(document::WriteHarmonyFile(folder + u'/' + id + QStringLiteral(".hm"), file)
                            .has_value());
            Solver solver(ct::Rules(), Exercise(outline));
            // Prints each exercise's sequence and answer counts from a solver built on the same
            // outline.
            std::printf("%s: %s sequences, %s answers\n", id.toUtf8().constData(),
                        Digits(solver.Sequences().Sequences()).c_str(),
                        Digits(solver.TotalAnswers()).c_str());
        }
    }
}

}  // namespace
}  // namespace quillane::solver::testing
