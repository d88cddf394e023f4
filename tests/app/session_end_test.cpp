// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QStringList>
#include <deque>
#include <functional>

#include "app/session_end.h"

namespace quillane::app {
namespace {

// Windows with a stack of open boxes; steps put off to the next turn of the loop wait in a
// queue until Turn runs them.
class FakeSessionEndView : public ISessionEndView {
public:
    bool DismissModal() override {
        if (openBoxes == 0) {
            return false;
        }
        --openBoxes;
        calls << "dismiss";
        return true;
    }
    void Later(std::function<void()> step) override { m_later.push_back(std::move(step)); }
    void DismissStartupBoxes(bool on) override {
        dismissingStartupBoxes = on;
        calls << (on ? "startup boxes on" : "startup boxes off");
    }
    void CloseForSessionEnd() override { calls << "close"; }

    // Runs the loop until nothing waits (bounded, so a step that reschedules itself for ever
    // fails the test instead of hanging it).
    void RunLoop() {
        for (int turn = 0; turn < 100 && !m_later.empty(); ++turn) {
            auto step = std::move(m_later.front());
            m_later.pop_front();
            step();
        }
        EXPECT_TRUE(m_later.empty());
    }

    int openBoxes = 0;
    bool dismissingStartupBoxes = false;
    QStringList calls;

private:
    std::deque<std::function<void()>> m_later;
};

TEST(SessionEnd, OpenBoxesAreDismissedOneTurnAtATimeThenTheFrameCloses) {
    struct Case {
        int boxes;
        int dismissed;
    };
    // A box that keeps leading to another stops being dismissed after the bound.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 3},
                          Case{SessionEnd::kMaxDismissals + 5, SessionEnd::kMaxDismissals}}) {
        FakeSessionEndView view;
        view.openBoxes = c.boxes;
        SessionEnd end(view);
        end.End();
        view.RunLoop();
        QStringList expected;
        for (int i = 0; i < c.dismissed; ++i) {
            expected << "dismiss";
        }
        expected << "close";
        EXPECT_EQ(view.calls, expected) << c.boxes;
    }
}

TEST(SessionEnd, ASignalAfterStartUpEndsTheProgramAtTheNextTurn) {
    FakeSessionEndView view;
    SessionEnd end(view);
    end.StartupOver();
    view.calls.clear();
    view.openBoxes = 1;  // the save question, say
    end.SignalReceived();
    EXPECT_TRUE(end.Requested());
    EXPECT_TRUE(view.calls.isEmpty());  // nothing happens inside the signal's own turn
    view.RunLoop();
    EXPECT_EQ(view.calls, QStringList({"dismiss", "close"}));
}

TEST(SessionEnd, ASignalDuringStartUpDismissesItsBoxesAndEndsOnceStartUpHasReturned) {
    FakeSessionEndView view;
    SessionEnd end(view);
    end.SignalReceived();
    EXPECT_TRUE(end.Requested());
    EXPECT_TRUE(view.dismissingStartupBoxes);
    view.RunLoop();
    EXPECT_EQ(view.calls, QStringList({"startup boxes on"}));  // no end while start-up runs

    end.StartupOver();
    EXPECT_FALSE(view.dismissingStartupBoxes);
    view.RunLoop();
    EXPECT_EQ(view.calls, QStringList({"startup boxes on", "startup boxes off", "close"}));

    // Start-up returns once: a second report starts nothing again.
    end.StartupOver();
    view.RunLoop();
    EXPECT_EQ(view.calls.size(), 3);
}

TEST(SessionEnd, WithoutASignalStartUpEndsNothing) {
    FakeSessionEndView view;
    SessionEnd end(view);
    end.StartupOver();
    view.RunLoop();
    EXPECT_FALSE(end.Requested());
    EXPECT_EQ(view.calls, QStringList({"startup boxes off"}));
}

}  // namespace
}  // namespace quillane::app
