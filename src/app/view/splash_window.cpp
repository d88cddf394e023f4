// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/splash_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace quillane::app::view {

// Fixed at 480 by 280 pixels and centred on the primary screen's available area; without a primary
// screen no move is made.
SplashWindow::SplashWindow(const QString& musicFontFamily, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_musicFamily(musicFontFamily) {
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(480, 280);
    m_version = new QLabel(VersionText(), this);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    // The version label runs along the bottom with 24 px side margins, from y 236 to 260,
    // right-aligned.
    m_version->setGeometry(24, 236, 432, 24);
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

QString SplashWindow::VersionText() {
    // The three numbers come from the QUILLANE_VERSION_ macros.
    return QStringLiteral("Quillane Version %1.%2.%3")
        .arg(QUILLANE_VERSION_MAJOR)
        .arg(QUILLANE_VERSION_MINOR)
        .arg(QUILLANE_VERSION_PATCH);
}

void SplashWindow::ShowAndPaint() {
    show();
    raise();
    // repaint paints at once rather than scheduling a paint. processEvents then lets the window
    // system show the picture while user input stays queued.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The clock starts only after painting, so the minimum time counts from when the picture is
    // up; until then ShownMs is 0.
    m_shown.start();
}

// Returns at once when the window has already been shown for minimumMs. For example, 1500 ms shown
// with the default 2000 gives one loop of 500 ms. If ShowAndPaint never ran, it waits the full
// minimum.
void SplashWindow::WaitShown(int minimumMs) {
    // A precise timer ends a local event loop: the window keeps painting while the time runs.
    // (A coarse timer may fire a little early, hence the loop.)
    for (qint64 remaining = minimumMs - ShownMs(); remaining > 0;
         remaining = minimumMs - ShownMs()) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(remaining), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The background gradient runs from top to bottom.
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0xF7, 0xF3, 0xE8));
    background.setColorAt(1, QColor(0xE2, 0xD8, 0xBF));
    p.fillRect(rect(), background);
    p.setPen(QPen(QColor(0x6B, 0x4E, 0x1F), 2));
    p.drawRect(rect().adjusted(1, 1, -2, -2));

    // A five-line staff with a treble clef across the picture.
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.2));
    for (int i = 0; i < 5; ++i) {
        const double y = 150 + i * 12;
        p.drawLine(QPointF(30, y), QPointF(450, y));
    }
    // Without a music font only the staff, frame and title are drawn.
    if (!m_musicFamily.isEmpty()) {
        QFont music(m_musicFamily);
        music.setPixelSize(48);
        p.setFont(music);
        p.setPen(Qt::black);
        // One glyph from the music font sits at the staff's left end.
        p.drawText(QPointF(40, 186), QString(QChar(0xE050)));
        for (int i = 0; i < 4; ++i) {
            // Four more glyphs are drawn, each 70 px further right and 12 px higher: x 140, 210,
            // 280 and 350 at y 192, 180, 168 and 156.
            p.drawText(QPointF(140 + i * 70, 192 - i * 12), QString(QChar(0xE1D5)));
        }
    }
    QFont title = font();
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x3A, 0x2A, 0x10));
    // The title is centred in the band from y 40 to 110 across the full width.
    p.drawText(QRect(0, 40, width(), 70), Qt::AlignCenter, QStringLiteral("Quillane"));
}

}  // namespace quillane::app::view
