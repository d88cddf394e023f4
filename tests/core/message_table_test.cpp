// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/message_table.h"

#include <gtest/gtest.h>

using quillane::core::MessageTable;

TEST(MessageTable, DropsPrefixAndNamesMissingNumbers) {
    MessageTable table;
    // The leading "3" is the promised item count. Each item starts with a four-digit number, which
    // Text drops whether or not the item is quoted.
    table.LoadFromText("3\r\n\"0001こんにちは、世界\"\r\n0002二番\r\n");
    EXPECT_EQ(table.Text(1), QString::fromUtf8("こんにちは、世界"));
    EXPECT_EQ(table.Text(2), QString::fromUtf8("二番"));
    // The file promised three items but holds two; a fourth was never promised.
    EXPECT_TRUE(table.Text(3).contains("3"));
    EXPECT_TRUE(table.Text(200).contains("200"));
    EXPECT_TRUE(table.Text(0).contains("0"));
}

TEST(MessageTable, MissingFile) {
    MessageTable table;
    EXPECT_EQ(table.Load("/nonexistent/Message1.mgt"), MessageTable::LoadStatus::Missing);
}

TEST(MessageTable, ShippedFileHoldsEveryMessage) {
    MessageTable table;
    // The macro is a string literal, so the file name joins it by literal concatenation.
    ASSERT_EQ(table.Load(QUILLANE_APP_DATA_DIR "/Message1.mgt"), MessageTable::LoadStatus::Ok);
    ASSERT_GE(table.Count(), 116);
    // Every message from 1 to 116 must exist and hold more than blanks.
    for (int n = 1; n <= 116; ++n) {
        EXPECT_TRUE(table.Has(n)) << n;
        EXPECT_FALSE(table.Text(n).trimmed().isEmpty()) << n;
    }
}
