// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "app/command_dispatcher.h"
#include "app/document_session.h"
#include "app/score_lock.h"

namespace quillane::app {

// What the answer feature's control flow asks of the windows.
class IAnswerView {
public:
    virtual ~IAnswerView() = default;
    // The answers shown go: the answer pane and the answer bar close.
    virtual void CloseAnswers() = 0;
    // The generator panel has been shown and no stage works on it.
    virtual bool GeneratorIdle() const = 0;
    // The generator panel's count and progress text go.
    virtual void ClearGeneratorCount() = 0;
    // The score view takes the mouse and the keys, or only repaints.
    virtual void SetScoreInput(bool enabled) = 0;
};

// The answer feature's control flow: answers and counts belong to the exercise they were made
// for, so a replaced score or a changed exercise closes them (a running stage keeps its
// count); while a stage of the generator works, the score stays as the stage took it (the
// score-changing commands are held and the score view takes no input).
class AnswerFlow {
public:
    AnswerFlow(ScoreLock::State lockState, CommandDispatcher& dispatcher, DocumentSession& session,
               IAnswerView& view);

    // A stage of the generator starts (busy) or ends.
    void SetStageBusy(bool busy);
    // The score or its exercise was replaced.
    void Forget();
    bool ScoreLocked() const { return m_lock.Locked(); }

private:
    IAnswerView& m_view;
    ScoreLock m_lock;
    // Receiver of the session's signals; goes first, so no signal reaches a half-gone flow.
    QObject m_sessionLinks;
};

}  // namespace quillane::app
