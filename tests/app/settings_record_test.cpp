// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/cp932.h"
#include "document/settings_record.h"

namespace quillane::document {
namespace {

// A settings file written field by field, independently of the writer: every int16 and
// every unused byte distinct, Japanese text in CP932, and the reserved strings empty.
class SettingsBytes {
public:
    // Appends the value little-endian, low byte first. The cast to uint16_t before the shift keeps
    // a negative value from sign-extending, so -1 gives the bytes FF FF.
    SettingsBytes& I16(int16_t v) {
        bytes.append(char(v & 0xFF)).append(char((uint16_t(v) >> 8) & 0xFF));
        return *this;
    }
    // A string is its byte count as an int16 followed by the bytes, with no terminator, so "yz"
    // becomes 02 00 'y' 'z'. The text must already be encoded, as the CP932 mail address is.
    SettingsBytes& Str(const QByteArray& s) {
        I16(int16_t(s.size()));
        bytes.append(s);
        return *this;
    }
    // Appends bytes with no length prefix, for the fixed 8- and 16-byte unused blocks.
    SettingsBytes& Raw(const QByteArray& raw) {
        bytes.append(raw);
        return *this;
    }
    QByteArray bytes;
};

// Eleven int16 fields, the two raw blocks and eleven strings, which is the layout
// DefaultsMatchTheFirstRun counts. The leading empty string is the reserved one that
// ReservedStringsAreWrittenEmptyAndTrailingBytesIgnored fills with "old".
QByteArray Fixture() {
    // Dereferenced without a check, because the test needs this text to encode in CP932.
    const QByteArray mail = *core::EncodeCp932(QStringLiteral("0003添削@example.jp"));
    SettingsBytes b;
    b.Str("").I16(0x1234).I16(-1).Str("0002http://example.jp/top.html").I16(1);
    b.Raw(QByteArray::fromHex("0102030405060708")).I16(2);
    b.Raw(QByteArray::fromHex("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf")).Str(mail).I16(-300).I16(-1);
    b.Str("").I16(2).I16(77).I16(0);
    b.Str("x").Str("").Str("\x82\xa0").Str("yz");  // unused strings kept as raw bytes
    b.I16(2).I16(0).Str("p").Str("").Str("qrs");
    return b.bytes;
}

TEST(SettingsRecord, ReadsEveryFieldAndWritesTheSameBytes) {
    const QByteArray bytes = Fixture();
    const std::optional<SettingsRecord> record = ParseSettingsRecord(bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Reserved2, 0x1234);
    EXPECT_EQ(record->ChordMemberShown, -1);
    EXPECT_EQ(record->HomePageAddress, "0002http://example.jp/top.html");
    EXPECT_EQ(record->ChordHintSuppressed, 1);
    EXPECT_EQ(record->KeyNameLanguage, 2);
    EXPECT_EQ(record->MailAddress, QStringLiteral("0003添削@example.jp"));
    EXPECT_EQ(record->Unused10, -300);
    EXPECT_EQ(record->NotePanelShown, -1);
    EXPECT_EQ(record->BrowserStartPage, 2);
    EXPECT_EQ(record->Unused14, 77);
    EXPECT_EQ(record->StatusBarShown, 0);
    EXPECT_EQ(record->BrowserToolbarState, 2);
    EXPECT_EQ(record->ToolbarShown, 0);

    // The serializer must rebuild the fixture byte for byte, including the raw unused blocks and
    // strings it does not interpret.
    const std::optional<QByteArray> written = SerializeSettingsRecord(*record);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->toHex(), bytes.toHex());

    // Through the file: write, read back, same record and same bytes on disk.
    QTemporaryDir dir;
    // The "sub" folder is never created by the test, so a successful write shows the writer makes
    // the missing folder itself.
    const QString path = dir.filePath("sub/ZMRcontents.cfg");
    const auto saved = WriteSettingsFile(path, *record);
    ASSERT_TRUE(saved) << saved.error().toStdString();
    const auto read = ReadSettingsFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, *record);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toHex(), bytes.toHex());
}

