// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <functional>

#include "app/view/side_panels.h"
#include "core/prompter.h"
#include "editor/chord_boxes.h"
#include "editor/view/chord_member_controls.h"

namespace quillane::app::view {

// The hint panel as side panel 1: its texts in a plain panel that slides in beside the score
// (10 ms between steps) and out again through CloseSidePanel. While the congratulation of a
// faultless answer runs it refuses to open, with a beep.
class SideHintPanel : public editor::IHintPanel {
public:
    static constexpr int kWidthTwips = 3600;

    // panelParent: the frame's client area.
    SideHintPanel(SidePanels& panels, QWidget* panelParent, core::IPrompter& prompter);

    QString ShownKind() const override;
    void Close() override;
    void Show(const QString& text, const QString& kind) override;

    // Whether the congratulation is running (set once the correction window exists).
    std::function<bool()> congratulationRunning;
    editor::view::SimpleHintPanel* Widget() const { return m_widget; }

private:
    SidePanels& m_panels;
    core::IPrompter& m_prompter;
    QPointer<editor::view::SimpleHintPanel> m_widget;
};

}  // namespace quillane::app::view
