// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QStringList>

#include "app/document_session.h"
#include "fakes.h"

namespace quillane::app {
namespace {

using testing::FakeDocumentOwner;

// Records the names of the session's signals in the order they arrive.
struct SignalLog {
    // Connects each of the nine parameterless signals to a lambda that appends its name. The
    // session is the context object, so each connection ends when the session is destroyed, and
    // the log must stay alive for as long as the session emits.
    explicit SignalLog(DocumentSession& session) {
        // Every signal listed must take no arguments to fit this member-pointer type, so a signal
        // with parameters cannot be added to this table.
        const std::pair<void (DocumentSession::*)(), const char*> kinds[] = {
            {&DocumentSession::ScoreReplaced, "ScoreReplaced"},
            {&DocumentSession::ScoreSaved, "ScoreSaved"},
            {&DocumentSession::ScoreDiscarded, "ScoreDiscarded"},
            {&DocumentSession::ScoreRestored, "ScoreRestored"},
            {&DocumentSession::ExerciseChanged, "ExerciseChanged"},
            {&DocumentSession::Closing, "Closing"},
            {&DocumentSession::AutosaveIntervalChanged, "AutosaveIntervalChanged"},
            {&DocumentSession::PlayModeLeavingEdit, "PlayModeLeavingEdit"},
            {&DocumentSession::PlayModeEntered, "PlayModeEntered"},
        };
        // The name is turned into a QString once, and each lambda captures it by value, so no
        // lambda depends on the table after the constructor returns.
        for (const auto& [signal, name] : kinds) {
            QObject::connect(&session, signal, &session,
                             [this, name = QString::fromLatin1(name)] { names << name; });
        }
    }
    // Holds one entry per emission, in arrival order, so a signal emitted twice shows up twice and
    // fails an exact comparison.
    QStringList names;
};

// AnnouncePlayModeEntered is the only case expected to emit two signals, with PlayModeLeavingEdit
// before PlayModeEntered.
TEST(DocumentSession, EachAnnouncementEmitsItsOwnSignalOnce) {
    const std::pair<void (DocumentSession::*)(), QStringList> cases[] = {
        {&DocumentSession::AnnounceScoreReplaced, {"ScoreReplaced"}},
        {&DocumentSession::AnnounceScoreSaved, {"ScoreSaved"}},
        {&DocumentSession::AnnounceScoreDiscarded, {"ScoreDiscarded"}},
        {&DocumentSession::AnnounceScoreRestored, {"ScoreRestored"}},
        {&DocumentSession::AnnounceExerciseChanged, {"ExerciseChanged"}},
        {&DocumentSession::AnnounceClosing, {"Closing"}},
        {&DocumentSession::AnnounceAutosaveIntervalChanged, {"AutosaveIntervalChanged"}},
        {&DocumentSession::AnnouncePlayModeEntered, {"PlayModeLeavingEdit", "PlayModeEntered"}},
    };
    for (const auto& [announce, expected] : cases) {
        // A fresh session and log for each case keep one case's emissions out of the next case's
        // comparison.
        DocumentSession session;
        SignalLog log(session);
        (session.*announce)();
        // The joined expected names identify which table row failed.
        EXPECT_EQ(log.names, expected) << expected.join(' ').toStdString();
    }
}

// The edit mode's marks go before the playback starts, whichever feature connected first.
TEST(DocumentSession, PlayModeStepsKeepTheirOrderWhateverTheConnectionOrder) {
    DocumentSession session;
    QStringList steps;
    // PlayModeEntered is connected before the PlayModeLeavingEdit slots yet is expected last, so
    // the order must come from the announcement emitting PlayModeLeavingEdit first, not from
    // connection order.
    QObject::connect(&session, &DocumentSession::PlayModeEntered, &session,
                     [&] { steps << "playback starts"; });
    // The two PlayModeLeavingEdit slots run in the order they were connected, which is why
    // "selection cleared" precedes "side panel closed".
    QObject::connect(&session, &DocumentSession::PlayModeLeavingEdit, &session,
                     [&] { steps << "selection cleared"; });
    QObject::connect(&session, &DocumentSession::PlayModeLeavingEdit, &session,
                     [&] { steps << "side panel closed"; });
    session.AnnouncePlayModeEntered();
    EXPECT_EQ(steps, QStringList({"selection cleared", "side panel closed", "playback starts"}));
}

// With no owner, loading fails, SaveCheck answers true (discarding is allowed) and no recovery is
// offered; the last two calls only have to return without an owner to forward to.
TEST(DocumentSession, WithoutOwnersNothingOpensDiscardingIsAllowedAndNothingIsRestored) {
    DocumentSession session;
    EXPECT_FALSE(session.HasOwner());
    EXPECT_FALSE(session.LoadHarmonyFile(QStringLiteral("/tmp/a.hm")));
    EXPECT_TRUE(session.SaveCheck());
    EXPECT_FALSE(session.OfferRecovery());
    session.ReportDeferredLoadError();
    session.FinishKeyboardNote();
}

TEST(DocumentSession, QuestionsGoToTheOwnersAndTheirAnswersComeBack) {
    // Both answers are run because false for loading and true for saving match the session's
    // ownerless answers; each answer must come back in one of the two runs, so a session that
    // ignores the owner cannot pass.
    for (const bool answer : {false, true}) {
        DocumentSession session;
        FakeDocumentOwner owner;
        QStringList loaded;
        int reports = 0;
        // Records the path to show it reaches the owner unchanged, space included.
        owner.load = [&](const QString& path) {
            loaded << path;
            return answer;
        };
        owner.report = [&] { ++reports; };
        owner.saveCheck = [&] { return answer; };
        owner.offer = [&] { return answer; };
        session.SetOwner(&owner);
        // One fake serves both roles, but each role is registered separately, so clearing one
        // leaves the other in place.
        session.SetRecoveryOffer(&owner);

        EXPECT_EQ(session.LoadHarmonyFile(QStringLiteral("/tmp/a b.hm")), answer);
        EXPECT_EQ(loaded, QStringList({"/tmp/a b.hm"}));
        EXPECT_EQ(session.SaveCheck(), answer);
        EXPECT_EQ(session.OfferRecovery(), answer);
        session.ReportDeferredLoadError();
        EXPECT_EQ(reports, 1);
        session.FinishKeyboardNote();
        EXPECT_EQ(owner.keyboardNotesFinished, 1);

        // An owner that leaves takes its answers with it.
        session.SetOwner(nullptr);
        session.SetRecoveryOffer(nullptr);
        EXPECT_TRUE(session.SaveCheck());
        EXPECT_FALSE(session.OfferRecovery());
        EXPECT_FALSE(session.LoadHarmonyFile(QStringLiteral("/tmp/c.hm")));
        // The size stays at 1, which shows the cleared owner is no longer asked to load.
        EXPECT_EQ(loaded.size(), 1);
    }
}

}  // namespace
}  // namespace quillane::app
