// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace quillane::core {

// State of one command as the menus and the toolbar show it.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    QString caption;  // empty: keep the caption the view was built with
    QString image;    // toolbar image key, for buttons whose image changes ("NoteQr")
};

// The menu and toolbar states, keyed by command name: menu items by their names
// ("mnuFileSave"), toolbar buttons by "tb:" + their key ("tb:Save"), lamps by their control
// names ("lblLed1(0)") with `checked` meaning lit. Logic changes this table; the Qt layer
// mirrors every change into the real menus, buttons and lamps.
class CommandStateTable {
public:
    using Listener = std::function<void(const QString& name, const CommandState& state)>;

    const CommandState& Get(const QString& name) const;
    bool IsEnabled(const QString& name) const { return Get(name).enabled; }
    bool IsChecked(const QString& name) const { return Get(name).checked; }
    bool IsVisible(const QString& name) const { return Get(name).visible; }

    void SetEnabled(const QString& name, bool enabled);
    void SetChecked(const QString& name, bool checked);
    void SetVisible(const QString& name, bool visible);
    void SetCaption(const QString& name, const QString& caption);
    void SetImage(const QString& name, const QString& image);
    // Toggles the check and returns the new state.
    bool Toggle(const QString& name);

    // Called after every change; returns an id for RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int id);

    QStringList Names() const { return m_states.keys(); }

    static QString ToolButton(const QString& key) { return QStringLiteral("tb:") + key; }

private:
    void Changed(const QString& name);

    QHash<QString, CommandState> m_states;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 1;
};

}  // namespace quillane::core
