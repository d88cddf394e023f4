// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pitch.h"

#include <gtest/gtest.h>

#include "core/numeric.h"

using namespace quillane::core;

// Halves round to the even neighbour (2.5 to 2, -1.5 to -2). DivTrunc rounds toward zero (-7/2 is
// -3), ModSigned keeps the sign of the dividend (-7 mod 3 is -1) and ModFloor keeps that of the
// divisor (-7 mod 12 is 5).
TEST(NumberRules, RoundHalfEvenTruncatingDivisionSignedRemainder) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    EXPECT_EQ(RoundHalfEven(30.7), 31);
    EXPECT_EQ(DivTrunc(-7, 2), -3);
    EXPECT_EQ(ModSigned(-7, 3), -1);
    EXPECT_EQ(ModFloor(-7, 12), 5);
}

// One row holds a pitch number n, a key signature k (positive for sharps, negative for flats) and
// the name expected.
struct SpellCase {
    int n, k;
    const char* name;
};
class SpellPitchTest : public testing::TestWithParam<SpellCase> {};
TEST_P(SpellPitchTest, NamesNoteInKey) {
    EXPECT_EQ(SpellPitch(GetParam().n, GetParam().k), QString::fromLatin1(GetParam().name));
}
// For example, 61 is C# with three sharps and Db with three flats, and 60 reads B# under seven
// sharps. Pitch 70 is Bb without a key but A# with two sharps, and pitch -1 gives an empty name.
INSTANTIATE_TEST_SUITE_P(Table, SpellPitchTest,
                         testing::Values(SpellCase{61, 3, "C#"}, SpellCase{61, -3, "Db"},
                                         SpellCase{60, 7, "B#"}, SpellCase{64, -7, "Fb"},
                                         SpellCase{71, -6, "Cb"}, SpellCase{-1, 0, ""},
                                         SpellCase{65, 6, "E#"}, SpellCase{65, 5, "F"},
                                         SpellCase{70, 0, "Bb"}, SpellCase{70, 2, "A#"}));

// Only the twelve sharp or flat names of the pitch classes are read. Cb, Fb, E#, B#, lowercase
// letters, H and the empty text all give 0.
TEST(PitchClassOfName, ReadsOnlyTheSeventeenNames) {
    EXPECT_EQ(PitchClassOfName("C#"), 1);
    EXPECT_EQ(PitchClassOfName("Db"), 1);
    EXPECT_EQ(PitchClassOfName("Bb"), 10);
    EXPECT_EQ(PitchClassOfName("B"), 11);
    for (const char* other : {"Cb", "Fb", "E#", "B#", "", "c#", "H"}) {
        EXPECT_EQ(PitchClassOfName(other), 0) << other;
    }
}

// Language 0 gives German names (Bb is B, B is H, a minor key is lowercase with "is"), 1 gives the
// key text as stored and 2 gives Japanese. An unknown key is empty in language 0 and unchanged in
// 1, and language 3 gives a null string.
TEST(KeyDisplayName, LanguagesAndUnknownKeys) {
    EXPECT_EQ(KeyDisplayName("Bb", 0), "B");
    EXPECT_EQ(KeyDisplayName("B", 0), "H");
    EXPECT_EQ(KeyDisplayName("C#m", 0), "cis");
    EXPECT_EQ(KeyDisplayName("Bb", 1), "Bb");
    EXPECT_EQ(KeyDisplayName("Am", 2), QString::fromUtf8("イ短調"));
    EXPECT_EQ(KeyDisplayName("Xy", 1), "Xy");
    EXPECT_TRUE(KeyDisplayName("Xy", 0).isEmpty());
    EXPECT_TRUE(KeyDisplayName("C", 3).isNull());
}

