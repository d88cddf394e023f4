// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

#include "core/prompter.h"

namespace quillane::app {

// Routes every user command to its handler. Commands are named like the menu items of the
// frame window ("mnuFileSave", "mnuSelectEdit"); the toolbar and the keyboard reach the same
// names (see CommandRouter). A feature connects itself with one line:
//
//     dispatcher.Register("mnuFileCorrect", [&] { correction.Run(); });
//
// A command without a handler does nothing: its menu item is present but inert until the
// feature that owns it registers. Registering a name again replaces the earlier handler.
//
// Every handler runs under the program's failure rule: an exception is caught, its
// description is shown in a plain message box and the program goes on. An
// UnknownChordGroupError (an outdated chord catalogue) instead goes to the fatal handler,
// which ends the program.
class CommandDispatcher {
public:
    using Handler = std::function<void()>;

    explicit CommandDispatcher(core::IPrompter& prompter) : m_prompter(prompter) {}

    void Register(const QString& command, Handler handler);
    bool Has(const QString& command) const { return m_handlers.contains(command); }

    // Runs the command's handler. Returns false when no handler is registered. A held
    // command does nothing (and returns true): its menu item is disabled as well.
    bool Run(const QString& command);

    // Holds or frees a command: while long work depends on the score, the commands that
    // would change it or open another file are held whatever route reaches them.
    void Hold(const QString& command, bool held);
    bool IsHeld(const QString& command) const { return m_held.contains(command); }

    // Runs any piece of work under the same failure rule (timer ticks, window events).
    void Guard(const std::function<void()>& work);

    // Called for an UnknownChordGroupError; without one the error's description is shown.
    void SetFatalChordGroupHandler(Handler handler) { m_fatalChordGroup = std::move(handler); }

private:
    core::IPrompter& m_prompter;
    QHash<QString, Handler> m_handlers;
    QSet<QString> m_held;
    Handler m_fatalChordGroup;
};

}  // namespace quillane::app
