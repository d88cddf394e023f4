// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_dispatcher.h"

#include <exception>

#include "core/chord_catalogue.h"

namespace quillane::app {

void CommandDispatcher::Register(const QString& command, Handler handler) {
    // insert on a QHash replaces any handler already stored under the same name, so each name has
    // at most one handler.
    m_handlers.insert(command, std::move(handler));
}

bool CommandDispatcher::Run(const QString& command) {
    const auto it = m_handlers.constFind(command);
    // The handler lookup comes before the held check, so a held name without a handler still
    // returns false.
    if (it == m_handlers.constEnd()) {
        return false;
    }
    if (m_held.contains(command)) {
        return true;
    }
    // Copy: the handler may register or replace handlers.
    const Handler handler = *it;
    // The copy is passed to Guard, so an exception from the handler follows the same failure rule
    // as any guarded work.
    Guard(handler);
    return true;
}

void CommandDispatcher::Hold(const QString& command, bool held) {
    if (held) {
        m_held.insert(command);
    } else {
        m_held.remove(command);
    }
}

void CommandDispatcher::Guard(const std::function<void()>& work) {
    try {
        work();
    } catch (const core::UnknownChordGroupError& error) {
        if (m_fatalChordGroup) {
            m_fatalChordGroup();
        } else {
            m_prompter.Show(QString::fromUtf8(error.what()));
        }
    } catch (const std::exception& error) {
        m_prompter.Show(QString::fromUtf8(error.what()));
    }
}

}  // namespace quillane::app
