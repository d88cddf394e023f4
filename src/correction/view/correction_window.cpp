// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/view/correction_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace quillane::correction::view {

namespace {
// Converts twips to pixels at 15 twips per pixel, truncating. For example, 2655 twips gives 177
// px, 4710 gives 314 px and 200 gives 13.
constexpr int Px(int twips) {
    return twips / 15;
}

// Stored colours are 0x00BBGGRR, so the low byte is red and the third byte is blue. kColourMarked
// (0x0000FF) becomes QColor(255, 0, 0).
QColor ColourOf(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The window's scroll bar is narrow: the labels of the result panel reach to 9 px from the
// window's right edge, and a wider bar would cut their last letters.
constexpr int kScrollBarWidth = 9;

// Changes only the scroll-bar extent; every other metric is taken from the base style. It is set
// on the vertical bar of the scroll area alone.
class NarrowScrollBarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ScrollBarExtent) {
            return kScrollBarWidth;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Every label is created word-wrapped, top-left aligned and with a see-through background, so the
// result panel's fill shows behind it. Position and size are given in twips.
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
    // The window starts disabled and hidden.
    setEnabled(false);
    hide();

    // The generator panel is created before the scroll area. Qt stacks later siblings on top, so
    // the scroll area covers it until ShowGeneratorPanel hides the scroll area.
    m_generator = new solver::view::AnswerGeneratorPanel(this);
    m_generator->move(0, 0);

    // The result panel and the list of faults scroll together; only up and down.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrCorrect"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area does not size the body. LayOutFaults does, which lets the body grow taller
    // than the viewport and scroll.
    m_scroll->setWidgetResizable(false);
    auto* narrow = new NarrowScrollBarStyle;
    // QWidget::setStyle does not take ownership of the style, so the scroll area is made its
    // parent and it is deleted with it.
    narrow->setParent(m_scroll);
    m_scroll->verticalScrollBar()->setStyle(narrow);
    // The scroll area covers the whole window; resizeEvent keeps it that way.
    m_scroll->setGeometry(rect());
    m_body = new QWidget;
    m_scroll->setWidget(m_body);

    m_result = new QWidget(m_body);
    m_result->setObjectName(QStringLiteral("picCorrect"));
    m_result->setAutoFillBackground(true);
    // The panel starts at 401 × 281 px. ShowDisplay later sets its height from the display's
    // panelHeight.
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
    // The where line starts at the list's top. ShowDisplay moves it below the list or the
    // explanation, whichever is last.
    m_where = NewLabel("lblCorWhere", m_result, 120, kListTop, 2655, kWhereHeight);
    m_where->setWordWrap(false);
    m_where->hide();

    m_faults = new QListWidget(m_body);
    m_faults->setObjectName(QStringLiteral("lstFaults"));
    m_faults->setWordWrap(true);
    m_faults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_faults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_faults->setSelectionMode(QAbstractItemView::SingleSelection);
    m_faults->hide();
    connect(m_faults, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit faultChosen(m_faults->row(item)); });
    // Stepping through the lines with the keys chooses each in turn.
    connect(m_faults, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list reports row -1, which is skipped. The focus test keeps row changes
        // that the list makes while it is not focused from choosing a fault.
        if (row >= 0 && m_faults->hasFocus()) {
            emit faultChosen(row);
        }
    });
    LayOutFaults();

    m_close = new QPushButton(QStringLiteral("x"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    // The close button is a child of the window, not of the scrolled body, so it stays in the
    // corner while the content scrolls. It is a 17 px square at (5, 5).
    m_close->setGeometry(Px(80), Px(80), Px(200) + 4, Px(200) + 4);
    m_close->setToolTip(QStringLiteral("閉じる"));
    // Keeps the button above the scroll area, which covers the whole window.
    m_close->raise();
    connect(m_close, &QPushButton::clicked, this, &CorrectionWindow::closeClicked);
    // Both advice buttons are children of the result panel, so they scroll with it. They sit at x
    // 28 px and 102 px, y 4 px, and each is 70 × 26 px.
    m_nearest = new QPushButton(QStringLiteral("修正案"), m_result);
    m_nearest->setObjectName(QStringLiteral("cmdNearest"));
    m_nearest->setGeometry(Px(420), Px(60), Px(1050), Px(390));
    m_hint = new QPushButton(QStringLiteral("ヒント"), m_result);
    m_hint->setObjectName(QStringLiteral("cmdHint"));
    m_hint->setGeometry(Px(1530), Px(60), Px(1050), Px(390));
    // Hidden until a caller shows them.
    ShowAdviceButtons(false);
}

void CorrectionWindow::ShowAdviceButtons(bool visible) {
    m_nearest->setVisible(visible);
    m_hint->setVisible(visible);
}

// Steps run in this order: headline, explanation, warning list, then the where line. The where
// line is placed below whichever block came last, then the panel is resized and the fault list is
// laid out under it.
void CorrectionWindow::ShowDisplay(const ResultDisplay& d) {
    m_list->clear();
    m_headline->clear();
    m_explanation->clear();
    m_headline->setText(d.headline);
    QPalette palette = m_headline->palette();
    // headlineColour uses the stored 0x00BBGGRR order.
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
    // With no warning list, the where line sits directly below the explanation. With a list, it
    // sits 60 twips (4 px) below the list.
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
    // Lines are measured with the where label's own font, so the break points match what is drawn
    // within 177 px.
    const QStringList lines = WhereLines(
        d.where, Px(2655), [&](const QString& t) { return metrics.horizontalAdvance(t); });
    // The label is at least its nominal height. Otherwise it takes one line spacing per line plus
    // 2 px; for example, 3 lines at 15 px spacing give 47 px.
    const int whereHeight =
        std::max<int>(Px(kWhereHeight), static_cast<int>(lines.size()) * metrics.lineSpacing() + 2);
    m_where->setText(lines.join(u'\n'));
    m_where->setGeometry(Px(120), Px(whereTop), Px(2655), whereHeight);
    m_where->setVisible(!d.where.isEmpty());
    // Only the extra height of a shown where line is added to the panel. An empty where line
    // leaves the panel exactly at panelHeight twips.
    const int grown = d.where.isEmpty() ? 0 : whereHeight - Px(kWhereHeight);
    m_result->resize(m_result->width(), Px(d.panelHeight) + grown);
    // Must follow the panel resize, because the fault list is placed from the panel's new height.
    LayOutFaults();
    m_scroll->verticalScrollBar()->setValue(0);
}

// Visibility is set before LayOutFaults, which decides from isHidden whether the list takes space.
void CorrectionWindow::ShowFaults(const QStringList& lines) {
    m_faults->clear();
    m_faults->addItems(lines);
    m_faults->setVisible(!lines.isEmpty());
    LayOutFaults();
    m_scroll->verticalScrollBar()->setValue(0);
}

void CorrectionWindow::ClearFaults() {
    ShowFaults({});
}

// The width of the fault list follows the window width, so a resize lays it out again.
void CorrectionWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    LayOutFaults();
}

