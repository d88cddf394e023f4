// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "core/prompter.h"

namespace quillane::core {

// The message table: every user-visible text that is not quoted in the code is message n
// of "Message1.mgt". The file holds a count followed by one item per message; the first four
// characters of each item are a running number and are dropped.
class MessageTable {
public:
    enum class LoadStatus { Ok, Missing, Unreadable };

    // Loads the file. A file with fewer items than its count keeps the items it has; the
    // rest read as a text that names the missing number.
    LoadStatus Load(const QString& path);
    // Fills the table from already decoded file text (tests and the loader share this).
    void LoadFromText(const QString& text);

    int Count() const { return static_cast<int>(m_messages.size()); }
    // Message n (1-based). A number outside the table or an item missing from the file gives
    // a text naming the number, never an empty box and never a crash.
    QString Text(int n) const;
    bool Has(int n) const;

    // Convenience: shows message n in a box with the given icon.
    IPrompter::Answer Show(IPrompter& prompter, int n,
                           IPrompter::Icon icon = IPrompter::Icon::None,
                           IPrompter::Buttons buttons = IPrompter::Buttons::Ok,
                           const QString& title = QString()) const;

private:
    QStringList m_messages;  // m_messages[i] is message i + 1
    int m_declaredCount = 0;
};

}  // namespace quillane::core
