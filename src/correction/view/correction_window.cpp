// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/view/correction_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace quillane::correction::view {

namespace {
constexpr int Px(int twips) {
    return twips / 15;
}

QColor ColourOf(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QLabel* NewLabel(const char* name, QWidget* parent, int left, int top, int width, int height) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(Px(left), Px(top), Px(width), Px(height));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}
}  // namespace

CorrectionWindow::CorrectionWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCorrection"));
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0xF0, 0xF0, 0xF0)));
    resize(Px(kWidthTwips), Px(kHeightTwips));
    setEnabled(false);
    hide();

    m_generator = new solver::view::AnswerGeneratorPanel(this);
    m_generator->move(0, 0);

    m_result = new QWidget(this);
    m_result->setObjectName(QStringLiteral("picCorrect"));
    m_result->setAutoFillBackground(true);
    m_result->setGeometry(0, 0, Px(6015), Px(4215));

    m_headline = NewLabel("lblCorMSG1", m_result, 120, kHeadlineTop, 2655, kHeadlineHeight);
    QFont bold = m_headline->font();
    bold.setBold(true);
    m_headline->setFont(bold);
    m_explanation =
        NewLabel("lblCorMSG2", m_result, 120, kExplanationTop, 2655, kExplanationHeight);
    m_explanation->hide();
    m_list = new QListWidget(m_result);
    m_list->setObjectName(QStringLiteral("lstCorrection"));
    m_list->setGeometry(Px(120), Px(kListTop), Px(2655), Px(kListHeight));
    m_list->setWordWrap(true);
    m_list->hide();
    m_where = NewLabel("lblCorWhere", m_result, 120, kListTop, 2655, kWhereHeight);
    m_where->setWordWrap(false);
    m_where->hide();

    m_close = new QPushButton(QStringLiteral("x"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setGeometry(Px(80), Px(80), Px(200) + 4, Px(200) + 4);
    m_close->setToolTip(QStringLiteral("閉じる"));
    m_close->raise();
    connect(m_close, &QPushButton::clicked, this, &CorrectionWindow::closeClicked);
    m_nearest = new QPushButton(QStringLiteral("修正案"), m_result);
    m_nearest->setObjectName(QStringLiteral("cmdNearest"));
    m_nearest->setGeometry(Px(420), Px(60), Px(1050), Px(390));
    m_hint = new QPushButton(QStringLiteral("ヒント"), m_result);
    m_hint->setObjectName(QStringLiteral("cmdHint"));
    m_hint->setGeometry(Px(1530), Px(60), Px(1050), Px(390));
    ShowAdviceButtons(false);
}

void CorrectionWindow::ShowAdviceButtons(bool visible) {
    m_nearest->setVisible(visible);
    m_hint->setVisible(visible);
}

void CorrectionWindow::ShowDisplay(const ResultDisplay& d) {
    m_list->clear();
    m_headline->clear();
    m_explanation->clear();
    m_headline->setText(d.headline);
    QPalette palette = m_headline->palette();
    palette.setColor(QPalette::WindowText, ColourOf(d.headlineColour));
    m_headline->setPalette(palette);
    // The texts keep the carriage returns of the message table.
    m_headline->setText(QString(d.headline).replace(u'\r', u'\n'));
    if (!d.explanation.isEmpty()) {
        m_explanation->setText(QString(d.explanation).replace(u'\r', u'\n'));
        m_explanation->show();
    } else {
        m_explanation->hide();
    }
    int whereTop = kExplanationTop + kExplanationHeight;
    if (d.listVisible) {
        m_list->addItems(d.list);
        m_list->show();
        whereTop = kListTop + kListHeight + 60;
    } else {
        m_list->hide();
    }
    // The where line is broken by hand, after "：" or "、", since the label's own wrapping
    // would cut a voice's name in two; the label and the panel grow by the extra lines.
    const QFontMetrics metrics(m_where->font());
    const QStringList lines = WhereLines(
        d.where, Px(2655), [&](const QString& t) { return metrics.horizontalAdvance(t); });
    const int whereHeight =
        std::max<int>(Px(kWhereHeight), static_cast<int>(lines.size()) * metrics.lineSpacing() + 2);
    m_where->setText(lines.join(u'\n'));
    m_where->setGeometry(Px(120), Px(whereTop), Px(2655), whereHeight);
    m_where->setVisible(!d.where.isEmpty());
    const int grown = d.where.isEmpty() ? 0 : whereHeight - Px(kWhereHeight);
    m_result->resize(m_result->width(), Px(d.panelHeight) + grown);
}

void CorrectionWindow::ClearExplanation() {
    m_explanation->clear();
}

void CorrectionWindow::ShowGeneratorPanel() {
    resize(width(), Px(kGeneratorHeightTwips));
    m_result->hide();
    m_generator->show();
}

void CorrectionWindow::ShowResultPanel() {
    m_generator->hide();
    m_result->show();
    m_close->raise();
}

}  // namespace quillane::correction::view