void CorrectionWindow::LayOutFaults() {
    // With the fault list hidden, the body is just as tall as the result panel.
    int bottom = m_result->height();
    if (!m_faults->isHidden()) {
        // As wide as the labels above it, less the room of the scroll bar, so that the
        // lines keep their width whether the window scrolls or not.
        const int left = Px(120);
        // Kept between 40 px and 177 px. For a 194 px window, 194 − 8 − 9 − 1 = 176 px.
        const int width =
            std::max(Px(600), std::min(Px(2655), this->width() - left - kScrollBarWidth - 1));
        const int frame = m_faults->frameWidth();
        const int inner = width - 2 * frame;
        // The item's text is drawn inside a margin on either side; each line's height is
        // that of its text wrapped to what remains, so no line is cut.
        const int margin =
            m_faults->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_faults) + 1;
        // At least 1 px, so the measuring rectangle below never has zero or negative width.
        const int textWidth = std::max(1, inner - 2 * margin - 2);
        const QFontMetrics metrics(m_faults->font());
        int height = 2 * frame;
        for (int row = 0; row < m_faults->count(); ++row) {
            QListWidgetItem* item = m_faults->item(row);
            // The rectangle is 2^20 px tall so the measured height is never clipped. Wrapping
            // anywhere breaks text that has no spaces. Six pixels are added per line as item
            // padding.
            const int lineHeight =
                metrics
                    .boundingRect(QRect(0, 0, textWidth, 1 << 20),
                                  Qt::TextWordWrap | Qt::TextWrapAnywhere, item->text())
                    .height() +
                6;
            // Fixed heights per row, together with the list's scroll bars being off, make the list
            // exactly as tall as all its rows plus its frame. The outer window does the scrolling.
            item->setSizeHint(QSize(inner, lineHeight));
            height += lineHeight;
        }
        // The list is placed 4 px below the result panel.
        m_faults->setGeometry(left, bottom + Px(60), width, height);
        // geometry().bottom() is the last pixel row, hence the +1. An 8 px margin follows.
        bottom = m_faults->geometry().bottom() + 1 + Px(120);
    }
    // The body is never given zero height, even when the panel is empty.
    m_body->resize(width(), std::max(bottom, 1));
}

void CorrectionWindow::ClearExplanation() {
    m_explanation->clear();
}

void CorrectionWindow::ShowGeneratorPanel() {
    // 3255 twips gives a window 217 px high.
    resize(width(), Px(kGeneratorHeightTwips));
    m_result->hide();
    // The scroll area lies above the generator panel, so it must be hidden for the generator to be
    // seen.
    m_scroll->hide();
    m_generator->show();
}

void CorrectionWindow::ShowResultPanel() {
    m_generator->hide();
    m_result->show();
    m_scroll->show();
    // Raising the scroll area over the generator would cover the close button, so the close button
    // is raised after it.
    m_scroll->raise();
    m_close->raise();
}

}  // namespace quillane::correction::view
