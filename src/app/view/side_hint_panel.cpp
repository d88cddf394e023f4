// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/side_hint_panel.h"

namespace quillane::app::view {

// The widget is created under the frame's client area. For the Hint kind the constructor registers
// only an unloaded callback with the shared SidePanels, and no closing callback.
SideHintPanel::SideHintPanel(SidePanels& panels, QWidget* panelParent, core::IPrompter& prompter)
    : m_panels(panels), m_prompter(prompter) {
    m_widget = new editor::view::SimpleHintPanel(panelParent);
    m_widget->setObjectName(QStringLiteral("dlgDialog"));
    // A click on the panel or on "x" slides it out as CloseSidePanel does.
    m_widget->CloseRequested = [this] { Close(); };
    // This runs once SidePanels has slid the hint panel out and unloaded it. The QPointer check
    // covers a widget that has already been destroyed.
    m_panels.SetCallbacks(SidePanelKind::Hint, nullptr, [this] {
        if (m_widget) {
            m_widget->Close();
        }
    });
}

QString SideHintPanel::ShownKind() const {
    // Empty unless the hint is the panel now in the side slot, so a hidden widget's last kind is
    // not reported.
    return m_widget && m_panels.Kind() == SidePanelKind::Hint ? m_widget->ShownKind() : QString();
}

void SideHintPanel::Close() {
    // Closes only when the hint is what is shown; a correction window in the slot is left alone.
    if (m_panels.Kind() == SidePanelKind::Hint) {
        m_panels.CloseSidePanel();
    }
}

void SideHintPanel::Show(const QString& text, const QString& kind) {
    if (!m_widget) {
        return;
    }
    // While the congratulation runs, Show beeps and leaves any shown panel unchanged.
    if (congratulationRunning && congratulationRunning()) {
        m_prompter.Beep();
        return;
    }
    m_widget->Show(text, kind);
    // SidePanels closes any other open panel before this one slides in.
    m_panels.Show(SidePanelKind::Hint, m_widget, kWidthTwips, 10);
}

}  // namespace quillane::app::view
