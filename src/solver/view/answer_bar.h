// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

#include "solver/answer_browser.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quillane::solver::view {

// The answer bar frameEditAnswer: lblTotalCount, the answer number txtAnsNumber with its
// up-down control udnAnswer (Min 1, Max the number of answers), and cmdFileConn ("File").
class AnswerBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 30;
    explicit AnswerBar(QWidget* parent = nullptr);

    void SetTotal(int answers);
    void SetNumberText(const QString& text);
    void SetMaximum(int maximum) { m_maximum = maximum; }
    // The line beside the controls (lblAnswerNote), hidden while empty.
    void SetNote(const QString& text);
    QLabel* NoteLabel() const { return m_note; }
    int Value() const { return m_value; }

    QLineEdit* NumberBox() const { return m_number; }
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }
    QPushButton* FileButton() const { return m_file; }

    std::function<void(const QString&)> onNumberChanged;  // txtAnsNumber_Change
    std::function<void(int)> onUpDown;                    // udnAnswer moved
    std::function<void()> onFile;                         // cmdFileConn

private:
    void Step(int delta);

    QLabel* m_total = nullptr;
    QLineEdit* m_number = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QPushButton* m_file = nullptr;
    QLabel* m_note = nullptr;
    int m_value = 1;
    int m_maximum = 1;
};

}  // namespace quillane::solver::view
