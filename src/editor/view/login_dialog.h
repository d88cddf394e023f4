// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "core/message_table.h"
#include "core/prompter.h"
#include "editor/author_login.h"

class QLineEdit;

namespace quillane::editor::view {

// The author login window ("ﾛｸﾞｵﾝ"): a password box shown as "*", OK and "ｷｬﾝｾﾙ". OK compares
// with the reference and closes on a match; a wrong password leaves the window open with the
// text selected. Cancel closes and shows message 106. The typed text is wiped on close.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(const AuthorPasswordStore& store, const core::MessageTable& messages,
                core::IPrompter& prompter, QWidget* parent = nullptr);
    ~LoginDialog() override;

    QLineEdit* PasswordBox() const { return m_password; }

public slots:
    void Confirm();
    void reject() override;

private:
    void Wipe();

    const AuthorPasswordStore& m_store;
    const core::MessageTable& m_messages;
    core::IPrompter& m_prompter;
    QLineEdit* m_password = nullptr;
};

}  // namespace quillane::editor::view
