// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/correction_flow.h"

namespace quillane::app {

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
        case CorrectionTag::Congratulation:
            m_tag = CorrectionTag::None;
            m_panel.FocusScore();
            break;
        case CorrectionTag::Generator:
            m_panel.ShowGeneratorPanel();
            break;
    }
}

}  // namespace quillane::app
