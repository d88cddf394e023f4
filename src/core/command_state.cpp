// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command_state.h"

namespace quillane::core {

// Get never inserts: a name with no entry returns one shared default state (enabled, unchecked,
// visible, no caption or image), so reading never grows the table or the list from Names.
const CommandState& CommandStateTable::Get(const QString& name) const {
    static const CommandState kDefault;
    const auto it = m_states.constFind(name);
    return it == m_states.constEnd() ? kDefault : *it;
}

// operator[] creates the entry on first use, and listeners are notified even when the new value
// equals the old one; the other setters follow the same pattern.
void CommandStateTable::SetEnabled(const QString& name, bool enabled) {
    m_states[name].enabled = enabled;
    Changed(name);
}

void CommandStateTable::SetChecked(const QString& name, bool checked) {
    m_states[name].checked = checked;
    Changed(name);
}

void CommandStateTable::SetVisible(const QString& name, bool visible) {
    m_states[name].visible = visible;
    Changed(name);
}

void CommandStateTable::SetCaption(const QString& name, const QString& caption) {
    m_states[name].caption = caption;
    Changed(name);
}

void CommandStateTable::SetImage(const QString& name, const QString& image) {
    m_states[name].image = image;
    Changed(name);
}

// A name with no entry reads as unchecked, so the first Toggle checks it and returns true.
bool CommandStateTable::Toggle(const QString& name) {
    const bool now = !Get(name).checked;
    SetChecked(name, now);
    return now;
}

int CommandStateTable::AddListener(Listener listener) {
    const int id = m_nextId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

// An id that is not registered changes nothing; ids come from m_nextId and are not reused within
// one table.
void CommandStateTable::RemoveListener(int id) {
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

// value() gives a copy, so every listener sees the state as it was when this change happened, even
// if an earlier listener changes the table.
void CommandStateTable::Changed(const QString& name) {
    const CommandState state = m_states.value(name);
    // Copy: a listener may add or remove listeners.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners) {
        listener(name, state);
    }
}

}  // namespace quillane::core
