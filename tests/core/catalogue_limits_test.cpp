// SPDX-License-Identifier: GPL-3.0-or-later
// The chord catalogue at the edges of its size: every four-digit code, a count that the file
// cannot hold, codes of more than four digits.

#include <gtest/gtest.h>
#include <QElapsedTimer>

#include "core/chord_catalogue.h"

namespace quillane::core {
namespace {

QString Definition(int code) {
    return QStringLiteral("%1,V7,V,0,7,7,7,7,11,2,5,G,7,\"\"\r\n").arg(code, 4, 10, QChar(u'0'));
}

TEST(CatalogueLimits, TenThousandDefinitionsLoad) {
    QString text = QStringLiteral("10000\r\n");
    for (int code = 0; code < 10000; ++code) {
        text += Definition(code);
    }
    ChordCatalogue catalogue;
    ASSERT_TRUE(catalogue.LoadFromText(text, QStringLiteral("Chord2.crd")));
    EXPECT_EQ(catalogue.Count(), 10000);
    for (const int code : {0, 1, 1001, 2100, 9999}) {
        ASSERT_NE(catalogue.FindByCode(code), nullptr) << code;
        EXPECT_EQ(catalogue.FindByCode(code)->Index, ChordCatalogue::KeyOf(code));
        EXPECT_EQ(catalogue.ToneFunction(11, code), 3);
    }
    EXPECT_EQ(catalogue.FindByCode(10000), nullptr);
}

TEST(CatalogueLimits, RefusalsSayWhy) {
    struct Case {
        QString text;
        const char* says;
    };
    const Case cases[] = {
        // A count far beyond what the rest of the file can hold is refused before reading.
        {QStringLiteral("2000000000\r\n") + Definition(1), "ファイルの大きさに見合いません"},
        {QStringLiteral("1\r\n10000,V7,V,0,7,7,7,7,11,2,5,G,7,\"\"\r\n"), "範囲にありません"},
        {QStringLiteral("1\r\n-1,V7,V,0,7,7,7,7,11,2,5,G,7,\"\"\r\n"), "範囲にありません"},
        {QStringLiteral("1\r\nV7,V7,V,0,7,7,7,7,11,2,5,G,7,\"\"\r\n"), "数字ではありません"},
    };
    for (const Case& c : cases) {
        ChordCatalogue catalogue;
        const auto result = catalogue.LoadFromText(c.text, QStringLiteral("x.crd"));
        ASSERT_FALSE(result) << c.says;
        EXPECT_EQ(result.error().status, ChordLoadError::Status::BadItem) << c.says;
        EXPECT_TRUE(result.error().description.contains(QString::fromUtf8(c.says)))
            << result.error().description.toStdString();
        EXPECT_EQ(catalogue.Count(), 0);
    }
}

}  // namespace
}  // namespace quillane::core
