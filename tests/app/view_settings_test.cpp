// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace quillane::app {
namespace {

TEST(ViewSettings, TheZoomIsReadBackAsStoredWithinItsRange) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quillane.conf"));
    EXPECT_EQ(StoredZoomPercent(path), 100);  // no file yet
    // Another setting of the same file stays.
    QSettings(path, QSettings::IniFormat).setValue("recovery/autosaveSeconds", 45);
    for (int percent : {175, 50, 400}) {
        StoreZoomPercent(path, percent);
        EXPECT_EQ(StoredZoomPercent(path), percent);
    }
    StoreZoomPercent(path, 900);
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("view/zoomPercent").toInt(), 400);
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("recovery/autosaveSeconds").toInt(), 45);

    // Written by hand: out of range, not a number.
    struct Case {
        const char* value;
        int expected;
    };
    for (const Case& c : {Case{"20", 50}, Case{"1000", 400}, Case{"abc", 100}, Case{"", 100}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[view]\nzoomPercent=") + c.value + "\n");
        file.close();
        EXPECT_EQ(StoredZoomPercent(path), c.expected) << c.value;
    }

    // Without a path nothing is kept and nothing is read.
    StoreZoomPercent(QString(), 250);
    EXPECT_EQ(StoredZoomPercent(QString()), 100);
}

}  // namespace
}  // namespace quillane::app
