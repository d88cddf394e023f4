// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/item_reader.h"

#include <gtest/gtest.h>

using quillane::core::ItemReader;

// Line ends may be CRLF, LF or a bare CR, and each one ends an item. An unquoted item loses its
// leading and trailing blanks, and text after a closing quote is skipped up to the next comma.
TEST(ItemReader, QuotingBlanksAndLineEnds) {
    const QStringList items = ItemReader::ReadAll(
        "3\r\n  0001 plain text  ,\"quoted, with comma\" ignored rest,last\r\n\"\",x\ny\rz");
    EXPECT_EQ(items, (QStringList{"3", "0001 plain text", "quoted, with comma", "last", "", "x",
                                  "y", "z"}));
}

TEST(ItemReader, EmptyItemsBetweenCommasAndBlankLines) {
    // Two commas in a row give an empty item, but the blank line between two line ends gives none.
    EXPECT_EQ(ItemReader::ReadAll("a,,b\r\n\r\nc"), (QStringList{"a", "", "b", "c"}));
}

TEST(ItemReader, UnterminatedQuoteRunsToEndOfText) {
    EXPECT_EQ(ItemReader::ReadAll("\"open"), (QStringList{"open"}));
}
