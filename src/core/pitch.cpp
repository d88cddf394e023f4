// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pitch.h"

#include <algorithm>
#include <cstdlib>

#include "core/numeric.h"

namespace quillane::core {

// Matching is exact and case-sensitive: a name not in the table, such as "Cb" or "c", gives 0, the
// same as "C".
int16_t PitchClassOfName(const QString& name) {
    static const std::pair<const char16_t*, int16_t> kNames[] = {
        {u"C", 0},  {u"Db", 1}, {u"C#", 1}, {u"D", 2},   {u"Eb", 3}, {u"D#", 3},
        {u"E", 4},  {u"F", 5},  {u"Gb", 6}, {u"F#", 6},  {u"G", 7},  {u"Ab", 8},
        {u"G#", 8}, {u"A", 9},  {u"Bb", 10}, {u"A#", 10}, {u"B", 11}};
    for (const auto& [text, pc] : kNames) {
        if (name == QStringView(text)) {
            return pc;
        }
    }
    return 0;
}

// Only n modulo 12 matters. Sharp keys (k >= 1) spell with sharps and all others with flats, with
// exceptions at the key extremes: class 0 at k=7 gives "B#", class 5 at k >= 6 gives "E#", class 4
// at k=-7 gives "Fb" and class 11 at k <= -6 gives "Cb". A negative n gives an empty string.
QString SpellPitch(int n, int k) {
    if (n < 0) {
        return QString();
    }
    const int c = n % 12;
    if (k >= 1) {
        static const char* kSharp[] = {"C", "C#", "D", "D#", "E", "F",
                                       "F#", "G", "G#", "A", "A#", "B"};
        if (c == 0 && k == 7) return QStringLiteral("B#");
        if (c == 5 && k >= 6) return QStringLiteral("E#");
        return QString::fromLatin1(kSharp[c]);
    }
    static const char* kFlat[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    if (c == 4 && k == -7) return QStringLiteral("Fb");
    if (c == 11 && k <= -6) return QStringLiteral("Cb");
    return QString::fromLatin1(kFlat[c]);
}

namespace {
struct KeyName {
    const char16_t* text;
    const char16_t* german;
    const char16_t* japanese;
};
const KeyName kKeyNames[] = {
    {u"C", u"C", u"ハ長調"},       {u"Cm", u"c", u"ハ短調"},
    {u"C#", u"Cis", u"嬰ハ長調"},  {u"C#m", u"cis", u"嬰ハ短調"},
    {u"Db", u"Des", u"変ニ長調"},  {u"Dbm", u"des", u"変ニ短調"},
    {u"D", u"D", u"ニ長調"},       {u"Dm", u"d", u"ニ短調"},
    {u"D#", u"Dis", u"嬰ニ長調"},  {u"D#m", u"dis", u"嬰ニ短調"},
    {u"Eb", u"Es", u"変ホ長調"},   {u"Ebm", u"es", u"変ホ短調"},
    {u"E", u"E", u"ホ長調"},       {u"Em", u"e", u"ホ短調"},
    {u"Fb", u"Fes", u"変ヘ長調"},  {u"Fbm", u"fes", u"変ヘ短調"},
    {u"F", u"F", u"ヘ長調"},       {u"Fm", u"f", u"ヘ短調"},
    {u"F#", u"Fis", u"嬰ヘ長調"},  {u"F#m", u"fis", u"嬰ヘ短調"},
    {u"Gb", u"Ges", u"変ト長調"},  {u"Gbm", u"ges", u"変ト短調"},
    {u"G", u"G", u"ト長調"},       {u"Gm", u"g", u"ト短調"},
    {u"G#", u"Gis", u"嬰ト長調"},  {u"G#m", u"gis", u"嬰ト短調"},
    {u"Ab", u"As", u"変イ長調"},   {u"Abm", u"as", u"変イ短調"},
    {u"A", u"A", u"イ長調"},       {u"Am", u"a", u"イ短調"},
    {u"Bb", u"B", u"変ロ長調"},    {u"Bbm", u"b", u"変ロ短調"},
    {u"B", u"H", u"ロ長調"},       {u"Bm", u"h", u"ロ短調"},
    {u"Cb", u"Ces", u"変ハ長調"},  {u"Cbm", u"ces", u"変ハ短調"},
};
}  // namespace

// Language 1 returns keyText unchanged, 0 gives the German name and 2 the Japanese one, so "Bb"
// becomes "B" in language 0. Any other language, or a key text not in the table, gives an empty
// string.
QString KeyDisplayName(const QString& keyText, int language) {
    if (language == 1) {
        return keyText;
    }
    if (language != 0 && language != 2) {
        return QString();
    }
    for (const KeyName& key : kKeyNames) {
        if (keyText == QStringView(key.text)) {
            return QString::fromUtf16(language == 0 ? key.german : key.japanese);
        }
    }
    return QStringLiteral("");
}

namespace {
struct GlyphCode {
    char glyph;
    int16_t code;
};
constexpr GlyphCode kGlyphCodes[] = {{'w', 1},   {'h', 2},   {'H', 3},   {'q', 4},
                                     {'Q', 5},   {'e', 6},   {'E', 7},   {'#', 101},
                                     {'b', 102}, {'n', 103}, {'N', 104}, {'/', 105}};
}  // namespace

QString GlyphOfCode(int code) {
    for (const GlyphCode& g : kGlyphCodes) {
        if (g.code == code) {
            return QString(QChar::fromLatin1(g.glyph));
        }
    }
    return QStringLiteral("");
}

// Anything other than one character from the table, including an empty string, gives 0, a code no
// entry uses.
int16_t CodeOfGlyph(const QString& glyph) {
    if (glyph.size() != 1) {
        return 0;
    }
    for (const GlyphCode& g : kGlyphCodes) {
        if (glyph[0] == QChar::fromLatin1(g.glyph)) {
            return g.code;
        }
    }
    return 0;
}

QString AccidentalGlyph(int value) {
    switch (value) {
        case -4: return QStringLiteral("/");
        case -3: return QStringLiteral("l");
        case -2: return QStringLiteral("b");
        case -1: return QStringLiteral("n");
        case 0: return QStringLiteral("");
        case 1: return QStringLiteral("n");
        case 2: return QStringLiteral("#");
        case 3: return QStringLiteral("k");
        case 4: return QStringLiteral("N");
        default: return QStringLiteral("False");
    }
}

int16_t AccidentalValue(const QString& glyph, int k) {
    if (glyph == u"N") return 4;
    if (glyph == u"k") return 3;
    if (glyph == u"#") return 2;
    if (glyph.isEmpty()) return 0;
    // A natural reads as -1 in keys with k <= 0 and as +1 in sharp keys, so the two values that
    // AccidentalGlyph draws as "n" are told apart by the key.
    if (glyph == u"n") return k <= 0 ? -1 : 1;
    if (glyph == u"b") return -2;
    if (glyph == u"l") return -3;
    if (glyph == u"/") return -4;
    return 0;
}

// Upper- and lower-case forms of a letter give the same value, so case does not change a note's
// length.
int16_t NoteValueOfGlyph(const QString& glyph) {
    if (glyph == u"w") return 1;
    if (glyph == u"h" || glyph == u"H") return 2;
    if (glyph == u"q" || glyph == u"Q") return 4;
    if (glyph == u"e" || glyph == u"E") return 8;
    return 0;
}

QString GlyphOfNoteValue(int value) {
    switch (value) {
        case 1: return QStringLiteral("w");
        case 2: return QStringLiteral("h");
        case 4: return QStringLiteral("q");
        case 8: return QStringLiteral("e");
        default: return QStringLiteral("");
    }
}

// A model of "q", "h" or "e" makes the glyph lower case, and "Q", "H" or "E" makes it upper case;
// reverse swaps the two. Example: model "Q", glyph "h", reverse false gives "H". Any other model
// returns the glyph unchanged.
QString MatchStemDirection(const QString& model, const QString& glyph, bool reverse) {
    const bool stemUp = model == u"q" || model == u"h" || model == u"e";
    const bool stemDown = model == u"Q" || model == u"H" || model == u"E";
    if (stemUp) {
        return reverse ? glyph.toUpper() : glyph.toLower();
    }
    if (stemDown) {
        return reverse ? glyph.toLower() : glyph.toUpper();
    }
    return glyph;
}

// Fills entries 0..25 from a start of 42 for sharp keys, 40 for k=-7 and 41 otherwise. Each step
// adds 1 at positions a and b of every group of seven and 2 elsewhere. For k=0: s=7, a=0, b=4, so
// the semitone steps fall at i=4,7,11,14,18,21,25 and the table runs 41,43,45,47,48,50,52,53 and
// so on.
KeyScaleTable KeyScale(int k) {
    KeyScaleTable table{};
    const int s = k + 7;
    table[0] = k >= 1 ? 42 : (k == -7 ? 40 : 41);
    const int a = ModSigned(4 * s, 7);
    const int b = ModSigned(4 * s + 4, 7);
    for (int i = 1; i <= 25; ++i) {
        const int g = DivTrunc(i, 7);
        const bool semitone = i == 7 * g + a || i == 7 * g + b;
        table[i] = static_cast<int16_t>(table[i - 1] + (semitone ? 1 : 2));
    }
    return table;
}

// Each of the |k| altered degrees is emitted in every octave, up to and including the first value
// above 81. For k=1 this gives 42,54,66,78,90. The result is sorted and duplicates are removed;
// k=0 gives an empty list.
std::vector<int16_t> KeyAlteredPitches(int k) {
    std::vector<int16_t> pitches;
    const int count = std::abs(k);
    for (int i = 1; i <= count; ++i) {
        for (int d = 0;; ++d) {
            const int p = k > 0 ? ModSigned(7 * i - 7, 12) + 12 * d + 42
                                : 12 * d - ModSigned(7 * i, 12) + 53;
            pitches.push_back(static_cast<int16_t>(p));
            if (p > 81) {
                break;
            }
        }
    }
    std::sort(pitches.begin(), pitches.end());
    pitches.erase(std::unique(pitches.begin(), pitches.end()), pitches.end());
    return pitches;
}

// Each sharp moves the major tonic up 7 semitones and each flat up 5, modulo 12; the minor tonic
// is 9 semitones higher. Examples: k=2 gives 2, k=-3 gives 3, and k=-3 minor gives (3+9)%12 = 0.
int16_t TonicPitchClass(int k, bool minor) {
    int major = 0;
    if (k > 0) {
        major = ModSigned(7 * k, 12);
    } else if (k < 0) {
        major = ModSigned(5 * std::abs(k), 12);
    }
    return static_cast<int16_t>(minor ? (major + 9) % 12 : major);
}

// The tonic is spelled in the key's own accidentals, so k=-3 minor spells class 0 with flats as
// "C" and returns "Cm".
QString KeyText(int k, bool minor) {
    QString text = SpellPitch(TonicPitchClass(k, minor), k);
    if (minor) {
        text += u'm';
    }
    return text;
}

}  // namespace quillane::core