TEST(SettingsRecord, DefaultsMatchTheFirstRun) {
    const SettingsRecord d;
    EXPECT_EQ(d.BrowserStartPage, 1);
    EXPECT_EQ(d.StatusBarShown, -1);
    EXPECT_EQ(d.ToolbarShown, -1);
    EXPECT_EQ(d.BrowserToolbarState, 1);
    EXPECT_EQ(d.KeyNameLanguage, 0);
    // The defaults written out are a complete record: eleven int16 fields, the 8 and 16 unused
    // bytes, and eleven empty strings.
    const std::optional<QByteArray> bytes = SerializeSettingsRecord(d);
    ASSERT_TRUE(bytes);
    // 11 * 2 + 8 + 16 + 11 * 2 = 68 bytes, because each empty string costs only its two-byte
    // length.
    EXPECT_EQ(bytes->size(), 11 * 2 + 8 + 16 + 11 * 2);
    EXPECT_EQ(ParseSettingsRecord(*bytes), d);
}

TEST(SettingsRecord, ShortMissingOrDamagedFileGivesDefaults) {
    const QByteArray full = Fixture();
    QTemporaryDir dir;
    // Every prefix shorter than the full fixture, from empty to one byte short, must fail to read,
    // and value_or then falls back to the defaults.
    for (const qsizetype length : {qsizetype(0), qsizetype(1), full.size() / 2, full.size() - 1}) {
        const QString path = dir.filePath(QStringLiteral("short%1.cfg").arg(length));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(full.left(length));
        file.close();
        const auto read = ReadSettingsFile(path);
        EXPECT_FALSE(read) << length;
        EXPECT_EQ(read.value_or(SettingsRecord()), SettingsRecord()) << length;
    }
    // A negative string length cannot be read.
    QByteArray negative = full;
    // Both bytes at FF make the leading string's little-endian int16 length -1.
    negative[0] = char(0xFF);
    negative[1] = char(0xFF);
    EXPECT_FALSE(ParseSettingsRecord(negative));

    const auto missing = ReadSettingsFile(dir.filePath("none.cfg"));
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.value_or(SettingsRecord()), SettingsRecord());
}

TEST(SettingsRecord, ReservedStringsAreWrittenEmptyAndTrailingBytesIgnored) {
    SettingsBytes b;
    // mid(2) drops the two length bytes of the fixture's empty leading string, so "old" takes its
    // place. Writing the record back gives the plain fixture, with the reserved string empty again
    // and the trailing bytes gone.
    b.Str("old").Raw(Fixture().mid(2));
    b.Raw("trailing garbage");
    const std::optional<SettingsRecord> record = ParseSettingsRecord(b.bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(SerializeSettingsRecord(*record)->toHex(), Fixture().toHex());
}

TEST(SettingsRecord, WritingReplacesALongerFileCompletely) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ZMRcontents.cfg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 500 bytes is far longer than the 68-byte default record, so any tail left over from this
    // content would show in the comparison below.
    file.write(QByteArray(500, 'z'));
    file.close();
    ASSERT_TRUE(WriteSettingsFile(path, SettingsRecord()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), *SerializeSettingsRecord(SettingsRecord()));
}

TEST(SettingsRecord, TextOutsideCp932IsRefusedNotMangled) {
    SettingsRecord record;
    record.MailAddress = QStringLiteral("0001♮");
    QString error;
    // Serialization fails with an error message instead of substituting a character, and
    // WriteSettingsFile then leaves no file behind.
    EXPECT_FALSE(SerializeSettingsRecord(record, &error));
    EXPECT_FALSE(error.isEmpty());
    QTemporaryDir dir;
    EXPECT_FALSE(WriteSettingsFile(dir.filePath("x.cfg"), record));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.cfg")));
}

}  // namespace
}  // namespace quillane::document
