// SPDX-License-Identifier: GPL-3.0-or-later
// What an author is told about an exercise: its number of correct answers when it is made,
// and, while writing it, a sign in C major that the correction refuses.
#include <gtest/gtest.h>

#include "core/command_state.h"
#include "correction/extraction.h"
#include "editor/accidentals.h"
#include "editor/note_editor.h"
#include "exercise_builder.h"
#include "solver/author_feedback.h"

namespace quillane::solver::testing {
namespace {

namespace ct = correction::testing;
using Kind = ExerciseFeedback::Kind;

struct JudgeCase {
    const char* name;
    ExerciseOutline outline;
    Kind kind;
    int slot;  // RefusedInC: the place named
};

class JudgeExerciseTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeExerciseTest, TellsTheCountNoneOrTheRefusal) {
    const JudgeCase& c = GetParam();
    const document::Score score = BuildExercise(c.outline);
    const ExerciseFeedback f = JudgeExercise(score, ct::Rules());
    EXPECT_EQ(f.kind, c.kind) << f.text.toStdString();
    switch (c.kind) {
        case Kind::Answers: {
            // The generator's own count, as 和音 and `quillane-cli count` give it.
            Solver solver(ct::Rules(), Exercise(c.outline));
            EXPECT_GT(f.answers, 0);
            EXPECT_EQ(f.answers, solver.TotalAnswers());
            EXPECT_EQ(f.text, QStringLiteral("正しい解答 ") + DigitsText(f.answers) +
                                  QStringLiteral(" 通り"));
            break;
        }
        case Kind::NoAnswer:
            EXPECT_EQ(f.answers, 0);
            EXPECT_EQ(f.text, QStringLiteral("この課題には正しい解答がありません。"));
            break;
        case Kind::RefusedInC: {
            // The correction itself refuses the exercise with code 7.
            EXPECT_EQ(correction::ExtractChords(score, correction::ExtractMode::Correct).code,
                      correction::kExtractAccidentalInC);
            EXPECT_EQ(f.slot, c.slot);
            EXPECT_TRUE(f.text.contains(QStringLiteral("第%1小節 第1拍").arg(c.slot)))
                << f.text.toStdString();
            EXPECT_TRUE(f.text.contains(QStringLiteral("添削はどの解答も誤りとします")));
            break;
        }
        case Kind::Unreadable:
            EXPECT_TRUE(f.text.startsWith(QStringLiteral("正しい解答を数えられません：")));
            break;
    }
}

ExerciseOutline WithSoprano(std::vector<int> notes, int key) {
    ExerciseOutline s = Given(std::move(notes));
    s.bassGiven = false;
    s.key = key;
    return s;
}

ExerciseOutline InKey(std::vector<int> notes, int key, int vocabulary) {
    ExerciseOutline s = Given(std::move(notes));
    s.key = key;
    s.vocabulary = vocabulary;
    return s;
}

ExerciseOutline Minor(ExerciseOutline s) {
    s.minor = true;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Exercises, JudgeExerciseTest,
    ::testing::Values(
        JudgeCase{"BassInC", InKey({48, 45, 53, 55, 48}, 0, 9), Kind::Answers, 0},
        JudgeCase{"SopranoInG", WithSoprano({67, 66, 67}, 1), Kind::Answers, 0},
        // C3 G2 F2 C3: V then IV cannot be joined, and nothing else fits the bass.
        JudgeCase{"NoAnswerInC", InKey({48, 43, 41, 48}, 0, 5), Kind::NoAnswer, 0},
        // An F sharp for the double dominant in C major: the sign is refused in every answer,
        // whatever the generator counts.
        JudgeCase{"SharpInC", InKey({48, 45, 50, 54, 55, 48}, 0, 56), Kind::RefusedInC, 4},
        // A minor has no signature either, but it is no C major: its leading tone is no fault.
        JudgeCase{"LeadingToneInAMinor", Minor(WithSoprano({69, 68, 69}, 0)), Kind::Answers, 0}),
    [](const ::testing::TestParamInfo<JudgeCase>& info) { return std::string(info.param.name); });

TEST(JudgeExercise, AScoreWithoutChordsIsNotCounted) {
    document::Score score;
    score.Exercise.MeasureCount = 0;
    score.Exercise.BeatsPerMeasure = 4;
    score.Exercise.BeatUnit = 4;
    const ExerciseFeedback f = JudgeExercise(score, ct::Rules());
    EXPECT_EQ(f.kind, Kind::Unreadable);
    EXPECT_TRUE(f.text.startsWith(QStringLiteral("正しい解答を数えられません：")))
        << f.text.toStdString();
}

class StatusBar : public editor::IStatusBar {
public:
    void SetPanel(const QString& panel, const QString& text) override {
        shown.push_back({panel, text});
    }
    std::vector<std::pair<QString, QString>> shown;
};

class SilentPrompter : public core::IPrompter {
public:
    Answer Show(const QString&, Icon, Buttons, const QString&) override { return Answer::Ok; }
    void Beep() override {}
};

// An author's score being written: the given line as user notes, raised and lowered through
// the editor's own commands.
struct WritingRig {
    document::Score score;
    editor::EditorState state;
    bool dirty = false;
    SilentPrompter prompter;
    core::CommandStateTable commands;
    editor::NoteEditor editor{score, state, dirty, prompter, commands};
    editor::Accidentals accidentals{editor, &ct::Catalogue()};
    StatusBar bar;
    AccidentalWatch watch{score, bar};

