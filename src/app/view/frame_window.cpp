// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/frame_window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>

#include "app/command_map.h"

namespace quillane::app::view {

// Builds the grey client area, then the menus, then applies the initial menu visibility to the
// shortcuts.
FrameWindow::FrameWindow(core::CommandStateTable& commands, CommandDispatcher& dispatcher,
                         CommandMirror& mirror, QWidget* parent)
    : QMainWindow(parent), m_commands(commands), m_dispatcher(dispatcher), m_mirror(mirror) {
    setObjectName(QStringLiteral("MDIMain"));
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("MDIClient"));
    m_client->setAutoFillBackground(true);
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window, QColor(0xAB, 0xAB, 0xAB));
    m_client->setPalette(palette);
    // The window watches its own client area so that a change of its size reaches onClientResized.
    m_client->installEventFilter(this);
    setCentralWidget(m_client);
    BuildMenus();
    SuspendHiddenShortcuts();
    // The table outlives the window: the listener checks that the window still exists.
    m_mirror.AddListener(
        [self = QPointer<FrameWindow>(this)](const QString& name, const core::CommandState&) {
            // Only the visibility of a menu can change which item shortcuts are reachable, so
            // changes to items are ignored.
            const MenuEntry* entry = FindMenuEntry(name);
            if (self && entry != nullptr && entry->kind == MenuEntry::Kind::Menu) {
                self->SuspendHiddenShortcuts();
            }
        });
}

// Entries must come in an order where each parent menu precedes its children: a parent not yet
// built gives null here, which for a menu means a top-level menu on the menu bar.
void FrameWindow::BuildMenus() {
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& entry : MenuEntries()) {
        QMenu* parentMenu = menus.value(entry.parent);
        switch (entry.kind) {
            case MenuEntry::Kind::Menu: {
                QMenu* menu = parentMenu ? parentMenu->addMenu(entry.caption)
                                         : menuBar()->addMenu(entry.caption);
                menu->setObjectName(entry.name);
                menus.insert(entry.name, menu);
                // A menu is stored and bound through its menu action, so the mirror can show, hide
                // or disable it like any item.
                m_actions.insert(entry.name, menu->menuAction());
                m_mirror.Bind(entry.name, menu->menuAction());
                break;
            }
            case MenuEntry::Kind::Separator: {
                QAction* separator = parentMenu->addSeparator();
                separator->setObjectName(entry.name);
                m_actions.insert(entry.name, separator);
                m_mirror.Bind(entry.name, separator);
                break;
            }
            case MenuEntry::Kind::Item: {
                QAction* action = parentMenu->addAction(entry.caption);
                action->setObjectName(entry.name);
                action->setCheckable(entry.checkable);
                if (!entry.shortcut.isEmpty()) {
                    action->setShortcuts(QKeySequence::listFromString(entry.shortcut));
                }
                // The name is copied, so the lambda does not depend on the entry after the loop.
                const QString name = entry.name;
                connect(action, &QAction::triggered, this, [this, name] {
                    m_dispatcher.Run(name);
                    // Qt toggles a checkable item by itself; the command decides.
                    m_mirror.Sync(name);
                });
                m_actions.insert(entry.name, action);
                m_mirror.Bind(entry.name, action);
                break;
            }
        }
    }
}

void FrameWindow::SuspendHiddenShortcuts() {
    // An item of a hidden menu takes no shortcut: its keys go to the score instead (F8 is a
    // note value outside the play mode, where the play menu is hidden).
    for (const MenuEntry& entry : MenuEntries()) {
        if (entry.kind != MenuEntry::Kind::Item || entry.shortcut.isEmpty()) {
            continue;
        }
        bool reachable = true;
        // Walks from the item's parent menu up to the top; one hidden ancestor is enough, e.g. an
        // item in a visible submenu of a hidden top menu loses its keys.
        for (const MenuEntry* menu = FindMenuEntry(entry.parent); menu != nullptr;
             menu = FindMenuEntry(menu->parent)) {
            reachable = reachable && m_commands.IsVisible(menu->name);
        }
        QAction* action = m_actions.value(entry.name);
        // The keys are rebuilt from the entry's string each time, so they come back when the menu
        // is shown again.
        action->setShortcuts(reachable ? QKeySequence::listFromString(entry.shortcut)
                                       : QList<QKeySequence>());
    }
}

void FrameWindow::CloseWithoutAsking() {
    m_closeWithoutAsking = true;
    close();
}

void FrameWindow::CloseForSessionEnd() {
    m_skipQuery = true;
    close();
}

// Once a close has been accepted, further close events pass at once, so onClose runs only the
// first time.
void FrameWindow::closeEvent(QCloseEvent* event) {
    if (m_closing) {
        event->accept();
        return;
    }
    // CloseWithoutAsking skips both the question and onClose; CloseForSessionEnd skips only the
    // question; a plain close asks onQueryClose and stops on false.
    if (!m_closeWithoutAsking && !m_skipQuery && onQueryClose && !onQueryClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    if (!m_closeWithoutAsking && onClose) {
        onClose();
    }
    event->accept();
}

bool FrameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_client && event->type() == QEvent::Resize && onClientResized) {
        onClientResized();
    }
    // The event is never consumed here; it always goes on to the base class.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace quillane::app::view
