// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/view/answer_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace quillane::solver::view {

// Builds one row: the answer total, the number field, the up and down arrows, the File button, and
// a hidden note label.
AnswerBar::AnswerBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frameEditAnswer"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(new QLabel(QStringLiteral("解答数"), this));
    m_total = new QLabel(QStringLiteral("0"), this);
    m_total->setObjectName(QStringLiteral("lblTotalCount"));
    m_total->setMinimumWidth(60);
    layout->addWidget(m_total);
    layout->addWidget(new QLabel(QStringLiteral("番号"), this));
    m_number = new QLineEdit(QStringLiteral("1"), this);
    m_number->setObjectName(QStringLiteral("txtAnsNumber"));
    m_number->setFixedWidth(70);
    layout->addWidget(m_number);
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("udnAnswerUp"));
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("udnAnswerDown"));
    m_down->setArrowType(Qt::DownArrow);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    m_file = new QPushButton(QStringLiteral("File"), this);
    m_file->setObjectName(QStringLiteral("cmdFileConn"));
    layout->addWidget(m_file);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblAnswerNote"));
    m_note->setVisible(false);
    layout->addWidget(m_note);
    layout->addStretch();
    setFixedHeight(kHeight);

    // m_value changes only for an integer in 1..m_maximum, so text "0" leaves it as it was.
    // onNumberChanged still receives every edit as raw text, valid or not.
    connect(m_number, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        if (ok && n >= 1 && n <= m_maximum) {
            m_value = n;
        }
        if (onNumberChanged) {
            onNumberChanged(text);
        }
    });
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
    connect(m_file, &QPushButton::clicked, this, [this] {
        if (onFile) {
            onFile();
        }
    });
}

void AnswerBar::SetTotal(int answers) {
    m_total->setText(QString::number(answers));
}

void AnswerBar::SetNote(const QString& text) {
    m_note->setText(text);
    // An empty note hides the label, so it takes no room in the row.
    m_note->setVisible(!text.isEmpty());
}

void AnswerBar::SetNumberText(const QString& text) {
    // The field is left untouched when it already shows this text.
    if (m_number->text() != text) {
        m_number->setText(text);
    }
}

// A step that would leave 1..m_maximum is ignored. For example, at m_value = m_maximum, up does
// nothing. The field's text is not changed here; onUpDown receives the new number.
void AnswerBar::Step(int delta) {
    const int next = m_value + delta;
    if (next < 1 || next > m_maximum) {
        return;
    }
    m_value = next;
    if (onUpDown) {
        onUpDown(next);
    }
}

}  // namespace quillane::solver::view
