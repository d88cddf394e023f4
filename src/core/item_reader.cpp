// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/item_reader.h"

namespace quillane::core {

namespace {
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }
}  // namespace

ItemReader::ItemReader(QString text) : m_text(std::move(text)) {
    // A file may end with an end-of-file mark (Ctrl+Z); it is not text.
    while (!m_text.isEmpty() && (m_text.back() == QChar(0x1A))) {
        m_text.chop(1);
    }
}

bool ItemReader::AtLineEnd() const { return m_pos < m_text.size() && IsLineEnd(m_text[m_pos]); }

void ItemReader::SkipBlanks() {
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) {
        ++m_pos;
    }
}

// Consumes one separator after an item: a comma, or one line end (CR LF counts as one).
void ItemReader::SkipSeparator() {
    if (m_pos >= m_text.size()) {
        return;
    }
    if (m_text[m_pos] == u',') {
        ++m_pos;
        return;
    }
    if (m_text[m_pos] == u'\r') {
        ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == u'\n') {
            ++m_pos;
        }
        ++m_pendingLines;
        return;
    }
    if (m_text[m_pos] == u'\n') {
        ++m_pos;
        ++m_pendingLines;
    }
}

bool ItemReader::AtEnd() const {
    for (qsizetype i = m_pos; i < m_text.size(); ++i) {
        if (!IsBlank(m_text[i]) && !IsLineEnd(m_text[i])) {
            return false;
        }
    }
    return true;
}

bool ItemReader::Next(QString& item) {
    // Blank lines between items are not items: skip blanks and whole empty lines.
    for (;;) {
        SkipBlanks();
        if (m_pos < m_text.size() && IsLineEnd(m_text[m_pos])) {
            SkipSeparator();
            continue;
        }
        break;
    }
    if (m_pos >= m_text.size()) {
        return false;
    }
    m_line += m_pendingLines;
    m_pendingLines = 0;
    if (m_text[m_pos] == u'"') {
        ++m_pos;
        qsizetype close = m_text.indexOf(u'"', m_pos);
        if (close < 0) {
            close = m_text.size();
        }
        item = m_text.mid(m_pos, close - m_pos);
        m_pendingLines += static_cast<int>(item.count(u'\n'));
        m_pos = close < m_text.size() ? close + 1 : close;
        // The rest of the line up to the next comma or line end is skipped.
        while (m_pos < m_text.size() && m_text[m_pos] != u',' && !IsLineEnd(m_text[m_pos])) {
            ++m_pos;
        }
    } else {
        qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != u',' && !IsLineEnd(m_text[m_pos])) {
            ++m_pos;
        }
        item = m_text.mid(start, m_pos - start);
        while (!item.isEmpty() && IsBlank(item.back())) {
            item.chop(1);
        }
    }
    SkipSeparator();
    return true;
}

QStringList ItemReader::ReadAll(const QString& text) {
    ItemReader reader(text);
    QStringList items;
    QString item;
    while (reader.Next(item)) {
        items.append(item);
    }
    return items;
}

}  // namespace quillane::core
