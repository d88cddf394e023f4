// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document_session.h"

namespace quillane::app {

DocumentSession::DocumentSession(QObject* parent) : QObject(parent) {}

bool DocumentSession::LoadHarmonyFile(const QString& path) {
    // False both when no owner is set and when the owner reports no deferred error.
    return m_owner != nullptr && m_owner->LoadHarmonyFile(path);
}

void DocumentSession::ReportDeferredLoadError() {
    if (m_owner != nullptr) {
        m_owner->ReportDeferredLoadError();
    }
}

bool DocumentSession::SaveCheck() {
    // The || answers true without an owner, so callers may discard the score with no question
    // asked.
    return m_owner == nullptr || m_owner->SaveCheck();
}

void DocumentSession::FinishKeyboardNote() {
    if (m_owner != nullptr) {
        m_owner->FinishKeyboardNote();
    }
}

bool DocumentSession::OfferRecovery() {
    // The recovery offer is set apart from the owner, so a session with an owner but no offer
    // restores nothing.
    return m_recovery != nullptr && m_recovery->OfferRecovery();
}

}  // namespace quillane::app
