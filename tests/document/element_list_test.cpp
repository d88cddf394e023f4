// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "document/element.h"

using namespace quillane::document;

TEST(ElementList, IndicesAreStableAndNewOnesGoAboveTheHighest) {
    ElementList list(NoteTemplate());
    EXPECT_EQ(list.Add(), 1);
    EXPECT_EQ(list.Add(), 2);
    EXPECT_EQ(list.Add(), 3);
    list.Remove(2);
    EXPECT_FALSE(list.Exists(2));
    EXPECT_EQ(list.Find(3)->Index, 3);
    EXPECT_EQ(list.Add(), 4);  // the gap at 2 stays
    EXPECT_EQ(list.Indices(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(list.Find(1)->FontName, "dizar2");  // copied from the template
    EXPECT_EQ(list.Find(0), nullptr);             // the template is not an element
    list.Remove(0);
    EXPECT_EQ(list.Template().Caption, "h");
}
