// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/view/print_windows.h"

#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include "browser/view/web_view.h"

namespace quillane::browser::view {

namespace {
// Converts the twip measures of the layout to pixels at 15 twips a pixel, by integer division: 300
// twips gives 20 px, and 100 twips gives 6.
constexpr int Px(int twips) {
    return twips / 15;
}
}  // namespace

SelectDialog::SelectDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelect"));
    setWindowTitle(QStringLiteral("印刷"));
    setModal(true);
    auto* label = new QLabel(QStringLiteral("印刷するウィンドウを選択してください｡"), this);
    label->setGeometry(Px(240), Px(240), Px(4200), Px(300));
    m_comment = new QRadioButton(QStringLiteral("解説"), this);
    m_comment->setGeometry(Px(480), Px(720), Px(2400), Px(300));
    m_comment->setChecked(true);
    // The second option sits 100 twips below the first, the buttons 300 below the second.
    m_exercises = new QRadioButton(QStringLiteral("課題"), this);
    m_exercises->setGeometry(Px(480), Px(720 + 300 + 100), Px(2400), Px(300));
    // The button row starts at 2720 twips: the first option at 720, its 300 height, the 100 gap,
    // the second option's 300 height, and then 300 more. Px makes that 181 px.
    const int buttonTop = 720 + 300 + 100 + 300 + 300;
    auto* ok = new QPushButton(QStringLiteral("OK(&O)"), this);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    ok->setGeometry(Px(960), Px(buttonTop), Px(1215), Px(375));
    cancel->setGeometry(Px(2400), Px(buttonTop), Px(1215), Px(375));
    ok->setDefault(true);
    // The dialog is fixed at 4800/15 = 320 px wide and (2720 + 1000)/15 = 248 px high, so the twip
    // layout is never stretched.
    setFixedSize(Px(4800), Px(buttonTop + 1000));
    connect(ok, &QPushButton::clicked, this, [this] {
        // Result holds the text "1" when the second option is checked and "0" otherwise.
        // AskPrintWindow turns it back into that index.
        m_result = m_exercises->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Closing the window runs neither lambda, so m_result keeps whatever it held, which is
        // empty for a new dialog.
        m_result.clear();
        reject();
    });
}

int AskPrintWindow(QWidget* parent) {
    SelectDialog dialog(parent);
    dialog.exec();
    bool ok = false;
    // An empty Result, after Cancel or a closed window, fails toInt. ok then stays false and -1 is
    // returned.
    const int index = dialog.Result().toInt(&ok);
    return ok ? index : -1;
}

DrawBrowserWindow::DrawBrowserWindow(const QString& startingAddress, const QIcon& printIcon,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), m_startingAddress(startingAddress) {
    setObjectName(QStringLiteral("frmDrawBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(startingAddress);
    resize(Px(9015), Px(6690));
    if (const QScreen* screen = QApplication::primaryScreen()) {
        // Centres the window on the primary screen's available area. Without a primary screen it
        // stays where Qt places it.
        move(screen->availableGeometry().center() - rect().center());
    }
    m_print = new QPushButton(
        printIcon.isNull() ? style()->standardIcon(QStyle::SP_DialogSaveButton) : printIcon,
        QStringLiteral("印刷(&P)"), this);
    m_print->setObjectName(QStringLiteral("cmdPrint"));
    m_print->setGeometry(Px(120), Px(120), Px(855), Px(615));
    m_close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setGeometry(Px(1080), Px(120), Px(855), Px(615));
    m_view = new WebView(this);
    m_view->move(0, Px(840));
    connect(m_print, &QPushButton::clicked, this, [this] { PrintPage(); });
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });

    // Polls the view every 5 ms while a load runs, so the caption shows the loading text. Tick
    // stops the timer once the view is no longer busy.
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    connect(m_view, &QWebEngineView::titleChanged, this, [this](const QString& title) {
        // While the view is busy, the caption keeps the loading text from Tick instead of showing
        // titles from the half-loaded page.
        if (!m_view->Busy()) {
            setWindowTitle(title);
        }
    });
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool) {
        setWindowTitle(m_view->title());
        if (m_printPending) {
            m_printPending = false;
            // The view prints asynchronously: the printer lives until printing has finished.
            if (m_printer) {
                return;
            }
            m_printer = std::make_unique<QPrinter>();
            QPrintDialog dialog(m_printer.get(), this);
            if (dialog.exec() == QDialog::Accepted) {
                m_view->print(m_printer.get());
            } else {
                // Releasing the printer on cancel lets the next PrintPage open the dialog again.
                m_printer.reset();
            }
        }
    });
    // printFinished comes whether printing succeeded or not. Resetting here is what lets a later
    // print begin.
    connect(m_view, &QWebEngineView::printFinished, this, [this](bool) { m_printer.reset(); });
    if (!m_startingAddress.isEmpty()) {
        m_timer.start();
        m_view->Navigate(m_startingAddress);
    }
}

DrawBrowserWindow::~DrawBrowserWindow() = default;

void DrawBrowserWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the view below the button row at y = 56 and one pixel short of the right and bottom
    // edges. std::max guards a window smaller than that.
    m_view->resize(std::max(0, width() - 1), std::max(0, height() - m_view->y() - 1));
}

void DrawBrowserWindow::Tick() {
    if (m_view->Busy()) {
        setWindowTitle(QStringLiteral("読み込み中..."));
        return;
    }
    // Stopping here means the timer runs only while a page loads.
    m_timer.stop();
    setWindowTitle(m_view->title());
}

void DrawBrowserWindow::PrintPage() {
    // With no address there is nothing to reload, so the pending flag is not set.
    if (m_startingAddress.isEmpty()) {
        return;
    }
    // The page is loaded again; the print dialog opens once it is complete, so the whole
    // page is printed.
    m_printPending = true;
    m_timer.start();
    m_view->Navigate(m_startingAddress);
}

}  // namespace quillane::browser::view
