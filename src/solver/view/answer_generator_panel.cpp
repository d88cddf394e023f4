// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/view/answer_generator_panel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace quillane::solver::view {

namespace {
// Twips to pixels.
constexpr int Px(int twips) {
    // Integer division truncates at 15 twips per pixel: the panel's 5895 × 2295 twips give 393 ×
    // 153 pixels, and a button's 400 twips give 26 pixels rather than 26.67.
    return twips / 15;
}
}  // namespace

AnswerGeneratorPanel::AnswerGeneratorPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picCreate"));
    // Without auto-fill a child widget does not paint its palette's Window colour, and the grey
    // would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(palette);
    resize(Px(kWidthTwips), Px(kHeightTwips));

    // Every button gets the same 1215 × 400 twip size (81 × 26 pixels); only the name, caption and
    // corner differ.
    const auto button = [this](const char* name, const QString& caption, int left, int top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(Px(left), Px(top), Px(1215), Px(400));
        return b;
    };
    m_chord = button("cmdChord", QStringLiteral("和音"), 240, 360);
    m_connect = button("cmdConnect", QStringLiteral("連結"), 1560, 360);
    m_cancel = button("cmdCancel", QStringLiteral("ｷｬﾝｾﾙ"), 900, 1800);
    m_cancel->hide();

    const auto bar = [this](const char* name, int top) {
        auto* p = new QProgressBar(this);
        p->setObjectName(QString::fromLatin1(name));
        p->setGeometry(Px(120), Px(top), Px(2655), Px(240));
        // Each bar counts in percent, from 0 to 100.
        p->setRange(0, 100);
        p->hide();
        return p;
    };
    m_progress1 = bar("prgCorrection1", 960);
    m_progress = bar("prgCorrection", 1260);
    m_progress2 = bar("prgCorrection2", 1560);

    m_indicator = new QLabel(this);
    m_indicator->setObjectName(QStringLiteral("lblIndicator"));
    m_indicator->setGeometry(Px(120), Px(840), Px(2655), Px(240));
    m_progressText = new QLabel(this);
    m_progressText->setObjectName(QStringLiteral("lblProgress"));
    // The label starts 120 twips in and is 240 twips narrower than the panel, so it ends 120 twips
    // before the right edge: 5655 twips, or 377 pixels.
    m_progressText->setGeometry(Px(120), Px(1500), Px(kWidthTwips - 240), Px(240));
}

void AnswerGeneratorPanel::SetProgressText(const QString& text) {
    // The whole text always shows: the label spans the panel, and a text wider than that is
    // written smaller until it fits.
    QFont font = this->font();
    // The size starts from the panel's font each time, not the label's current one, so a shorter
    // text after a long one is shown full size again.
    const int width = m_progressText->contentsRect().width();
    // The size drops half a point at a time and stops at 5 points. For example, a 9-point text
    // that first fits at 7.5 points takes three steps.
    while (QFontMetrics(font).horizontalAdvance(text) > width && font.pointSizeF() > 5) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    // The font is set before the text so that the label lays out the text in the reduced size.
    m_progressText->setFont(font);
    m_progressText->setText(text);
}

}  // namespace quillane::solver::view
