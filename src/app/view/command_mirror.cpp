// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/command_mirror.h"

namespace quillane::app::view {

// Every change in the table reaches Apply through this listener, whose id is kept so the
// destructor can remove it.
CommandMirror::CommandMirror(core::CommandStateTable& commands, ImageLoader images)
    : m_commands(commands), m_images(std::move(images)) {
    m_listenerId = m_commands.AddListener(
        [this](const QString& name, const core::CommandState& state) { Apply(name, state); });
}

// Every listener added through this mirror is removed too, so the table keeps none of them once
// the mirror is gone.
CommandMirror::~CommandMirror() {
    m_commands.RemoveListener(m_listenerId);
    for (const int id : m_extraListeners) {
        m_commands.RemoveListener(id);
    }
}

// Binding a name again replaces its earlier action, and the current state is applied at once, so a
// new action never shows stale state.
void CommandMirror::Bind(const QString& name, QAction* action) {
    m_actions.insert(name, action);
    Apply(name, m_commands.Get(name));
}

void CommandMirror::Sync(const QString& name) {
    Apply(name, m_commands.Get(name));
}

int CommandMirror::AddListener(core::CommandStateTable::Listener listener) {
    const int id = m_commands.AddListener(std::move(listener));
    m_extraListeners.push_back(id);
    return id;
}

// Names with no bound action, or whose action has been destroyed (the QPointer is then null), are
// skipped. Checked state is applied only to checkable actions, and an empty caption or image keeps
// the current text or icon.
void CommandMirror::Apply(const QString& name, const core::CommandState& state) {
    QAction* action = m_actions.value(name);
    if (action == nullptr) {
        return;
    }
    action->setEnabled(state.enabled);
    action->setVisible(state.visible);
    if (action->isCheckable()) {
        action->setChecked(state.checked);
    }
    if (!state.caption.isEmpty()) {
        action->setText(state.caption);
    }
    if (!state.image.isEmpty() && m_images) {
        action->setIcon(m_images(state.image));
    }
}

}  // namespace quillane::app::view
