// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/prompter.h"

namespace quillane::ui {

// Message boxes and the beep through Qt: a modal QMessageBox with the requested icon and
// buttons over the given parent window, and QApplication::beep().
class QtPrompter final : public core::IPrompter {
public:
    // defaultTitle is used when a box is shown without a title (the frame caption).
    explicit QtPrompter(QWidget* parent = nullptr,
                        QString defaultTitle = QStringLiteral("Quillane"));

    void SetParent(QWidget* parent) { m_parent = parent; }
    void SetDefaultTitle(const QString& title) { m_defaultTitle = title; }

    Answer Show(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
                const QString& title = QString()) override;
    void Beep() override;

private:
    QPointer<QWidget> m_parent;
    QString m_defaultTitle;
};

}  // namespace quillane::ui