    explicit WritingRig(int key) : score(BuildExercise(InKey({48, 45, 50, 53, 55, 48}, key, 56))) {
        for (int n : score.Notes.Indices()) {
            score.Notes.Find(n)->Tag.replace(0, 1, QStringLiteral("U"));
        }
        watch.Reset();
    }
    void Raise(int note) {
        accidentals.ApplyAccidental(0, note, document::kMainCanvas);
        watch.Check();
    }
    void Lower(int note) {
        accidentals.ApplyAccidental(1, note, document::kMainCanvas);
        watch.Check();
    }
};

TEST(AccidentalWatch, SaysAtOnceThatASharpInCIsRefusedAndTakesItBack) {
    WritingRig rig(0);
    rig.watch.Check();  // an edit without signs says nothing
    EXPECT_TRUE(rig.bar.shown.empty());

    rig.Raise(4);  // F3 of slot 4 becomes F sharp
    ASSERT_EQ(correction::AccidentalNotesInC(rig.score), std::vector<int16_t>{4});
    ASSERT_EQ(rig.bar.shown.size(), 1U);
    EXPECT_EQ(rig.bar.shown[0].first, QStringLiteral("Text"));
    EXPECT_EQ(rig.bar.shown[0].second, AccidentalInCText(4, 1));
    EXPECT_TRUE(rig.bar.shown[0].second.contains(QStringLiteral("第4小節 第1拍")));
    EXPECT_TRUE(rig.watch.Shown());

    // Another edit while the sharp stays says nothing new; a second sign names its place.
    rig.watch.Check();
    EXPECT_EQ(rig.bar.shown.size(), 1U);
    rig.Lower(3);  // D3 of slot 3 becomes D flat
    ASSERT_EQ(rig.bar.shown.size(), 2U);
    EXPECT_EQ(rig.bar.shown[1].second, AccidentalInCText(3, 1));

    // Once both signs are gone the panel is cleared.
    rig.Raise(3);
    rig.Lower(4);
    EXPECT_TRUE(correction::AccidentalNotesInC(rig.score).empty());
    ASSERT_EQ(rig.bar.shown.size(), 3U);
    EXPECT_EQ(rig.bar.shown[2], (std::pair<QString, QString>{QStringLiteral("Text"), QString()}));
    EXPECT_FALSE(rig.watch.Shown());
}

TEST(AccidentalWatch, OtherKeysAndOpenedScoresSayNothing) {
    WritingRig g(1);  // G major: a raised note is just a note
    g.Raise(4);
    g.Raise(3);
    EXPECT_TRUE(g.bar.shown.empty());

    // A C-major score opened with a sign: the opening's own panel text stays.
    WritingRig c(0);
    c.accidentals.ApplyAccidental(0, 4, document::kMainCanvas);
    c.watch.Reset();
    c.watch.Check();
    EXPECT_TRUE(c.bar.shown.empty());
}

}  // namespace
}  // namespace quillane::solver::testing
