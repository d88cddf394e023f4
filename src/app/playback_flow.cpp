// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playback_flow.h"

namespace quillane::app {

PlaybackFlow::PlaybackFlow(CommandDispatcher& dispatcher, DocumentSession& session, IPlayer& player)
    : m_dispatcher(dispatcher), m_player(player) {
    // Each command hands Run a pointer to an IPlayer member; std::function<void(IPlayer&)> accepts
    // it and calls it on the player given as its first argument.
    dispatcher.Register(QStringLiteral("mnuPlayPlay"), [this] { Run(&IPlayer::PlayOrPause); });
    dispatcher.Register(QStringLiteral("mnuPlayStop"), [this] { Run(&IPlayer::Stop); });
    dispatcher.Register(QStringLiteral("mnuPlayHead"), [this] { Run(&IPlayer::Rewind); });
    // m_sessionLinks is the connection's context object, so the connection goes away when the
    // flow's receiver is destroyed.
    QObject::connect(&session, &DocumentSession::PlayModeEntered, &m_sessionLinks,
                     [this] { Run(&IPlayer::EnterPlayMode); });
}

void PlaybackFlow::Run(const std::function<void(IPlayer&)>& action) {
    m_dispatcher.Guard([&] {
        // The readiness test runs inside the guard, so a command given before the player can sound
        // does nothing.
        if (m_player.Ready()) {
            action(m_player);
        }
    });
}

}  // namespace quillane::app
