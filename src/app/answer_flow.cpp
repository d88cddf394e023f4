// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/answer_flow.h"

namespace quillane::app {

// The view is held by reference, so it must outlive the flow. The lock starts in the given state
// and works through the dispatcher it is given.
AnswerFlow::AnswerFlow(ScoreLock::State lockState, CommandDispatcher& dispatcher,
                       DocumentSession& session, IAnswerView& view)
    : m_view(view), m_lock(lockState, dispatcher) {
    // Both signals lead to Forget. Because m_sessionLinks is the context object, the connections
    // end when that member is destroyed.
    QObject::connect(&session, &DocumentSession::ScoreReplaced, &m_sessionLinks,
                     [this] { Forget(); });
    QObject::connect(&session, &DocumentSession::ExerciseChanged, &m_sessionLinks,
                     [this] { Forget(); });
}

// Busy locks the score and turns off score input; not busy unlocks it and turns input back on.
void AnswerFlow::SetStageBusy(bool busy) {
    if (busy) {
        m_lock.Lock();
    } else {
        m_lock.Unlock();
    }
    m_view.SetScoreInput(!busy);
}

void AnswerFlow::Forget() {
    m_view.CloseAnswers();
    // A running stage keeps its count: the count is cleared only when GeneratorIdle reports that
    // no stage is at work.
    if (m_view.GeneratorIdle()) {
        m_view.ClearGeneratorCount();
    }
}

}  // namespace quillane::app
