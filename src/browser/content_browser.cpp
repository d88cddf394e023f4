// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/content_browser.h"

#include <exception>

#include "browser/link_rule.h"

namespace quillane::browser {

// A target name is mapped to its slot in m_frameAddress. Names are compared exactly, so "comment"
// gives −1.
int FrameIndexOfTarget(const QString& targetFrame) {
    if (targetFrame.isEmpty()) {
        return 0;
    }
    if (targetFrame == QLatin1String("Comment")) {
        return 1;
    }
    if (targetFrame == QLatin1String("Exercises")) {
        return 2;
    }
    return -1;
}

// A harmony link is cancelled on every path. It is refused with a warning, stopped by a cancelled
// save question, or handed to the score window after leaving all-display mode. Any other address
// is recorded for its frame and allowed.
bool ContentBrowser::BeforeNavigate(const QString& address, const QString& targetFrame) {
    try {
        if (IsHarmonyLink(address)) {
            const HarmonyLinkTarget target = ResolveHarmonyLink(address, m_appFolder);
            if (target.kind == HarmonyLinkTarget::Kind::Refused) {
                m_prompter.Show(target.message, core::IPrompter::Icon::Warning);
                return false;
            }
            if (!m_host.SaveCheck()) {
                return false;
            }
            if (m_host.AllDisplayOn()) {
                m_host.LeaveAllDisplay();
            }
            m_host.OpenInScoreWindow(target.path);
            return false;
        }
        FrameShown(address, targetFrame);
    } catch (const std::exception& error) {
        m_prompter.Show(QString::fromUtf8(error.what()));
        return !IsHarmonyLink(address);
    }
    return true;
}

// An index outside 0..2 returns a shared empty string, so the returned reference always stays
// valid.
const QString& ContentBrowser::FrameAddress(int index) const {
    static const QString none;
    return index >= 0 && index < 3 ? m_frameAddress[static_cast<size_t>(index)] : none;
}

// An address shown in an unknown frame name is not recorded.
void ContentBrowser::FrameShown(const QString& address, const QString& frameName) {
    const int index = FrameIndexOfTarget(frameName);
    if (index >= 0) {
        m_frameAddress[static_cast<size_t>(index)] = address;
    }
}

// Removing the address before prepending keeps each address once, with the newest first. A history
// of [b, a] becomes [a, b] when a completes again.
void ContentBrowser::NavigationCompleted(const QString& address) {
    if (address.isEmpty()) {
        return;
    }
    m_history.removeAll(address);
    m_history.prepend(address);
}

// The first four characters, the version, are dropped. An input of four characters or fewer leaves
// nothing, and the product's home page is used.
QString ContentBrowser::HomeAddress(const QString& contentHomeAddress, const QString& productHome) {
    const QString address = contentHomeAddress.mid(4);
    return address.isEmpty() ? productHome : address;
}

}  // namespace quillane::browser
