// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/correction_flow.h"

#include <set>

namespace quillane::app {

// Any tag other than Generator becomes None here, so Activate closes the window; only from
// Generator does the flow move to Correct and run the checks.
void CorrectionFlow::Correct() {
    // A window that shows a verdict (or congratulates) is closed by the next Correct.
    m_tag = m_tag != CorrectionTag::Generator ? CorrectionTag::None : CorrectionTag::Correct;
    Activate();
}

void CorrectionFlow::ShowGenerator() {
    m_tag = CorrectionTag::Generator;
    Activate();
}

void CorrectionFlow::Activate() {
    switch (m_tag) {
        // The tag drops to None before the checks run, so Failed and Faulty leave None and the
        // next Correct closes the window; only Faultless sets Congratulation for the next
        // activation.
        case CorrectionTag::Correct:
            m_tag = CorrectionTag::None;
            m_panel.ShowResultPanel();
            if (m_panel.RunChecks() == CheckResult::Faultless) {
                m_tag = CorrectionTag::Congratulation;
            }
            break;
        case CorrectionTag::None:
            m_panel.Close();
            break;
        // The congratulation is used up here: the score takes the focus, and the next activation
        // with None closes the window.
        case CorrectionTag::Congratulation:
            m_tag = CorrectionTag::None;
            m_panel.FocusScore();
            break;
        // The tag stays Generator, so each later activation shows the generator panel again.
        case CorrectionTag::Generator:
            m_panel.ShowGeneratorPanel();
            break;
    }
}

namespace {
// Appends each element of `from` not met before.
void AddOnce(const std::vector<int16_t>& from, std::set<int16_t>& met, std::vector<int16_t>& to) {
    // set::insert reports true only for a new element, so a value repeated within `from` is also
    // added once.
    for (int16_t e : from) {
        if (met.insert(e).second) {
            to.push_back(e);
        }
    }
}
}  // namespace

// Notes and boxes keep separate sets, and the chosen fault fills them first, so its elements never
// reach the light-red lists. Example: faults {3,5} and {5,7}, chosen 0: redNotes 3,5, otherNotes
// 7. A `chosen` beyond the list puts every fault's elements in the light-red lists.
editor::FaultMarks MarksOfFault(const std::vector<correction::Fault>& faults, size_t chosen) {
    editor::FaultMarks marks;
    std::set<int16_t> notes;
    std::set<int16_t> boxes;
    if (chosen < faults.size()) {
        AddOnce(faults[chosen].notes, notes, marks.redNotes);
        AddOnce(faults[chosen].boxes, boxes, marks.redBoxes);
    }
    for (size_t i = 0; i < faults.size(); ++i) {
        if (i != chosen) {
            AddOnce(faults[i].notes, notes, marks.otherNotes);
            AddOnce(faults[i].boxes, boxes, marks.otherBoxes);
        }
    }
    return marks;
}

}  // namespace quillane::app
