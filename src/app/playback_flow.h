// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

#include "app/command_dispatcher.h"
#include "app/document_session.h"

namespace quillane::app {

// The playback engine as the play commands reach it.
class IPlayer {
public:
    virtual ~IPlayer() = default;
    // False until the player can sound (its MIDI output comes with the shell).
    virtual bool Ready() = 0;
    virtual void PlayOrPause() = 0;
    virtual void Stop() = 0;
    virtual void Rewind() = 0;
    // The play mode has been entered: the play position goes back to the start.
    virtual void EnterPlayMode() = 0;
};

// The play commands and the play mode's start: Play (mnuPlayPlay) plays or pauses, Stop
// (mnuPlayStop) stops, Head (mnuPlayHead) rewinds, and once the session has entered the play
// mode (the edit mode's marks gone) the play position returns to the start. Nothing happens
// before the player is ready; a failure is shown and the program goes on.
class PlaybackFlow {
public:
    PlaybackFlow(CommandDispatcher& dispatcher, DocumentSession& session, IPlayer& player);

    // Runs an action on the player once it is ready, under the dispatcher's failure rule.
    void Run(const std::function<void(IPlayer&)>& action);

private:
    CommandDispatcher& m_dispatcher;
    IPlayer& m_player;
    // Receiver of the session's signals; goes first, so no signal reaches a half-gone flow.
    QObject m_sessionLinks;
};

}  // namespace quillane::app
