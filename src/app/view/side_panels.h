// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <utility>

#include "app/frame_layout.h"
#include "app/program_state.h"
#include "app/view/step_animation.h"

namespace quillane::app::view {

// The side panel beside the score window (the hint panel or the correction window): slides
// a panel widget in from the frame's right edge and out again in 300-twip steps, keeping the
// score window beside it, and closes one panel before another opens (CloseSidePanel). The
// geometry is FrameLayout's; the steps are paced by a timer, 10 ms apart, or at the next turn
// of the event loop for the correction window's own moves.
class SidePanels : public QObject {
    Q_OBJECT
public:
    // applyLayout places the score window and the browser from the layout.
    SidePanels(LayoutState& placement, FrameLayout& layout, std::function<void()> applyLayout,
               QObject* parent = nullptr);

    // Shows panel (a child of the frame's client area) as side panel `kind`, widthTwips wide,
    // sliding in; another open panel is closed first. pauseMs is the pause between steps
    // (10 for the hint panel, 0 for the correction window). done runs once it is in place.
    void Show(SidePanelKind kind, QWidget* panel, int widthTwips, int pauseMs,
              std::function<void()> done = nullptr);
    // Slides the open panel out (10 ms between steps) and unloads it: the score window takes
    // the browser's width, SidePanel becomes None. Does nothing when no panel is open.
    void CloseSidePanel();
    // The same with the given pause (the correction window closes itself without pauses).
    void Close(int pauseMs);
    // Ends a slide at once (the program closes, another panel must open now).
    void Finish();

    SidePanelKind Kind() const { return m_kind; }
    QWidget* Panel() const { return m_panel; }
    bool Sliding() const { return m_animation.Running(); }
    // Puts the panel widget where the layout has it.
    void Place();

    // What a panel kind does before it starts to close (the correction window ends its
    // congratulation) and once it has been unloaded (hidden).
    void SetCallbacks(SidePanelKind kind, std::function<void()> closing,
                      std::function<void()> unloaded);

private:
    void Unload();

    LayoutState& m_placement;  // its SidePanel says which panel is there
    FrameLayout& m_layout;
    std::function<void()> m_applyLayout;
    StepAnimation m_animation;
    QPointer<QWidget> m_panel;
    SidePanelKind m_kind = SidePanelKind::None;
    bool m_closing = false;
    std::function<void()> m_done;
    std::map<SidePanelKind, std::pair<std::function<void()>, std::function<void()>>> m_callbacks;
};

}  // namespace quillane::app::view
