// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/view/login_dialog.h"

#include "editor/view/dialog_buttons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillane::editor::view {

// Checks the typed author password with AcceptLogin against the store. Each time the text is
// copied into a QByteArray, that copy goes through WipePassword. Wipe also clears the box on a
// match, on rejection and on destruction. reject is overridden, so Cancel and Escape (which
// QDialog routes through reject) both wipe and then call CancelLogin.
LoginDialog::LoginDialog(const AuthorPasswordStore& store, const core::MessageTable& messages,
                         core::IPrompter& prompter, QWidget* parent)
    : QDialog(parent), m_store(store), m_messages(messages), m_prompter(prompter) {
    setWindowTitle(QStringLiteral("ﾛｸﾞｵﾝ"));
    setModal(true);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    // These hints ask the input method not to predict, learn or display the password text.
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                    Qt::ImhNoPredictiveText);
    auto [ok, cancel, buttons] = MakeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_password);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &LoginDialog::Confirm);
    connect(cancel, &QPushButton::clicked, this, &LoginDialog::reject);
}

LoginDialog::~LoginDialog() {
    Wipe();
}

void LoginDialog::Wipe() {
    QByteArray typed = m_password->text().toUtf8();
    WipePassword(typed);
    m_password->clear();
}

void LoginDialog::Confirm() {
    QByteArray typed = m_password->text().toUtf8();
    const bool match = AcceptLogin(m_store, typed, m_prompter);
    // The local copy is wiped before branching, so it is cleared whether the password matched or
    // not.
    WipePassword(typed);
    if (match) {
        Wipe();
        accept();
        return;
    }
    // On a wrong password the dialog stays open. Focus returns to the box with the text selected,
    // so retyping replaces it.
    m_password->setFocus();
    m_password->selectAll();
}

void LoginDialog::reject() {
    Wipe();
    QDialog::reject();
    // CancelLogin runs after the base reject, so the dialog is already closed when it runs.
    CancelLogin(m_messages, m_prompter);
}

}  // namespace quillane::editor::view