TEST(Glyphs, CodesAccidentalsNoteValuesAndStems) {
    for (int code : {1, 2, 3, 4, 5, 6, 7, 101, 102, 103, 104, 105}) {
        // Each of these codes must come back from its own glyph. Code 8 has no glyph, and "k" and
        // "$" map to code 0.
        EXPECT_EQ(CodeOfGlyph(GlyphOfCode(code)), code);
    }
    EXPECT_EQ(GlyphOfCode(8), "");
    EXPECT_EQ(CodeOfGlyph("k"), 0);
    EXPECT_EQ(CodeOfGlyph("$"), 0);
    EXPECT_EQ(AccidentalGlyph(5), "False");
    EXPECT_EQ(AccidentalGlyph(-3), "l");
    // The value of a natural depends on the second argument: -1 with 0 and 1 with 2.
    EXPECT_EQ(AccidentalValue("n", 0), -1);
    EXPECT_EQ(AccidentalValue("n", 2), 1);
    EXPECT_EQ(AccidentalValue("/", 0), -4);
    EXPECT_EQ(AccidentalValue("x", 0), 0);
    EXPECT_EQ(NoteValueOfGlyph("H"), 2);
    EXPECT_EQ(NoteValueOfGlyph("x"), 0);
    EXPECT_EQ(GlyphOfNoteValue(8), "e");
    EXPECT_EQ(GlyphOfNoteValue(3), "");
    // Without the flag, the second glyph takes the letter case of the first (Q turns h into H, q
    // turns H into h). With the flag, or when the first glyph is w, the second comes back as
    // given.
    EXPECT_EQ(MatchStemDirection("Q", "h", false), "H");
    EXPECT_EQ(MatchStemDirection("Q", "h", true), "h");
    EXPECT_EQ(MatchStemDirection("q", "H", false), "h");
    EXPECT_EQ(MatchStemDirection("w", "q", true), "q");
    EXPECT_EQ(MatchStemDirection("w", "q", false), "q");
}

TEST(KeyScale, ExtremeKeysAndC) {
    // In C, entries 0 to 7 climb the white keys from 41 (F below C3). Entry 25 is 84 and entry 26
    // reads 0.
    const KeyScaleTable c = KeyScale(0);
    EXPECT_EQ((std::vector<int>{c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]}),
              (std::vector<int>{41, 43, 45, 47, 48, 50, 52, 53}));
    EXPECT_EQ(c[25], 84);
    EXPECT_EQ(c[26], 0);
    // Seven flats lower every step by one semitone against C, and seven sharps raise every step by
    // one.
    const KeyScaleTable flat7 = KeyScale(-7);
    EXPECT_EQ((std::vector<int>{flat7[0], flat7[1], flat7[2], flat7[3], flat7[4]}),
              (std::vector<int>{40, 42, 44, 46, 47}));
    EXPECT_EQ(flat7[25], 83);
    const KeyScaleTable sharp7 = KeyScale(7);
    EXPECT_EQ((std::vector<int>{sharp7[0], sharp7[1], sharp7[2], sharp7[3], sharp7[4]}),
              (std::vector<int>{42, 44, 46, 48, 49}));
    EXPECT_EQ(sharp7[25], 85);
    const KeyScaleTable g = KeyScale(1);
    // G major raises only the F steps: 41 becomes 42 and 53 becomes 54.
    EXPECT_EQ((std::vector<int>{g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]}),
              (std::vector<int>{42, 43, 45, 47, 48, 50, 52, 54}));
}

TEST(KeyAlteredPitches, SharpsFlatsAndNone) {
    // One sharp lists every F sharp from 42 up to 90 and one flat every B flat from 46 to 82. No
    // key signature lists none.
    EXPECT_EQ(KeyAlteredPitches(1), (std::vector<int16_t>{42, 54, 66, 78, 90}));
    EXPECT_EQ(KeyAlteredPitches(-1), (std::vector<int16_t>{46, 58, 70, 82}));
    EXPECT_TRUE(KeyAlteredPitches(0).empty());
}

TEST(KeyText, TonicsOfMajorAndMinorKeys) {
    // The key signature picks a major tonic and its relative minor: three flats give Eb or Cm, six
    // sharps in minor give D#m, and the extremes give Cb and C#.
    EXPECT_EQ(KeyText(0, false), "C");
    EXPECT_EQ(KeyText(0, true), "Am");
    EXPECT_EQ(KeyText(2, false), "D");
    EXPECT_EQ(KeyText(-3, false), "Eb");
    EXPECT_EQ(KeyText(-3, true), "Cm");
    EXPECT_EQ(KeyText(6, true), "D#m");
    EXPECT_EQ(KeyText(-7, false), "Cb");
    EXPECT_EQ(KeyText(7, false), "C#");
}
