// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

class QToolBar;
class QAction;

namespace quillane::app::view {

// The content browser frmZMRBrowser below the score window: its toolbar (keys "Back",
// "Forward", "Stop", "Refresh", "Home", "AllDisplay", "Flip", "Print") and the page area.
// The page area is empty: the web view arrives with the browser feature, which connects to
// onToolbarClick and fills PageArea().
class BrowserWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kToolbarHeight = 32;  // 480 twips

    explicit BrowserWindow(QWidget* parent = nullptr);

    // The address loaded when the window loads; empty means none.
    void SetStartingAddress(const QString& address) { m_startingAddress = address; }
    const QString& StartingAddress() const { return m_startingAddress; }

    // Shows or hides the toolbar; the page moves to the toolbar's bottom (0 when hidden).
    void SetToolbarVisible(bool visible);
    bool ToolbarVisible() const { return m_toolbarVisible; }

    QToolBar* ToolBar() const { return m_toolBar; }
    QWidget* PageArea() const { return m_page; }
    QAction* ToolAction(const QString& key) const { return m_actions.value(key); }

    // A toolbar button was clicked, by key. Nothing is connected until the browser feature is.
    std::function<void(const QString& key)> onToolbarClick;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    QToolBar* m_toolBar = nullptr;
    QWidget* m_page = nullptr;
    QHash<QString, QAction*> m_actions;
    QString m_startingAddress;
    bool m_toolbarVisible = true;
};

}  // namespace quillane::app::view
