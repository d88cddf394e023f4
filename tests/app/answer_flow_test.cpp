// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/answer_flow.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "fakes.h"

namespace quillane::app {
namespace {

enum class Generator { Absent, Idle, Running };

// Records what the flow asks of the windows.
struct FakeAnswerView : IAnswerView {
    void CloseAnswers() override { calls << "CloseAnswers"; }
    bool GeneratorIdle() const override { return generator == Generator::Idle; }
    void ClearGeneratorCount() override { calls << "ClearGeneratorCount"; }
    void SetScoreInput(bool enabled) override {
        calls << (enabled ? "ScoreInputOn" : "ScoreInputOff");
    }
    Generator generator = Generator::Absent;
    QStringList calls;
};

struct AnswerFlowFixture {
    ProgramState state;
    testing::FakePrompter prompter;
    CommandDispatcher dispatcher{prompter};
    FakeAnswerView view;
    std::unique_ptr<AnswerFlow> flow = std::make_unique<AnswerFlow>(
        ScoreLock::State{state.shell.ScoreLocked, state.commands}, dispatcher, state.session, view);
};

// A replaced score or a changed exercise closes the answers shown; the generator panel's count
// goes too unless a stage is still working on it (or the panel was never shown). A save keeps
// them, and a flow that is gone hears nothing.
TEST(AnswerFlow, ReplacedScoreOrExerciseClosesTheAnswers) {
    struct Case {
        void (DocumentSession::*announce)();
        Generator generator;
        QStringList calls;
    };
    const QStringList closeOnly{"CloseAnswers"};
    const QStringList closeAndClear{"CloseAnswers", "ClearGeneratorCount"};
    const Case cases[] = {
        {&DocumentSession::AnnounceScoreReplaced, Generator::Absent, closeOnly},
        {&DocumentSession::AnnounceScoreReplaced, Generator::Idle, closeAndClear},
        {&DocumentSession::AnnounceScoreReplaced, Generator::Running, closeOnly},
        {&DocumentSession::AnnounceExerciseChanged, Generator::Idle, closeAndClear},
        {&DocumentSession::AnnounceExerciseChanged, Generator::Running, closeOnly},
        {&DocumentSession::AnnounceScoreSaved, Generator::Idle, {}},
    };
    for (const Case& c : cases) {
        AnswerFlowFixture f;
        f.view.generator = c.generator;
        (f.state.session.*c.announce)();
        EXPECT_EQ(f.view.calls, c.calls) << static_cast<int>(c.generator);

        f.view.calls.clear();
        f.flow.reset();
        (f.state.session.*c.announce)();
        EXPECT_TRUE(f.view.calls.isEmpty());
    }
}

// While a stage works the score-changing commands are held and the score view takes no input;
// when it ends both come back, each command as enabled as it was.
TEST(AnswerFlow, StageHoldsTheScoreUntilItEnds) {
    AnswerFlowFixture f;
    const QString open = QStringLiteral("mnuFileOpen");
    const QString redo = QStringLiteral("mnuEditRedo");
    f.state.commands.SetEnabled(open, true);
    f.state.commands.SetEnabled(redo, false);

    f.flow->SetStageBusy(true);
    EXPECT_TRUE(f.flow->ScoreLocked());
    EXPECT_TRUE(f.state.shell.ScoreLocked);
    EXPECT_TRUE(f.dispatcher.IsHeld(open));
    EXPECT_FALSE(f.state.commands.IsEnabled(open));
    EXPECT_EQ(f.view.calls, QStringList{"ScoreInputOff"});

    f.flow->SetStageBusy(false);
    EXPECT_FALSE(f.flow->ScoreLocked());
    EXPECT_FALSE(f.state.shell.ScoreLocked);
    EXPECT_FALSE(f.dispatcher.IsHeld(open));
    EXPECT_TRUE(f.state.commands.IsEnabled(open));
    EXPECT_FALSE(f.state.commands.IsEnabled(redo));
    EXPECT_EQ(f.view.calls, (QStringList{"ScoreInputOff", "ScoreInputOn"}));
}

}  // namespace
}  // namespace quillane::app
