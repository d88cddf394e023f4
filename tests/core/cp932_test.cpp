// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp932.h"

#include <gtest/gtest.h>

namespace quillane::core {
namespace {

// The converters are reused between texts: a text that fails or stops inside a character
// must not change how the next one converts.
TEST(Cp932, EachTextConvertsOnItsOwn) {
    const QString japanese = QStringLiteral("和声課題１ Ⅴ７ ｱ");
    const std::optional<QByteArray> bytes = EncodeCp932(japanese);
    ASSERT_TRUE(bytes.has_value());
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(EncodeCp932(QStringLiteral("♮")).has_value());
        EXPECT_EQ(EncodeCp932(japanese), bytes);
        EXPECT_TRUE(DecodeCp932(QByteArray("abc\x82")).startsWith(u"abc"));  // cut-off lead byte
        EXPECT_EQ(DecodeCp932(*bytes), japanese);
    }
}

// Every text the encoder accepts reads back unchanged, or a save would store another text than
// the one shown. U+F86F is the one character the converter maps one way only (onto "№").
TEST(Cp932, AcceptedTextsReadBackUnchanged) {
    EXPECT_FALSE(EncodeCp932(QString(QChar(0xF86F))).has_value());
    EXPECT_FALSE(EncodeCp932(QStringLiteral("課題") + QChar(0xF86F)).has_value());
    const std::optional<QByteArray> numero = EncodeCp932(QStringLiteral("№"));
    ASSERT_TRUE(numero.has_value());
    EXPECT_EQ(DecodeCp932(*numero), QStringLiteral("№"));
}

}  // namespace
}  // namespace quillane::core
