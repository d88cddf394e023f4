// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/view/chord_member_controls.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include "editor/zoom.h"

namespace quillane::editor::view {

namespace {

// 0x00BBGGRR as a colour.
QColor ColourOf(int32_t bgr) {
    // The low byte is red. For example, 0x000000FF gives (255, 0, 0) and 0x00FF0000 gives (0, 0,
    // 255).
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The result fills a member button: the colour's #rrggbb name plus a 1 px gray border.
QString Background(int32_t bgr) {
    return QStringLiteral("background-color: %1; border: 1px solid gray;")
        .arg(ColourOf(bgr).name());
}

QFont BoldFont(double points) {
    QFont font;
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// Both tables are indexed by the button index 0 to 4, the same index ClickMemberButton receives.
const char* const kCaptions[] = {"W", "S", "A", "T", "B"};
const char* const kTips[] = {"全体", "ｿﾌﾟﾗﾉ", "ｱﾙﾄ", "ﾃﾉｰﾙ", "ﾊﾞｽ"};

}  // namespace

ChordMemberControls::ChordMemberControls(ChordBoxes& boxes, QWidget* memberCanvas,
                                         QWidget* linkParent, QObject* parent)
    : QObject(parent), m_boxes(boxes) {
    // The buttons are 15 px wide and placed 16 px apart from x = 8, leaving a 1 px gap; button 4
    // starts at x = 72. Mouse tracking and the event filter route Enter, Leave and release to
    // eventFilter.
    for (int i = 0; i < 5; ++i) {
        auto* button = new QLabel(QString::fromLatin1(kCaptions[i]), memberCanvas);
        button->setObjectName(QStringLiteral("lblChordBuild(%1)").arg(i));
        button->setToolTip(QString::fromUtf8(kTips[i]));
        button->setAlignment(Qt::AlignCenter);
        button->setGeometry(8 + 16 * i, 216, 15, 15);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        m_buttons[static_cast<size_t>(i)] = button;
        PaintButton(i, false);
    }
    m_degree = new QLabel(memberCanvas);
    m_degree->setObjectName(QStringLiteral("lblChordName(0)"));
    m_degree->setGeometry(100, 216, 69, 17);
    m_degree->setAlignment(Qt::AlignCenter);
    m_degree->setFont(BoldFont(11.25));
    m_letter = new QLabel(memberCanvas);
    m_letter->setObjectName(QStringLiteral("lblChordName(1)"));
    m_letter->setGeometry(96, 24, 69, 17);
    m_letter->setAlignment(Qt::AlignCenter);
    m_letter->setFont(BoldFont(9.75));
    m_error = new QLabel(QStringLiteral("課題に一致する音がありません"), memberCanvas);
    m_error->setObjectName(QStringLiteral("lblSelChordErr"));
    QFont small;
    small.setPointSizeF(8.25);
    m_error->setFont(small);
    m_error->setStyleSheet(QStringLiteral("color: red;"));
    m_error->move(8, 5);
    // adjustSize fits the label to its text. It stays hidden until Sync shows it according to
    // errorShown.
    m_error->adjustSize();
    m_error->hide();

    // The link belongs to linkParent, not the member canvas, and stays hidden until
    // SetLinkVisible(true).
    m_link = new QLabel(QStringLiteral("Open"), linkParent);
    m_link->setObjectName(QStringLiteral("lblChordOpen"));
    m_link->setAlignment(Qt::AlignCenter);
    m_link->setGeometry(4, 228, 44, 16);
    m_link->setMouseTracking(true);
    m_link->installEventFilter(this);
    m_link->setStyleSheet(QStringLiteral(
        "color: rgb(150,150,150); border: 1px solid rgb(150,150,150); border-radius: 6px;"));
    m_link->hide();
    // Record must run after every setGeometry, setFont and adjustSize above, because SetZoom
    // scales from what it records here as the 100 % state.
    for (QLabel* button : m_buttons) {
        Record(button);
    }
    for (QLabel* label : {m_degree, m_letter, m_error, m_link}) {
        Record(label);
    }

    m_timer = new QTimer(this);
    m_timer->setInterval(ChordWindowSlider::kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &ChordMemberControls::Step);

    // The handler already installed runs first and Sync runs after it, so installing these
    // controls keeps any earlier listener.
    std::function<void()> previous = m_boxes.Changed;
    m_boxes.Changed = [this, previous] {
        if (previous) {
            previous();
        }
        Sync();
    };
    // A window request from the boxes drives the same slide as a click on the link.
    m_boxes.RequestWindow = [this](bool open) { Slide(open); };
    Sync();
}

void ChordMemberControls::Record(QWidget* widget) {
    m_placed.push_back({widget, widget->geometry(), widget->font()});
}

// Each call scales from the recorded 100 % values, so repeated zoom changes don't compound. Point
// sizes scale by percent / 100 (11.25 pt at 200 % becomes 22.5); pixel sizes go through ToScreen;
// a font with neither is reapplied unchanged.
void ChordMemberControls::SetZoom(int percent) {
    const auto scale = [percent](int pixels) { return ToScreen(pixels, percent); };
    for (const Placed& p : m_placed) {
        QFont font = p.font100;
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * percent / 100.0);
        } else if (font.pixelSize() > 0) {
            font.setPixelSize(scale(font.pixelSize()));
        }
        p.widget->setFont(font);
        p.widget->setGeometry(scale(p.at100.x()), scale(p.at100.y()), scale(p.at100.width()),
                              scale(p.at100.height()));
    }
}

void ChordMemberControls::SetLinkVisible(bool visible) {
    m_link->setVisible(visible);
    if (visible) {
        m_link->raise();
    }
}

void ChordMemberControls::PaintButton(int index, bool hover) {
    // Hover takes priority over selection: a hovered chosen button shows the hover colour until
    // the pointer leaves.
    const int32_t colour = hover                                    ? kMemberButtonHoverColour
                           : m_boxes.Window().chosenButton == index ? kSelectedChordBoxColour
                                                                    : kMemberButtonColour;
    m_buttons[static_cast<size_t>(index)]->setStyleSheet(Background(colour));
}

void ChordMemberControls::Sync() {
    const ChordMemberWindowState& w = m_boxes.Window();
    for (int i = 0; i < 5; ++i) {
        // underMouse keeps the hover colour on the button under the pointer when the state
        // changes.
        PaintButton(i, m_buttons[static_cast<size_t>(i)]->underMouse());
    }
    m_degree->setText(w.degreeName);
    m_letter->setText(w.letterName);
    m_error->setVisible(w.errorShown);
}

bool ChordMemberControls::Sliding() const {
    return m_timer->isActive();
}

void ChordMemberControls::ClickLink() {
    // The caption decides the direction: "Open" slides open, and any other caption slides closed.
    Slide(m_slider.LinkCaption() == QLatin1String("Open"));
}

void ChordMemberControls::Slide(bool open) {
    m_slider.Start(open);
    // The timer runs only while the slider reports it is running, so a Start that leaves nothing
    // to move also stops the timer.
    if (m_slider.Running()) {
        m_timer->start();
    } else {
        m_timer->stop();
    }
}

void ChordMemberControls::CloseNow() {
    m_timer->stop();
    // A fresh slider gives the resting state. Its link caption and a viewport left of 0 are
    // applied at once, and WindowSlid(false) reports the close.
    m_slider = ChordWindowSlider();
    if (SetViewportLeft) {
        SetViewportLeft(0);
    }
    m_boxes.Window().open = false;
    m_link->setText(m_slider.LinkCaption());
    if (WindowSlid) {
        WindowSlid(false);
    }
}

void ChordMemberControls::Step() {
    const bool more = m_slider.Tick();
    if (SetViewportLeft) {
        SetViewportLeft(m_slider.Left());
    }
    // The open flag and the link caption change only after the last tick, so during a slide the
    // window state still reports the old value.
    if (more) {
        return;
    }
    m_timer->stop();
    const bool open = m_slider.Opening();
    m_boxes.Window().open = open;
    m_link->setText(m_slider.LinkCaption());
    if (WindowSlid) {
        WindowSlid(open);
    }
}

bool ChordMemberControls::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The link swaps its hover style on Enter and Leave and consumes a left-button release. Every
    // other event passes on.
    if (watched == m_link) {
        if (type == QEvent::Enter) {
            m_link->setStyleSheet(QStringLiteral(
                "color: blue; text-decoration: underline; border: 1px solid rgb(150,150,150);"
                " border-radius: 6px;"));
        } else if (type == QEvent::Leave) {
            m_link->setStyleSheet(
                QStringLiteral("color: rgb(150,150,150); border: 1px solid rgb(150,150,150);"
                               " border-radius: 6px;"));
        } else if (type == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            ClickLink();
            return true;
        }
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        if (watched != m_buttons[static_cast<size_t>(i)]) {
            continue;
        }
        // Enter and Leave repaint the button. A left-button release is handed to the boxes and
        // consumed.
        if (type == QEvent::Enter || type == QEvent::Leave) {
            PaintButton(i, type == QEvent::Enter);
        } else if (type == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_boxes.ClickMemberButton(i);
            return true;
        }
    }
    return false;
}

