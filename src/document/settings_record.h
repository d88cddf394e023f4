// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/result.h"

namespace quillane::document {

// Name of the content folder under the application folder (the browser's pages). The
// settings file is named after it, so the two always go together.
inline constexpr char kContentFolderName[] = "contents";

// The settings record: display options and the few values the program remembers between
// runs. Unused fields are kept exactly as read (their raw bytes) and written back unchanged.
// Strings are CP932 in the file; the members here are the decoded texts.
struct SettingsRecord {
    int16_t Reserved2 = 0;
    int16_t ChordMemberShown = 0;  // -1 the chord-member window menu item is checked
    QString HomePageAddress;       // 4-digit version number followed by the address
    int16_t ChordHintSuppressed = 0;
    QByteArray Unused6 = QByteArray(8, '\0');
    int16_t KeyNameLanguage = 0;  // 0 German, 1 English, 2 Japanese
    QByteArray Unused8 = QByteArray(16, '\0');
    QString MailAddress;  // 4-digit version number followed by the address
    int16_t Unused10 = 0;
    int16_t NotePanelShown = 0;    // -1 the note-name panel menu item is checked
    int16_t BrowserStartPage = 1;  // 1 introduction page, anything else the frameset page
    int16_t Unused14 = 0;
    int16_t StatusBarShown = -1;
    std::array<QByteArray, 4> Unused16To19;  // raw string bytes, without the length
    int16_t BrowserToolbarState = 1;         // 1 shown, 2 hidden, 0 counts as 1
    int16_t ToolbarShown = -1;
    std::array<QByteArray, 3> Unused22To24;

    bool operator==(const SettingsRecord&) const = default;
};

// Reads a record from the bytes of a settings file. Bytes after the record are ignored.
// Returns nothing when the bytes end before the record does (a short or damaged file).
// The two reserved string fields are read and dropped: they are always written empty.
std::optional<SettingsRecord> ParseSettingsRecord(const QByteArray& bytes);

// The bytes of a record: fields in order, no padding, int16 little-endian, every string as
// a 16-bit little-endian byte count and its CP932 bytes. Fails (nothing, with the reason in
// *error) when a text cannot be written in CP932 or a string is longer than 32767 bytes.
std::optional<QByteArray> SerializeSettingsRecord(const SettingsRecord& record,
                                                  QString* error = nullptr);

// File name of the settings file: "ZMR" + content folder name + ".cfg".
QString SettingsFileName();
// Full path of the settings file in the user's configuration folder.
QString DefaultSettingsFilePath();

// Why the settings file gave no record; the caller then goes on with the defaults.
struct SettingsReadError {
    enum class Status {
        Unreadable,  // missing, unreadable, a folder, FIFO or device, or larger than 1 MB
        Damaged,     // short or not a settings record
    };
    Status status = Status::Unreadable;
    QString text;  // the file reader's reason when Unreadable
};

// Reads the settings file's record. A missing, unreadable, short or damaged file fails, as
// does a folder, FIFO or device under its name (never waited on) or a file larger than 1 MB.
core::Result<SettingsRecord, SettingsReadError> ReadSettingsFile(const QString& path);

// Writes the record so that the file holds exactly that record; creates the folder when it
// is missing. The file is replaced only once the new content is complete, so a failed write
// keeps the previous settings; a folder, FIFO or device under the name is refused. Fails with
// the reason.
core::Result<void, QString> WriteSettingsFile(const QString& path, const SettingsRecord& record);

}  // namespace quillane::document
