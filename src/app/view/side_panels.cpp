// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/side_panels.h"

namespace quillane::app::view {

SidePanels::SidePanels(LayoutState& placement, FrameLayout& layout,
                       std::function<void()> applyLayout, QObject* parent)
    : QObject(parent),
      m_placement(placement),
      m_layout(layout),
      m_applyLayout(std::move(applyLayout)),
      m_animation(this) {}

// Replaces any earlier pair for the kind. Either function may be empty; Close and Unload test each
// one before calling it.
void SidePanels::SetCallbacks(SidePanelKind kind, std::function<void()> closing,
                              std::function<void()> unloaded) {
    m_callbacks[kind] = {std::move(closing), std::move(unloaded)};
}

void SidePanels::Place() {
    // There is nothing to place while the layout has no panel column, as after Unload.
    if (!m_panel || !m_layout.SidePanelLoaded()) {
        return;
    }
    const TwipsRect& r = m_layout.Panel();
    // Twips become pixels by integer division, so fractional pixels are dropped.
    m_panel->setGeometry(r.left / kTwipsPerPixel, r.top / kTwipsPerPixel, r.width / kTwipsPerPixel,
                         r.height / kTwipsPerPixel);
}

void SidePanels::Show(SidePanelKind kind, QWidget* panel, int widthTwips, int pauseMs,
                      std::function<void()> done) {
    // If a different panel is open, its slide-out is started and Finish runs it to the end at
    // once. Its unloaded callback has then run and its column is gone before the new panel loads.
    // If the same panel is halfway out, Finish completes that slide-out first, and the panel then
    // slides in afresh.
    if (m_kind != SidePanelKind::None && m_panel != panel) {
        CloseSidePanel();
        Finish();
    } else if (m_closing) {
        Finish();
    }
    m_animation.Stop();
    m_panel = panel;
    m_kind = kind;
    m_closing = false;
    m_done = std::move(done);
    // The state tells the other features at once which panel is there.
    m_placement.SidePanel = kind;
    // A panel already loaded keeps its current column; widthTwips counts only for a fresh load.
    if (!m_layout.SidePanelLoaded()) {
        m_layout.LoadSidePanel(widthTwips);
    }
    Place();
    panel->show();
    panel->raise();
    m_animation.SetInterval(pauseMs);
    // Each tick takes one layout step, re-places the score window and browser, then the panel. The
    // tick that no longer moves runs done and returns false, which stops the timer.
    m_animation.Start([this] {
        const bool moved = m_layout.SlideInStep();
        m_applyLayout();
        Place();
        if (!moved && m_done) {
            // done is moved out and cleared before it runs, so a done that calls Show again keeps
            // the callback it installs.
            auto done = std::move(m_done);
            m_done = nullptr;
            done();
        }
        return moved;
    });
}

void SidePanels::CloseSidePanel() {
    Close(10);
}

void SidePanels::Close(int pauseMs) {
    // Ignored when no panel is recorded in the placement or here, or when a slide-out is already
    // under way, so repeated closes start only one slide.
    if (m_placement.SidePanel == SidePanelKind::None || m_kind == SidePanelKind::None ||
        m_closing) {
        return;
    }
    if (const auto it = m_callbacks.find(m_kind); it != m_callbacks.end() && it->second.first) {
        it->second.first();
    }
    m_closing = true;
    // A pending done from an unfinished slide-in is dropped, since that panel will not arrive in
    // place.
    m_done = nullptr;
    m_animation.SetInterval(pauseMs);
    m_animation.Start([this] {
        const bool moved = m_layout.SlideOutStep();
        m_applyLayout();
        Place();
        if (!moved) {
            Unload();
        }
        return moved;
    });
}

// Only a running slide is finished; its remaining steps run in a tight loop without the timer's
// pauses. A panel at rest is left as it is.
void SidePanels::Finish() {
    if (!m_animation.Running()) {
        return;
    }
    m_animation.Stop();
    if (m_closing) {
        while (m_layout.SlideOutStep()) {
        }
        Unload();
    } else {
        while (m_layout.SlideInStep()) {
        }
        m_applyLayout();
        Place();
        if (m_done) {
            auto done = std::move(m_done);
            m_done = nullptr;
            done();
        }
    }
}

void SidePanels::Unload() {
    // The kind is kept because the state is reset before the unloaded callback runs, so the
    // callback already sees an empty slot.
    const SidePanelKind kind = m_kind;
    m_layout.UnloadSidePanel();
    m_applyLayout();
    if (m_panel) {
        m_panel->hide();
    }
    m_panel = nullptr;
    m_kind = SidePanelKind::None;
    m_closing = false;
    m_placement.SidePanel = SidePanelKind::None;
    if (const auto it = m_callbacks.find(kind); it != m_callbacks.end() && it->second.second) {
        it->second.second();
    }
}

}  // namespace quillane::app::view
