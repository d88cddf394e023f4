// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace quillane::core {

// Reads a text with the classic comma-separated item rules used by the message file, the
// hint file and the chord catalogue: leading blanks are skipped; an item that begins with a
// double quote runs to the closing quote (quotes removed, the rest of the line up to the
// next comma or line end skipped); any other item runs to the next comma or line end, with
// trailing blanks removed. Line ends are CR LF, LF or CR. Items may be spread over lines.
class ItemReader {
public:
    explicit ItemReader(QString text);

    // The next item, or nothing at the end of the text.
    bool Next(QString& item);
    bool AtEnd() const;
    // Characters of the text consumed so far.
    qsizetype Position() const { return m_pos; }
    // 1-based line of the last item read, for error texts.
    int Line() const { return m_line; }

    // All items of a text.
    static QStringList ReadAll(const QString& text);

private:
    void SkipBlanks();
    void SkipSeparator();
    bool AtLineEnd() const;

    QString m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_pendingLines = 0;
};

}  // namespace quillane::core