SimpleHintPanel::SimpleHintPanel(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("dlgDialog"));
    setWordWrap(true);
    setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Room above the text for "x" and below it for the check box.
    setStyleSheet(
        QStringLiteral("QLabel#dlgDialog { background-color: #ffffe8; "
                       "border: 1px solid gray; padding: 20px 6px 30px 6px; }"));
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setText(QStringLiteral("x"));
    m_close->setToolTip(QStringLiteral("閉じる"));
    m_close->setAutoRaise(true);
    m_close->setGeometry(2, 2, 18, 18);
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (CloseRequested) {
            CloseRequested();
        } else {
            Close();
        }
    });
    m_suppress = new QCheckBox(QStringLiteral("今後このﾒｯｾｰｼﾞを表示しない"), this);
    m_suppress->setObjectName(QStringLiteral("chkVisible"));
    m_suppress->hide();
    hide();
}

void SimpleHintPanel::Close() {
    // The kind is read before it is cleared, and the check box is read before it is hidden, so
    // ChordHintClosed gets the state the user left.
    const bool chordHint = m_kind == QLatin1String("Chord");
    m_kind.clear();
    clear();
    hide();
    // The chord-input hint keeps the box's answer for the next chord boxes and runs.
    if (chordHint && ChordHintClosed) {
        ChordHintClosed(m_suppress->isChecked());
    }
    m_suppress->hide();
}

void SimpleHintPanel::Show(const QString& text, const QString& kind) {
    m_kind = kind;
    setText(text);
    // Each Show unticks the box and shows it only for "Chord". The close button is enabled only
    // for "Hint" and "Chord".
    m_suppress->setChecked(false);
    m_suppress->setVisible(kind == QLatin1String("Chord"));
    m_close->setEnabled(kind == QLatin1String("Hint") || kind == QLatin1String("Chord"));
    // The box is placed 26 px above the bottom of the panel's current size. std::max keeps it at 0
    // when the panel is small: a height of 20 gives y = 0.
    m_suppress->setGeometry(6, std::max(0, height() - 26), std::max(0, width() - 12), 22);
    show();
    raise();
}

void SimpleHintPanel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    // The file details are shown without enabling the panel: they take no clicks.
    if (m_kind == QLatin1String("Hint") || m_kind == QLatin1String("Chord")) {
        if (CloseRequested) {
            CloseRequested();
        } else {
            Close();
        }
    }
}

}  // namespace quillane::editor::view
