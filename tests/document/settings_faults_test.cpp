// SPDX-License-Identifier: GPL-3.0-or-later
// Faults of the file system met by the settings file: reading never waits and falls back to
// the defaults; a failed write says why and keeps the previous settings byte for byte, with
// no partial file left beside them.

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "../fault_injection.h"
#include "document/settings_record.h"

namespace quillane::document {
namespace {

using quillane::testing::FileBytes;
using quillane::testing::FolderEntries;

class SettingsFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = dir.filePath(QStringLiteral("Quillane"));
        path = folder + QStringLiteral("/") + SettingsFileName();
        SettingsRecord first;
        first.HomePageAddress = QStringLiteral("0105http://example.org/");
        ASSERT_TRUE(WriteSettingsFile(path, first));
        kept = FileBytes(path);
        entries = FolderEntries(folder);
        changed.HomePageAddress = QStringLiteral("0203http://example.org/新しい頁");
        changed.KeyNameLanguage = 2;
    }
    void ExpectKept(const core::Result<void, QString>& written) {
        EXPECT_FALSE(written);
        if (!written) {
            EXPECT_FALSE(written.error().isEmpty());
        }
        EXPECT_EQ(FileBytes(path), kept);
        EXPECT_EQ(FolderEntries(folder), entries);
    }

    QTemporaryDir dir;
    QString folder;
    QString path;
    QByteArray kept;
    QStringList entries;
    SettingsRecord changed;
};

TEST_F(SettingsFaultsTest, DiskFullKeepsThePreviousSettings) {
    core::Result<void, QString> written;
    {
        quillane::testing::FileSizeLimit full(16);
        ASSERT_TRUE(full.Ok());
        written = WriteSettingsFile(path, changed);
    }
    ExpectKept(written);
    ASSERT_TRUE(WriteSettingsFile(path, changed));  // with room again, the write goes through
    EXPECT_EQ(ReadSettingsFile(path).value_or(SettingsRecord()), changed);
}

TEST_F(SettingsFaultsTest, UnwritableFolderKeepsThePreviousSettings) {
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    core::Result<void, QString> written;
    {
        quillane::testing::WithoutFileOverride asUser;
        ASSERT_TRUE(asUser.Ok());
        written = WriteSettingsFile(path, changed);
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ExpectKept(written);
}

TEST_F(SettingsFaultsTest, FolderOrFifoUnderTheNameGivesTheDefaults) {
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        QDir(path).removeRecursively();
        QFile::remove(path);
        ASSERT_FALSE(QFileInfo::exists(path));
        ASSERT_TRUE(fifo ? quillane::testing::MakeFifo(path) : QDir().mkpath(path));
        // A wait on the FIFO would hang here until the test's timeout.
        const auto read = ReadSettingsFile(path);
        EXPECT_FALSE(read);
        EXPECT_EQ(read.value_or(SettingsRecord()), SettingsRecord());
        const auto written = WriteSettingsFile(path, changed);
        EXPECT_FALSE(written);
        if (!written) {
            EXPECT_FALSE(written.error().isEmpty());
        }
        EXPECT_EQ(QFileInfo(path).isDir(), !fifo);
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
}

TEST_F(SettingsFaultsTest, HugeFileGivesTheDefaults) {
    ASSERT_TRUE(quillane::testing::MakeSparseFile(path, kept, 100 * 1024 * 1024));
    EXPECT_FALSE(ReadSettingsFile(path));
}

}  // namespace
}  // namespace quillane::document
