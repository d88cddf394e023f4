// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress_recorder.h"

#include <gtest/gtest.h>

namespace quillane::app {
namespace {

// A clock the test moves by hand.
struct ManualClock {
    // A fixed UTC instant, so every time the recorder stamps can be compared exactly.
    QDateTime now = QDateTime::fromString("2026-12-01T10:00:00.000Z", Qt::ISODateWithMs);
    ProgressRecorder::Clock Read() {
        // The lambda captures this, so the recorder sees each later change to now; the ManualClock
        // must outlive the recorder.
        return [this] { return now; };
    }
};

correction::CheckOutcome Congratulated() {
    correction::CheckOutcome checked;
    checked.ok = true;
    checked.verdict.headline = {39};
    // A check that is ok, has headline 39 and is congratulated is recorded as solved.
    checked.verdict.congratulation = true;
    return checked;
}

TEST(ProgressRecorder, MinutesCountFromTheLastOpeningTheSessionAnnounced) {
    DocumentSession session;
    ManualClock clock;
    ProgressRecorder recorder(session, clock.Read());
    document::Score score;
    score.Exercise.ClassificationCode = "L1-05";
    core::MessageTable messages;

    // Each announcement that brings a new exercise starts the count again; a save does not.
    const struct {
        const char* name;
        std::function<void()> announce;
        bool restarts;
    } cases[] = {
        {"replaced", [&] { session.AnnounceScoreReplaced(); }, true},
        {"restored", [&] { session.AnnounceScoreRestored(); }, true},
        {"exercise made", [&] { session.AnnounceExerciseChanged(); }, true},
        {"saved", [&] { session.AnnounceScoreSaved(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.AnnounceScoreReplaced();
        clock.now = clock.now.addSecs(120);
        c.announce();
        clock.now = clock.now.addSecs(90);
        const record::Attempt attempt =
            recorder.AttemptOf(score, "/home/student/q05.hm", Congratulated(), {}, messages);
        // Each case starts with a replacement, then adds 120 s, makes the announcement and adds 90
        // s more. If the announcement restarts the count, 90 s gives 1.5 minutes; a save does not,
        // so the count is 210 s, or 3.5 minutes.
        EXPECT_DOUBLE_EQ(attempt.minutes, c.restarts ? 1.5 : 3.5);
        EXPECT_EQ(attempt.time, clock.now);
        EXPECT_EQ(attempt.time.timeSpec(), Qt::UTC);
    }
}

TEST(ProgressRecorder, AttemptNamesTheExerciseAndItsHeadline) {
    DocumentSession session;
    ManualClock clock;
    ProgressRecorder recorder(session, clock.Read());
    document::Score score;
    score.Exercise.ClassificationCode = "L2-10";
    core::MessageTable messages;
    const record::Attempt solved = recorder.AttemptOf(score, "/home/student/課題/q10.answer.hm",
                                                      Congratulated(), {}, messages);
    EXPECT_EQ(solved.code, "L2-10");
    // Only the final ".hm" is dropped from the file's base name, so "q10.answer.hm" becomes
    // "q10.answer".
    EXPECT_EQ(solved.exerciseId, "q10.answer");
    EXPECT_EQ(solved.file, "/home/student/課題/q10.answer.hm");
    EXPECT_EQ(solved.headline, 39);
    EXPECT_TRUE(solved.solved);
    EXPECT_TRUE(solved.faults.empty());
    // An attempt that was built but never stored still has ID 0.
    EXPECT_EQ(solved.id, 0);

    // A score never saved has no file and so no exercise ID.
    correction::CheckOutcome faulty;
    faulty.ok = true;
    faulty.verdict.headline = {25, 26};
    const record::Attempt unsaved = recorder.AttemptOf(score, "", faulty, {}, messages);
    EXPECT_EQ(unsaved.exerciseId, "");
    // With headlines {25, 26}, the first one, 25, is recorded; no congratulation means not solved.
    EXPECT_EQ(unsaved.headline, 25);
    EXPECT_FALSE(unsaved.solved);
}

}  // namespace
}  // namespace quillane::app
