// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "correction/fault_list.h"
#include "editor/fault_marks.h"

namespace quillane::app {

// What the next activation of the correction window does.
enum class CorrectionTag {
    Generator,       // the generator panel is shown: show it (again)
    Correct,         // run the checks and show the verdict
    None,            // the window closes
    Congratulation,  // the congratulation runs: the focus goes back to the score
};

// How the checks of an answer ended.
enum class CheckResult {
    Failed,     // the checks could not run; the reason has been shown
    Faulty,     // the verdict names a fault
    Faultless,  // the answer is congratulated
};

// What the correction window's control flow asks of the window.
class ICorrectionPanel {
public:
    virtual ~ICorrectionPanel() = default;
    // The result panel on top, the generator panel hidden.
    virtual void ShowResultPanel() = 0;
    // The generator panel alone, the window sliding in as the side panel.
    virtual void ShowGeneratorPanel() = 0;
    // Checks the answer and shows the verdict beside the score.
    virtual CheckResult RunChecks() = 0;
    // Slides the window out and unloads it.
    virtual void Close() = 0;
    // The score's main canvas takes the focus.
    virtual void FocusScore() = 0;
};

// The correction window's activation: a first Correct checks the answer and shows the
// verdict, a second Correct closes the window; during the congratulation Correct gives the
// focus back to the score; the Create command shows the generator panel instead.
class CorrectionFlow {
public:
    explicit CorrectionFlow(ICorrectionPanel& panel) : m_panel(panel) {}

    CorrectionTag Tag() const { return m_tag; }
    // The congratulation ends, the duck is clicked, the window is unloaded.
    void SetTag(CorrectionTag tag) { m_tag = tag; }

    // The Correct command found an answer to check.
    void Correct();
    // The Create command: the generator panel.
    void ShowGenerator();
    // Carries out what the tag says.
    void Activate();

private:
    ICorrectionPanel& m_panel;
    CorrectionTag m_tag = CorrectionTag::Generator;
};

// The marks when the student chooses fault `chosen` of the correction's list: its notes and
// chord boxes red, those of every other fault light red, except where the chosen fault has
// them too. Each element once, in the order of the list.
editor::FaultMarks MarksOfFault(const std::vector<correction::Fault>& faults, size_t chosen);

}  // namespace quillane::app
