// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playback_flow.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <stdexcept>

#include "fakes.h"

namespace quillane::app {
namespace {

// Records what the play commands ask of the player; throws when told to.
struct FakePlayer : IPlayer {
    bool Ready() override { return ready; }
    void PlayOrPause() override { Do("PlayOrPause"); }
    void Stop() override { Do("Stop"); }
    void Rewind() override { Do("Rewind"); }
    void EnterPlayMode() override { Do("EnterPlayMode"); }
    void Do(const QString& call) {
        if (fail) {
            throw std::runtime_error("再生できません。");
        }
        calls << call;
    }
    bool ready = true;
    bool fail = false;
    QStringList calls;
};

struct PlaybackFlowFixture {
    testing::FakePrompter prompter;
    CommandDispatcher dispatcher{prompter};
    DocumentSession session;
    FakePlayer player;
    PlaybackFlow flow{dispatcher, session, player};
};

// Each play command and the play mode's start reach the player once it is ready, never
// before; a failure on the way is shown in a box and the program goes on.
TEST(PlaybackFlow, CommandsAndPlayModeReachAReadyPlayer) {
    struct Trigger {
        const char* name;
        std::function<void(PlaybackFlowFixture&)> fire;
        QString call;
    };
    const auto command = [](const char* name) {
        return [name](PlaybackFlowFixture& f) { EXPECT_TRUE(f.dispatcher.Run(name)); };
    };
    const Trigger triggers[] = {
        {"mnuPlayPlay", command("mnuPlayPlay"), "PlayOrPause"},
        {"mnuPlayStop", command("mnuPlayStop"), "Stop"},
        {"mnuPlayHead", command("mnuPlayHead"), "Rewind"},
        {"PlayModeEntered", [](PlaybackFlowFixture& f) { f.session.AnnouncePlayModeEntered(); },
         "EnterPlayMode"},
    };
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.name);
        PlaybackFlowFixture f;
        f.player.ready = false;
        t.fire(f);
        EXPECT_TRUE(f.player.calls.isEmpty());

        f.player.ready = true;
        t.fire(f);
        EXPECT_EQ(f.player.calls, QStringList{t.call});
        EXPECT_TRUE(f.prompter.boxes.empty());

        f.player.fail = true;
        t.fire(f);
        ASSERT_EQ(f.prompter.boxes.size(), 1U);
        EXPECT_EQ(f.prompter.boxes[0].text, QStringLiteral("再生できません。"));
    }
}

}  // namespace
}  // namespace quillane::app
