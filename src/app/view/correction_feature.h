#pragma once

#include <functional>
#include <memory>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/view/editor_feature.h"
#include "app/view/score_window.h"
#include "correction/correction.h"

namespace quillane::app {
class Shell;
}

namespace quillane::app::view {

// The Correct command (mnuFileCorrect, F9, toolbar "Check") in the running program: the
// extraction with its numbered refusals and red notes, then the checks and the verdict.
// Until the correction window exists beside the score, the verdict's headline, explanation
// and warning lines are shown in a message box and its notes and chord boxes are painted
// red in the score.
class CorrectionFeature {
public:
    CorrectionFeature(ProgramState& state, ScoreWindow& window, core::IPrompter& prompter,
                      CommandDispatcher& dispatcher, EditorFeature& editing,
                      std::function<Shell*()> shell);
    ~CorrectionFeature();

    // Runs the whole correction once.
    void Correct();

private:
    class Host;

    ProgramState& m_state;
    ScoreWindow& m_window;
    core::IPrompter& m_prompter;
    std::function<Shell*()> m_shell;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<correction::Correction> m_correction;
};

}  // namespace quillane::app::view
