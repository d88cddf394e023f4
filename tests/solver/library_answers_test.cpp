// SPDX-License-Identifier: GPL-3.0-or-later
// Every answer the generator draws is one the correction accepts once it is written: for
// every shipped harmony file (the library and the start exercises) and for small exercises
// at the edges of the staves and of the signs, answers drawn at random are written into the
// exercise as `quillane-cli sample` writes them, saved, opened again as the program opens a
// file, read back and corrected.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "../text_prompter.h"
#include "core/command_state.h"
#include "correction/correction.h"
#include "document/coordinates.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "editor/editor_state.h"
#include "editor/note_editor.h"
#include "exercise_builder.h"
#include "exercise_loader.h"
#include "solver/answer_placement.h"

namespace quillane::solver::testing {
namespace {

const QString kAppFolder = QStringLiteral(QUILLANE_APP_DATA_DIR "/");
constexpr int kDraws = 20;

// A shipped file by its path, or a small exercise written for the test.
struct LibraryCase {
    std::string name;
    QString path;
    ExerciseOutline outline;
    int beats = 4;
    bool givenOnTreble = false;
};

std::vector<LibraryCase> Cases() {
    std::vector<LibraryCase> cases;
    const QDir library(kAppFolder + QStringLiteral("contents/ex"));
    for (const QString& name : library.entryList({QStringLiteral("*.hm")}, QDir::Files)) {
        cases.push_back({name.chopped(3).toStdString(), library.filePath(name), {}});
    }
    const QDir data(kAppFolder);
    for (const QString& name : data.entryList({QStringLiteral("st*.hm")}, QDir::Files)) {
        cases.push_back({name.chopped(3).toStdString(), data.filePath(name), {}});
    }
    auto outline = [](std::vector<int> given, int key, bool minor, bool bass, int vocabulary) {
        ExerciseOutline o = Given(std::move(given));
        o.key = key;
        o.minor = minor;
        o.bassGiven = bass;
        o.vocabulary = vocabulary;
        return o;
    };
    // A B flat major soprano: the bass would reach E flat 2 below the staves (q08 is the
    // E minor soprano whose bass would reach E2).
    cases.push_back(
        {"b_flat_major_soprano_low_bass", {}, outline({74, 75, 72, 70}, -2, false, false, 9)});
    // The double dominant's raised tone and the plain one in one measure.
    cases.push_back(
        {"g_major_sharp_then_natural", {}, outline({43, 45, 50, 43}, 1, false, true, 56)});
    cases.push_back(
        {"f_major_natural_then_flat", {}, outline({53, 55, 48, 53}, -1, false, true, 56)});
    // C major with every chord offered: only the chords without a sign are answers.
    cases.push_back({"c_major_chromatic_vocabulary",
                     {},
                     outline({48, 45, 50, 43, 48, 41, 43, 48}, 0, false, true, 56)});
    // A given bass written on the treble staff.
    LibraryCase treble{
        "given_bass_on_the_treble_staff", {}, outline({60, 62, 55, 60}, 0, false, true, 9)};
    treble.givenOnTreble = true;
    cases.push_back(treble);
    return cases;
}

void PrintTo(const LibraryCase& c, std::ostream* os) {
    *os << c.name;
}

class LibraryAnswers : public ::testing::TestWithParam<LibraryCase> {};

// Writes a small exercise as a harmony file: the given line in measures of `beats` beats.
QString WriteExercise(const LibraryCase& c, const QTemporaryDir& dir) {
    document::Score score = BuildExercise(c.outline);
    score.Exercise.BeatsPerMeasure = static_cast<int16_t>(c.beats);
    score.Exercise.MeasureCount =
        static_cast<int16_t>((static_cast<int>(c.outline.given.size()) + c.beats - 1) / c.beats);
    if (c.givenOnTreble) {
        for (int i : score.Notes.Indices()) {
            document::Element& e = *score.Notes.Find(i);
            e.Top = document::TrebleStaffY(document::StaffStepOfY(e.CentreY())) - e.Height / 2;
        }
    }
    document::AddcolnClass(score);
    document::HarmonyFile file;
    file.Exercise = score.Exercise;
    file.Elements = score.ElementCollection;
    const QString path = dir.filePath(QString::fromStdString(c.name) + QStringLiteral(".hm"));
    EXPECT_TRUE(document::WriteHarmonyFile(path, file).has_value());
    return path;
}

using Quiet = testfakes::TextPrompter;

TEST_P(LibraryAnswers, DrawnAnswersReadBackAndPassTheCorrection) {
    const LibraryCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = c.path.isEmpty() ? WriteExercise(c, dir) : c.path;
    cli::LoadedExercise ex;
    cli::CommandOutput failure;
    ASSERT_TRUE(cli::LoadExerciseForCommand(path, {}, kAppFolder, ex, failure))
        << failure.out.toStdString();
    Solver solver(*ex.rules, ex.exercise);
    ASSERT_GT(solver.TotalAnswers(), 0);
    const correction::Correction correction(ex.catalogue);
    const bool bassGiven = ex.exercise.BassGiven();
    const size_t givenColumn = bassGiven ? 1 : 4;
    gmp_randclass random(gmp_randinit_mt);
    random.seed(20261213UL);
    for (int d = 1; d <= kDraws; ++d) {
        SCOPED_TRACE("answer " + std::to_string(d));
        AnswerChain chain;
        ASSERT_TRUE(solver.Sample(random, chain));

        // Written into the exercise and saved, as `sample` does.
        document::Score score = ex.score;
        editor::EditorState state;
        bool dirty = false;
        Quiet prompter;
        core::CommandStateTable commands;
        editor::NoteEditor editor(score, state, dirty, prompter, commands);
        QString error;
        ASSERT_TRUE(PlaceAnswerOnMainCanvas(editor.Placement(), ex.catalogue, RowsOfChain(chain), &error))
            << error.toStdString();
        document::AddcolnClass(score);
        document::HarmonyFile file;
        file.Exercise = score.Exercise;
        file.Elements = score.ElementCollection;
        const QString saved = dir.filePath(QStringLiteral("answer.hm"));
        ASSERT_TRUE(document::WriteHarmonyFile(saved, file).has_value());

        // Opened again and corrected, as `check` does.
        auto load = ex.LoadHarmony(saved);
        ASSERT_TRUE(load.has_value()) << load.error().texts.join(u' ').toStdString();
        const document::Score& opened = *load;
        const correction::ExtractionResult x =
            correction::ExtractChords(opened, correction::ExtractMode::Correct);
        ASSERT_FALSE(x.failed) << x.failure.toStdString();
        ASSERT_EQ(x.code, 0) << "extraction code";
        ASSERT_EQ(x.tables.N(), solver.N());
        for (int k = 1; k <= solver.N(); ++k) {
            const auto& row = x.tables.ChordNotes[static_cast<size_t>(k)];
            const Voicing& v = chain.voicings[static_cast<size_t>(k)];
            EXPECT_EQ(row[givenColumn], ex.exercise.givenNotes[static_cast<size_t>(k)])
                << "the given line changed at chord " << k;
            EXPECT_EQ(
                (std::array<int, 5>{row[0], row[1], row[2], row[3], row[4]}),
                (std::array<int, 5>{chain.codes[static_cast<size_t>(k)], v[0], v[1], v[2], v[3]}))
                << "chord " << k << " reads back otherwise";
        }
        const correction::CheckOutcome outcome = correction.Check(opened.Exercise, x.tables);
        ASSERT_TRUE(outcome.ok) << outcome.failure.toStdString();
        EXPECT_EQ(outcome.verdict.headline, std::vector<int>{39});
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LibraryAnswers, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LibraryCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace quillane::solver::testing
