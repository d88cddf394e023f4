// SPDX-License-Identifier: GPL-3.0-or-later
// The answer generator's connection judge against the correction's ContextRules: on every pair
// of voicings of neighbouring candidate chords of several exercises, and on the same voicings
// with single notes moved (out of order, leaps, parallels), both give the same verdict.
#include <gtest/gtest.h>

#include <random>

#include "correction/connection_judge.h"
#include "exercise_builder.h"
#include "solver/search.h"

namespace quillane::solver::testing {
namespace {

namespace ct = correction::testing;

// Overrides the kind, mode, vocabulary and practice flag of an outline built from the note list,
// so the table below needs one line per exercise.
ExerciseOutline Outline(std::vector<int> notes, bool bassGiven, bool minor, int vocabulary,
                        bool practice = false) {
    ExerciseOutline s = Given(std::move(notes));
    s.bassGiven = bassGiven;
    s.minor = minor;
    s.vocabulary = vocabulary;
    s.practice = practice;
    return s;
}

// Scans codes 1 to 2099 and returns the first present chord whose group is V, or 0 if there is
// none. The test asserts that one is found and places it two positions back.
int DominantCode() {
    for (int code = 1; code < 2100; ++code) {
        if (ct::Rules().At(code).present && ct::Rules().At(code).group == correction::Degree::V) {
            return code;
        }
    }
    return 0;
}

// Moves one randomly chosen voice of the copy by an octave, a fifth, a whole step or a half step,
// up or down. This can put voices out of order, make leaps or create parallels that the judge must
// catch.
Voicing Moved(Voicing v, std::mt19937& random) {
    static constexpr int kMoves[] = {-12, -7, -2, -1, 1, 2, 7, 12};
    const size_t voice = random() % 4;
    v[voice] = static_cast<int16_t>(v[voice] + kMoves[random() % 8]);
    return v;
}

// For every exercise, every neighbouring pair of positions k-1 and k and every pair of their
// candidates, a judge built for that pair must give the same verdict as ContextRules on the shared
// tables, both for real voicings and for moved ones.
TEST(ConnectionJudge, AgreesWithTheContextRules) {
    const std::vector<ExerciseOutline> exercises = {
        Outline({48, 45, 50, 55, 52, 53, 55, 48}, true, false, 26),
        Outline({45, 48, 50, 52, 45}, true, true, 26),
        Outline({48, 53, 55, 48}, true, false, 13, true),
        Outline({72, 71, 72, 74, 76, 74, 71, 72}, false, false, 26),
        Outline({76, 74, 72, 71, 69}, false, true, 26),
    };
    const int dominant = DominantCode();
    ASSERT_NE(dominant, 0);
    // A fixed seed makes the perturbed pairs the same on every run.
    std::mt19937 random(7);
    long pairs = 0;
    long faultless = 0;
    for (size_t e = 0; e < exercises.size(); ++e) {
        const GeneratorExercise exercise = Exercise(exercises[e]);
        Solver solver(ct::Rules(), exercise);
        const correction::RuleEngine& engine = solver.Sequences().Engine();
        // The tables are reused across pairs, and each comparison rewrites only positions k-2, k-1
        // and k. Column 0 holds the chord code and columns 1 to 4 the voices.
        correction::ChordTables t = exercise.EmptyTables();
        const int n = exercise.N();
        for (int k = 2; k <= n; ++k) {
            for (const int codeA : solver.Sequences().Candidates(k - 1)) {
                for (const int codeB : solver.Sequences().Candidates(k)) {
                    const std::vector<Voicing>& from = solver.Voicings().At(codeA, k - 1);
                    const std::vector<Voicing>& to = solver.Voicings().At(codeB, k);
                    // The twoBack case needs a chord at k-2, so it is skipped when k is 2.
                    for (const bool twoBack : {false, true}) {
                        if (twoBack && k < 3) {
                            continue;
                        }
                        const correction::ConnectionJudge judge(
                            engine, ct::Rules().At(codeA), ct::Rules().At(codeB), k, n, twoBack);
                        t.ChordNotes[static_cast<size_t>(k - 1)][0] = static_cast<int16_t>(codeA);
                        t.ChordNotes[static_cast<size_t>(k)][0] = static_cast<int16_t>(codeB);
                        // Position k-2 holds the dominant when twoBack is set and 0 otherwise, so
                        // ContextRules sees the context the judge was built for.
                        if (k >= 3) {
                            t.ChordNotes[static_cast<size_t>(k - 2)][0] =
                                static_cast<int16_t>(twoBack ? dominant : 0);
                        }
                        auto compare = [&](const Voicing& a, const Voicing& b) {
                            for (size_t i = 0; i < 4; ++i) {
                                t.ChordNotes[static_cast<size_t>(k - 1)][i + 1] = a[i];
                                t.ChordNotes[static_cast<size_t>(k)][i + 1] = b[i];
                            }
                            correction::OmissionState fresh;
                            // A fresh OmissionState on each call keeps earlier comparisons from
                            // carrying over; a result of zero means no fault.
                            const bool expected = engine.ContextRules(t, k, fresh, nullptr) == 0;
                            const bool got =
                                judge.Faultless(judge.FactsOfPrevious(a), judge.FactsOfCurrent(b));
                            ++pairs;
                            faultless += expected;
                            if (expected != got) {
                                ADD_FAILURE()
                                    << "exercise " << e << " k " << k << " codes " << codeA << "-"
                                    << codeB << " a " << a[0] << "," << a[1] << "," << a[2] << ","
                                    << a[3] << " b " << b[0] << "," << b[1] << "," << b[2] << ","
                                    << b[3] << " expected " << expected;
                                // Returning false lets the ASSERT at the call site stop the test
                                // at the first disagreement instead of flooding the log.
                                return false;
                            }
                            return true;
                        };
                        for (const Voicing& a : from) {
                            for (const Voicing& b : to) {
                                ASSERT_TRUE(compare(a, b));
                            }
                        }
                        // An empty list would make the modulo below divide by zero, so the random
                        // phase is skipped.
                        if (from.empty() || to.empty()) {
                            continue;
                        }
                        // Runs 200 random pairs per candidate pair, each with one note moved in
                        // either the earlier or the later chord.
                        for (int i = 0; i < 200; ++i) {
                            Voicing a = from[random() % from.size()];
                            Voicing b = to[random() % to.size()];
                            if (random() % 2) {
                                a = Moved(a, random);
                            } else {
                                b = Moved(b, random);
                            }
                            ASSERT_TRUE(compare(a, b));
                        }
                    }
                }
            }
        }
    }
    // Both verdicts occur often enough for the comparison to mean something.
    EXPECT_GT(faultless, 1000);
    // Requires more than 10000 faulted pairs, so the rule side of the judge is exercised as well
    // as its faultless side.
    EXPECT_GT(pairs - faultless, 10000);
}

}  // namespace
}  // namespace quillane::solver::testing
