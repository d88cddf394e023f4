// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_prompter.h"

#include <QApplication>
#include <QMessageBox>

namespace quillane::ui {

QtPrompter::QtPrompter(QWidget* parent, QString defaultTitle)
    : m_parent(parent), m_defaultTitle(std::move(defaultTitle)) {}

core::IPrompter::Answer QtPrompter::Show(const QString& text, Icon icon, Buttons buttons,
                                         const QString& title) {
    QMessageBox box(m_parent.data());
    // An empty title falls back to the title given at construction.
    box.setWindowTitle(title.isEmpty() ? m_defaultTitle : title);
    // Texts separate lines with a carriage return; Qt breaks lines on line feeds only.
    QString shown = text;
    // "\r\n" is replaced first; replacing a lone '\r' first would turn each "\r\n" into two line
    // feeds and leave a blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    switch (icon) {
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    // exec returns the standard button that was clicked; Ok falls through to the checks below.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            break;
    }
    // A box closed with its close button answers as its escape button would.
    if (box.clickedButton() == nullptr && buttons != Buttons::Ok) {
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    // Reached when Ok was clicked or when an Ok-only box was closed.
    return Answer::Ok;
}

void QtPrompter::Beep() {
    // Sounds the platform's alert beep; nothing is shown.
    QApplication::beep();
}

}  // namespace quillane::ui
