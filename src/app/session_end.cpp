// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session_end.h"

namespace quillane::app {

void SessionEnd::SignalReceived() {
    m_requested = true;
    if (!m_startupOver) {
        // Start-up is still on the stack, perhaps in a box of its own: its boxes are
        // dismissed as they come, and the end follows once start-up has returned.
        m_view.DismissStartupBoxes(true);
        return;
    }
    m_view.Later([this] { End(); });
}

void SessionEnd::StartupOver() {
    if (m_startupOver) {
        return;
    }
    m_startupOver = true;
    m_view.DismissStartupBoxes(false);
    if (m_requested) {
        m_view.Later([this] { End(); });
    }
}

void SessionEnd::End() {
    if (m_dismissals < kMaxDismissals && m_view.DismissModal()) {
        ++m_dismissals;
        m_view.Later([this] { End(); });
        return;
    }
    m_view.CloseForSessionEnd();
}

}  // namespace quillane::app
