// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/browser_window.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QToolBar>

namespace quillane::app::view {

// Both children are built before the single LayOut call at the end, which sizes them to the
// current width and height.
BrowserWindow::BrowserWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmZMRBrowser"));
    setPalette(QApplication::palette());
    setAutoFillBackground(true);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbToolBar"));
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // One toolbar entry: the key names the action and is passed to onToolbarClick, the icon comes
    // from the current style, and the tooltip text is also the action's text.
    struct Button {
        const char* key;
        QStyle::StandardPixmap icon;
        QString toolTip;
    };
    const Button buttons[] = {
        {"Back", QStyle::SP_ArrowBack, QStringLiteral("戻る")},
        {"Forward", QStyle::SP_ArrowForward, QStringLiteral("進む")},
        {"Stop", QStyle::SP_BrowserStop, QStringLiteral("中止")},
        {"Refresh", QStyle::SP_BrowserReload, QStringLiteral("最新の情報に更新")},
        {"Home", QStyle::SP_DirHomeIcon, QStringLiteral("ホーム")},
        {"AllDisplay", QStyle::SP_TitleBarMaxButton, QStringLiteral("全画面表示")},
        {"Flip", QStyle::SP_ArrowUp, QStringLiteral("上下入替")},
        {"Print", QStyle::SP_FileIcon, QStringLiteral("印刷")},
    };
    for (const Button& b : buttons) {
        // The key names the button; the user reads its Japanese text.
        const QString key = QString::fromLatin1(b.key);
        QAction* action = m_toolBar->addAction(style()->standardIcon(b.icon), b.toolTip);
        action->setObjectName(key);
        action->setToolTip(b.toolTip);
        // The key is captured by value, so each action reports its own key. onToolbarClick is read
        // at click time, so a callback set after construction still gets clicks, and while it is
        // empty clicks do nothing.
        connect(action, &QAction::triggered, this, [this, key] {
            if (onToolbarClick) {
                onToolbarClick(key);
            }
        });
        // The keys in the table differ, so each action keeps its own entry for ToolAction.
        m_actions.insert(key, action);
    }
    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("brwWebBrowser"));
    m_page->setAutoFillBackground(true);
    // The page takes a white background of its own, apart from the application palette the window
    // uses.
    QPalette palette = m_page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_page->setPalette(palette);
    LayOut();
}

// The layout is redone at once, so the page moves as soon as the flag changes.
void BrowserWindow::SetToolbarVisible(bool visible) {
    m_toolbarVisible = visible;
    LayOut();
}

void BrowserWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void BrowserWindow::LayOut() {
    m_toolBar->setVisible(m_toolbarVisible);
    m_toolBar->setGeometry(0, 0, width(), kToolbarHeight);
    // For example, a 400×300 window with the toolbar shown puts the page at (0,32) with size
    // 393×261, and at (0,0) with size 393×293 when the toolbar is hidden; std::max keeps the sizes
    // from going below zero in tiny windows.
    const int top = m_toolbarVisible ? kToolbarHeight : 0;
    // The page leaves a margin of 100 twips below and to the right.
    m_page->setGeometry(0, top, std::max(0, width() - 7), std::max(0, height() - top - 7));
}

}  // namespace quillane::app::view
