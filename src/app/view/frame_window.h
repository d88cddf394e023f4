// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <functional>

#include "app/command_dispatcher.h"
#include "app/view/command_mirror.h"
#include "core/command_state.h"

namespace quillane::app::view {

// The frame window MDIMain: the menu bar of the command map, and the client area that holds
// the score window and the content browser at positions set in twips by the shell. Every menu
// command goes to the dispatcher by its item name.
class FrameWindow : public QMainWindow {
    Q_OBJECT
public:
    FrameWindow(core::CommandStateTable& commands, CommandDispatcher& dispatcher,
                CommandMirror& mirror, QWidget* parent = nullptr);

    // The area that holds the child windows.
    QWidget* ClientArea() const { return m_client; }
    // The action of a menu item, or null.
    QAction* Action(const QString& name) const { return m_actions.value(name); }

    // Asked when the window is about to close; false cancels the close.
    std::function<bool()> onQueryClose;
    // Called once the close is accepted, before the window goes.
    std::function<void()> onClose;
    // Called when the client area changes size.
    std::function<void()> onClientResized;

    // Closes without asking (the program ends after a fatal error).
    void CloseWithoutAsking();
    // Closes without the save question but through onClose (the end of a session).
    void CloseForSessionEnd();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void SuspendHiddenShortcuts();

    core::CommandStateTable& m_commands;
    CommandDispatcher& m_dispatcher;
    CommandMirror& m_mirror;
    QWidget* m_client = nullptr;
    QHash<QString, QAction*> m_actions;
    bool m_closing = false;
    bool m_closeWithoutAsking = false;
    bool m_skipQuery = false;
};

}  // namespace quillane::app::view
