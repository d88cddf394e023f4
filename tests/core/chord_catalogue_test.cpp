// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/chord_catalogue.h"

#include <gtest/gtest.h>

using namespace quillane::core;

namespace {
// Two definitions, the count on the first line; the second is broken by CRLF after "7,7," and must
// still load as one definition.
const char* kTwoChords =
    "2\r\n"
    "0001,I,I,0,\"\",0,0,0,4,7,\"\",C,\"\",\"\"\r\n"
    "0004,V,V,0,\"\",7,7,\r\n7,11,2,\"\",G,\"\",\"\"\r\n";
}

TEST(ChordCatalogue, LoadsDefinitionsAcrossLines) {
    ChordCatalogue cat;
    ASSERT_TRUE(cat.LoadFromText(kTwoChords, "Chord2.crd"));
    EXPECT_EQ(cat.Count(), 2);
    // Lookups by text take the four-digit zero-padded key.
    EXPECT_TRUE(cat.IsBeing("0004"));
    EXPECT_FALSE(cat.IsBeing("0002"));
    EXPECT_EQ(cat.Caption("0004"), "V");
    EXPECT_EQ(cat.Note2("0004"), "11");
    EXPECT_EQ(cat.Note4("0004"), "");
    const Chord* v = cat.FindByCode(4);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->group, ChordGroup::V);
    EXPECT_EQ(v->noteCount, 3);
    // An unknown key throws instead of returning an empty caption.
    EXPECT_THROW(cat.Caption("0002"), ChordLookupError);
}

TEST(ChordCatalogue, EmptyCountAndQuotedComma) {
    ChordCatalogue cat;
    EXPECT_TRUE(cat.LoadFromText("0\r\n", "Chord2.crd"));
    EXPECT_EQ(cat.Count(), 0);
    // A quoted comma stays inside the caption; the row also has no trailing CRLF and still loads.
    ASSERT_TRUE(cat.LoadFromText("1\r\n0001,\"I,x\",I,0,\"\",0,0,0,4,7,\"\",C,\"\",\"\"", "c"));
    EXPECT_EQ(cat.Caption("0001"), "I,x");
}

TEST(ChordCatalogue, RefusesDuplicatesTruncationAndNonNumbers) {
    struct Case {
        const char* text;
        ChordLoadError::Status status;
    };
    // A duplicated 0001, a truncated second row, "x" and "four" in numeric fields, and a count
    // that is not a number.
    const Case cases[] = {
        {"2\r\n0001,I,I,0,\"\",0,0,0,4,7,\"\",C,\"\",\"\"\r\n0001,I,I,0,\"\",0,0,0,4,7,\"\",C,\"\","
         "\"\"",
         ChordLoadError::Status::DuplicateIndex},
        {"2\r\n0001,I,I,0,\"\",0,0,0,4,7,\"\",C,\"\",\"\"\r\n0002,II,II",
         ChordLoadError::Status::BadItem},
        {"1\r\n0001,I,I,x,\"\",0,0,0,4,7,\"\",C,\"\",\"\"", ChordLoadError::Status::BadItem},
        {"1\r\n0001,I,I,0,\"\",0,0,0,four,7,\"\",C,\"\",\"\"", ChordLoadError::Status::BadItem},
        {"many", ChordLoadError::Status::BadItem},
    };
    for (const Case& c : cases) {
        ChordCatalogue cat;
        const auto r = cat.LoadFromText(c.text, "Chord2.crd");
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error().status, c.status) << c.text;
        // Every refusal names the file that was passed in.
        EXPECT_TRUE(r.error().description.contains("Chord2.crd"))
            << r.error().description.toStdString();
    }
    ChordCatalogue cat;
    // A file that cannot be found gives Missing, not BadItem.
    const auto missing = cat.Load("/nonexistent/Chord2.crd");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().status, ChordLoadError::Status::Missing);
}

TEST(ChordCatalogue, ToneFunctionByGroup) {
    ChordCatalogue cat;
    ASSERT_TRUE(cat.Load(QUILLANE_APP_DATA_DIR "/Chord2.crd"));
    EXPECT_EQ(cat.Count(), 178);
    struct Case {
        int d, code, function;
    };
    const Case cases[] = {{11, 4, 3}, {6, 1, 5}, {7, 1, 5}, {0, 1, 1},  {5, 13, 7}, {8, 19, 9},
                          {0, 2, 7},  {4, 2, 9}, {5, 41, 3}, {6, 41, 0}, {0, 3, 5},  {3, 3, 7},
                          {0, 5, 3},  {9, 5, 1}, {1, 4, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(cat.ToneFunction(c.d, c.code), c.function) << c.d << " in " << c.code;
    }
    // Code 999 is absent from the catalogue and throws.
    EXPECT_THROW(cat.ToneFunction(0, 999), ChordLookupError);
    ChordCatalogue odd;
    // The catalogue loads a chord of group III, but ToneFunction throws UnknownChordGroupError for
    // it.
    ASSERT_TRUE(odd.LoadFromText("1\r\n0001,X,III,0,\"\",4,4,4,7,11,\"\",E,m,\"\"", "c"));
    EXPECT_THROW(odd.ToneFunction(4, 1), UnknownChordGroupError);
}
