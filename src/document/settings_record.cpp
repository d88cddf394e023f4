// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/settings_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/cp932.h"
#include "core/file_read.h"

namespace quillane::document {

namespace {

// Sequential reader over the record bytes; any read past the end marks the record short.
class RecordReader {
public:
    // Keeps a reference to bytes, so the QByteArray must outlive the reader.
    explicit RecordReader(const QByteArray& bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_ok; }

    int16_t Int16() {
        // Little-endian: bytes 0x34 0x12 give 0x1234; a short read returns 0 with the reader
        // already marked failed.
        const QByteArray raw = Raw(2);
        if (raw.size() < 2) {
            return 0;
        }
        return static_cast<int16_t>(static_cast<uint8_t>(raw[0]) |
                                    (static_cast<uint8_t>(raw[1]) << 8));
    }

    // The bytes of a length-prefixed string, without the length.
    QByteArray StringBytes() {
        const int16_t length = Int16();
        // A negative length fails the record; length 0 reads nothing and returns an empty array.
        if (length < 0) {
            m_ok = false;
            return {};
        }
        return Raw(length);
    }

    QByteArray Raw(qsizetype count) {
        // Once failed, every later read returns empty, so a parse can run to its end and test Ok()
        // once.
        if (!m_ok || m_pos + count > m_bytes.size()) {
            m_ok = false;
            return {};
        }
        const QByteArray part = m_bytes.mid(m_pos, count);
        m_pos += count;
        return part;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

class RecordWriter {
public:
    void Int16(int16_t value) {
        // Low byte first, matching RecordReader::Int16: -1 is written as FF FF.
        const auto bits = static_cast<uint16_t>(value);
        m_bytes.append(static_cast<char>(bits & 0xFF));
        m_bytes.append(static_cast<char>(bits >> 8));
    }

    void StringBytes(const QByteArray& bytes) {
        // 32767 is the largest length the signed 16-bit prefix holds; a longer string writes
        // nothing, not even its length, and the error is recorded.
        if (bytes.size() > 32767) {
            Fail(QStringLiteral("Settings text too long"));
            return;
        }
        Int16(static_cast<int16_t>(bytes.size()));
        m_bytes.append(bytes);
    }

    void Text(const QString& text) {
        const std::optional<QByteArray> encoded = core::EncodeCp932(text);
        // A text that does not encode writes nothing, so the bytes stop matching the layout; the
        // recorded error makes SerializeSettingsRecord discard them.
        if (!encoded) {
            Fail(QStringLiteral("Settings text not representable in CP932: ") + text);
            return;
        }
        StringBytes(*encoded);
    }

    void Raw(const QByteArray& bytes) { m_bytes.append(bytes); }

    void Fail(const QString& reason) {
        // Keeps only the first failure; later ones are dropped.
        if (m_error.isEmpty()) {
            m_error = reason;
        }
    }

    const QByteArray& Bytes() const { return m_bytes; }
    const QString& Error() const { return m_error; }

private:
    QByteArray m_bytes;
    QString m_error;
};

// Unused fixed-size fields keep their size even when a caller left them at another length.
QByteArray Sized(const QByteArray& bytes, qsizetype size) {
    // Longer input is cut to size and shorter input padded with zero bytes: 5 bytes into an 8-byte
    // field gain three zeros.
    QByteArray result = bytes.left(size);
    result.append(QByteArray(size - result.size(), '\0'));
    return result;
}

}  // namespace

std::optional<SettingsRecord> ParseSettingsRecord(const QByteArray& bytes) {
    // Fields are read in exactly the order SerializeSettingsRecord writes them, so a change to one
    // must be made in the other; bytes after the last field are ignored.
    RecordReader in(bytes);
    SettingsRecord r;
    in.StringBytes();  // reserved, always written empty
    r.Reserved2 = in.Int16();
    r.ChordMemberShown = in.Int16();
    r.HomePageAddress = core::DecodeCp932(in.StringBytes());
    r.ChordHintSuppressed = in.Int16();
    r.Unused6 = in.Raw(8);
    r.KeyNameLanguage = in.Int16();
    r.Unused8 = in.Raw(16);
    r.MailAddress = core::DecodeCp932(in.StringBytes());
    r.Unused10 = in.Int16();
    r.NotePanelShown = in.Int16();
    in.StringBytes();  // reserved, always written empty
    r.BrowserStartPage = in.Int16();
    r.Unused14 = in.Int16();
    r.StatusBarShown = in.Int16();
    // These string fields keep their raw bytes, undecoded, so they are written back unchanged.
    for (QByteArray& field : r.Unused16To19) {
        field = in.StringBytes();
    }
    r.BrowserToolbarState = in.Int16();
    r.ToolbarShown = in.Int16();
    for (QByteArray& field : r.Unused22To24) {
        field = in.StringBytes();
    }
    // A short read anywhere above rejects the whole record; no partly read record is returned.
    if (!in.Ok()) {
        return std::nullopt;
    }
    return r;
}

std::optional<QByteArray> SerializeSettingsRecord(const SettingsRecord& r, QString* error) {
    // Every field is written even after a failure, and the result is dropped at the end if any
    // error was recorded; error may be null.
    RecordWriter out;
    out.StringBytes({});
    out.Int16(r.Reserved2);
    out.Int16(r.ChordMemberShown);
    out.Text(r.HomePageAddress);
    out.Int16(r.ChordHintSuppressed);
    out.Raw(Sized(r.Unused6, 8));
    out.Int16(r.KeyNameLanguage);
    out.Raw(Sized(r.Unused8, 16));
    out.Text(r.MailAddress);
    out.Int16(r.Unused10);
    out.Int16(r.NotePanelShown);
    out.StringBytes({});
    out.Int16(r.BrowserStartPage);
    out.Int16(r.Unused14);
    out.Int16(r.StatusBarShown);
    for (const QByteArray& field : r.Unused16To19) {
        out.StringBytes(field);
    }
    out.Int16(r.BrowserToolbarState);
    out.Int16(r.ToolbarShown);
    for (const QByteArray& field : r.Unused22To24) {
        out.StringBytes(field);
    }
    if (!out.Error().isEmpty()) {
        if (error) {
            *error = out.Error();
        }
        return std::nullopt;
    }
    return out.Bytes();
}

QString SettingsFileName() {
    return QStringLiteral("ZMR") + QString::fromLatin1(kContentFolderName) + QStringLiteral(".cfg");
}

QString DefaultSettingsFilePath() {
    // AppConfigLocation may not exist yet; WriteSettingsFile creates the folder on save.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/') +
           SettingsFileName();
}

core::Result<SettingsRecord, SettingsReadError> ReadSettingsFile(const QString& path) {
    // A record with every string at its longest is some 300 kB; anything larger is not ours.
    const auto file = core::ReadRegularFile(path, 1024 * 1024);
    if (!file) {
        return core::Fail(
            SettingsReadError{SettingsReadError::Status::Unreadable, file.error().text});
    }
    // A file that reads but parses short is Damaged, with no text, as distinct from Unreadable.
    std::optional<SettingsRecord> record = ParseSettingsRecord(*file);
    if (!record) {
        return core::Fail(SettingsReadError{SettingsReadError::Status::Damaged, {}});
    }
    return std::move(*record);
}

core::Result<void, QString> WriteSettingsFile(const QString& path, const SettingsRecord& record) {
    QString error;
    const std::optional<QByteArray> bytes = SerializeSettingsRecord(record, &error);
    if (!bytes) {
        return core::Fail(error);
    }
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        return core::Fail(QStringLiteral("Cannot create the settings folder: ") + folder);
    }
    const QFileInfo target(path);
    // A missing target passes; a folder or device under the name is refused before QSaveFile tries
    // to replace it.
    if (target.exists() && !target.isFile()) {
        return core::Fail(QStringLiteral("Cannot write the settings file: ") + path +
                          QStringLiteral(" is not a plain file"));
    }
    // QSaveFile writes a temporary file and renames it on commit, so a failed save leaves the
    // previous settings in place.
    QSaveFile file(path);
    // flush() before commit(): a write that fails while the buffer is emptied (a full disk)
    // must cancel, and commit() alone would rename the short file over the settings.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.flush() ||
        !file.commit()) {
        return core::Fail(QStringLiteral("Cannot write the settings file: ") + path +
                          QStringLiteral(" (") + file.errorString() + QLatin1Char(')'));
    }
    return {};
}

}  // namespace quillane::document
