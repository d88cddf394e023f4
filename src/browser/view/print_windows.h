// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QIcon>
#include <QTimer>
#include <QWidget>
#include <memory>

class QPrinter;

class QRadioButton;
class QPushButton;

namespace quillane::browser::view {

class WebView;

// The window-choice dialog frmSelect: "解説" (0) or "課題" (1) to print.
class SelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectDialog(QWidget* parent = nullptr);
    // "0" or "1" after OK (the selected option), "" after Cancel or close.
    QString Result() const { return m_result; }

    QRadioButton* Option(int index) const { return index == 0 ? m_comment : m_exercises; }

private:
    QRadioButton* m_comment = nullptr;
    QRadioButton* m_exercises = nullptr;
    QString m_result;
};

// Asks which window to print; the chosen index, or -1 when the user cancelled.
int AskPrintWindow(QWidget* parent);

// The print window frmDrawBrowser: a page of its own with "印刷(&P)" (print through the system
// print dialog) and "閉じる(&C)". Its caption follows the page's title and reads
// "読み込み中..." while the page loads. Deletes itself when closed.
class DrawBrowserWindow : public QWidget {
    Q_OBJECT
public:
    // printIcon: the printer picture of the print button (a standard icon when null).
    explicit DrawBrowserWindow(const QString& startingAddress, const QIcon& printIcon = {},
                               QWidget* parent = nullptr);
    ~DrawBrowserWindow() override;

    const QString& StartingAddress() const { return m_startingAddress; }
    WebView* View() const { return m_view; }
    // Loads the page again and opens the print dialog; nothing without an address.
    void PrintPage();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Tick();

    QString m_startingAddress;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
    WebView* m_view = nullptr;
    QTimer m_timer;
    bool m_printPending = false;
    std::unique_ptr<QPrinter> m_printer;
};

}  // namespace quillane::browser::view
