// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/command_state.h"

namespace quillane::app::view {

// Mirrors the command-state table into Qt actions: every change of a bound name's enabled,
// checked, visible, caption or image state is applied to its action at once. Menu items are
// bound by their names, toolbar buttons by "tb:" + key.
class CommandMirror {
public:
    using ImageLoader = std::function<QIcon(const QString& key)>;

    CommandMirror(core::CommandStateTable& commands, ImageLoader images);
    ~CommandMirror();
    CommandMirror(const CommandMirror&) = delete;
    CommandMirror& operator=(const CommandMirror&) = delete;

    // Binds an action and applies the table's current state to it.
    void Bind(const QString& name, QAction* action);
    // Applies the table's state of name to its action again (after Qt toggled a check by
    // itself).
    void Sync(const QString& name);
    // Also calls listener for every change (controls that are not actions: lamps, frames).
    int AddListener(core::CommandStateTable::Listener listener);

private:
    void Apply(const QString& name, const core::CommandState& state);

    core::CommandStateTable& m_commands;
    ImageLoader m_images;
    QHash<QString, QPointer<QAction>> m_actions;
    int m_listenerId = 0;
    std::vector<int> m_extraListeners;
};

}  // namespace quillane::app::view
