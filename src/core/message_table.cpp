// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/message_table.h"

#include "core/item_reader.h"
#include "core/text_file.h"

namespace quillane::core {

MessageTable::LoadStatus MessageTable::Load(const QString& path) {
    const Result<QString, FileReadError> file = ReadCp932TextFile(path);
    // Any read failure except a missing file, such as a file that is too large or not a plain
    // file, is reported as Unreadable.
    if (!file) {
        return file.error().status == FileReadError::Status::Missing ? LoadStatus::Missing
                                                                     : LoadStatus::Unreadable;
    }
    LoadFromText(*file);
    return LoadStatus::Ok;
}

void MessageTable::LoadFromText(const QString& text) {
    // Clearing first means a text with no items or a bad count leaves an empty table, not the
    // previous messages.
    m_messages.clear();
    m_declaredCount = 0;
    ItemReader reader(text);
    QString item;
    if (!reader.Next(item)) {
        return;
    }
    bool ok = false;
    // Blanks around the count are allowed; a count that is negative or not a number loads nothing.
    const int count = item.trimmed().toInt(&ok);
    if (!ok || count < 0) {
        return;
    }
    m_declaredCount = count;
    for (int i = 0; i < count && reader.Next(item); ++i) {
        // mid(4) drops the four-character running number, so "0001Saved" becomes "Saved"; an item
        // shorter than four characters becomes empty.
        m_messages.append(item.mid(4));
    }
}

bool MessageTable::Has(int n) const { return n >= 1 && n <= m_messages.size(); }

QString MessageTable::Text(int n) const {
    if (Has(n)) {
        return m_messages[n - 1];
    }
    return QStringLiteral("メッセージ %1 が見つかりません。").arg(n);
}

IPrompter::Answer MessageTable::Show(IPrompter& prompter, int n, IPrompter::Icon icon,
                                     IPrompter::Buttons buttons, const QString& title) const {
    return prompter.Show(Text(n), icon, buttons, title);
}

}  // namespace quillane::core
