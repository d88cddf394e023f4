// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

#include "app/recovery.h"
#include "document/harmony_file.h"
#include "document/score.h"

namespace quillane::app {

// The autosave interval in seconds, from the user's settings (Quillane.conf beside the
// settings record, key recovery/autosaveSeconds): kDefaultAutosaveSeconds when unset, 0 for
// no autosave, at most kMaxAutosaveSeconds.
inline constexpr int kDefaultAutosaveSeconds = 30;
inline constexpr int kMaxAutosaveSeconds = 3600;
int AutosaveIntervalSeconds();
void SetAutosaveIntervalSeconds(int seconds);

// Keeps this instance's recovery copy in step with the open score: written while the score
// has unsaved changes, removed once it has none (saved, declined at the save question,
// replaced by another file, or closed unchanged).
class Autosave {
public:
    struct Sources {
        // The score has changes that Save would keep (a start exercise never has).
        std::function<bool()> HasUnsavedWork;
        // A copy of the live score (the file Save would write is made from it on the
        // writer's thread), and what is kept beside it.
        std::function<document::Score()> Snapshot;
        std::function<RecoveryInfo()> Info;
        // The save question: true when the score may be discarded.
        std::function<bool()> SaveCheck;
    };

    Autosave(RecoveryStore& store, RecoveryWriter& writer, Sources sources);

    // The interval's tick: posts a copy of a changed score, or the removal of a copy the
    // score no longer needs. Never waits for the writer.
    void Tick();
    // Writes the copy now (or removes it when the score has no unsaved changes) and waits
    // until it is on disk: the end of a session, a restored score.
    void WriteNow();
    // The score was saved, or its changes declined: the copy goes at once.
    void ScoreSettled();
    // The program closes (after the save question, or without it on a signal): what is
    // unsaved is on disk, or nothing is left, when this returns.
    void Finish();
    // The desktop session ends. The unsaved work goes to the recovery copy at once; when the
    // session allows interaction, the save question is then asked, and false is returned when
    // the user cancels it (the logout should be cancelled; the copy stays).
    bool CommitSession(bool interactionAllowed);

private:
    bool Unsaved() const { return m_sources.HasUnsavedWork && m_sources.HasUnsavedWork(); }

    RecoveryStore& m_store;
    RecoveryWriter& m_writer;
    Sources m_sources;
    bool m_copyPosted = false;
};

}  // namespace quillane::app
