// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/chord_tree.h"

#include <gtest/gtest.h>

#include <QSet>

#include "chord_test_fakes.h"

namespace quillane::editor {
namespace {

// Keeps the keys of chord nodes only, in tree order, and drops group nodes, so the tests compare
// just the chords a tree offers.
QStringList ChordKeys(const std::vector<ChordTreeNode>& nodes) {
    QStringList keys;
    for (const ChordTreeNode& node : nodes) {
        if (node.IsChord()) {
            keys << node.key;
        }
    }
    return keys;
}

// Builds chord keys zero-padded to four digits; KeysFromTo(1, 3) gives c0001, c0002, c0003, and
// first > last gives an empty list.
QStringList KeysFromTo(int first, int last) {
    QStringList keys;
    for (int code = first; code <= last; ++code) {
        keys << QStringLiteral("c%1").arg(code, 4, 10, QLatin1Char('0'));
    }
    return keys;
}

// In major every chord range offers exactly the codes 1..N, so the tree and the catalogue's
// count of chord kinds agree.
TEST(ChordTree, MajorRangesOfferCodesOneToN) {
    // The tree lists chords by group rather than by code, so each list is sorted first; with
    // four-digit padding, string order matches numeric order.
    for (const int n : {5, 9, 12, 16, 18, 22, 26, 40, 56, 89}) {
        QStringList keys = ChordKeys(BuildChordTree(n, false));
        keys.sort();
        EXPECT_EQ(keys, KeysFromTo(1, n)) << "N = " << n;
    }
}

// Each case pairs an N and mode with the last code expected. N = 6 major expects c0001..c0009, N =
// 30 major expects up to c0040 and N = 13 minor up to c0016, while N = 5 and N = 12 minor give
// exactly 1..N.
TEST(ChordTree, RangesBetweenThresholdsOfferTheLowerGroup) {
    const struct {
        int n;
        bool minor;
        int last;
    } cases[] = {{30, false, 40}, {5, true, 5}, {12, true, 12}, {13, true, 16}, {6, false, 9}};
    for (const auto& c : cases) {
        QStringList keys = ChordKeys(BuildChordTree(c.n, c.minor));
        keys.sort();
        EXPECT_EQ(keys, KeysFromTo(1, c.last)) << "N = " << c.n << (c.minor ? " minor" : "");
    }
}

// Minor drops whole code ranges. At N = 30 only 1..26 remain. At N = 41, 41..56 come back. At N =
// 89, 27..40, 59..60, 66..67, 72..75 and 80..83 stay missing.
TEST(ChordTree, MinorLeavesOutBorrowedChordsButKeepsDoubleDominant) {
    QStringList n30 = ChordKeys(BuildChordTree(30, true));
    n30.sort();
    EXPECT_EQ(n30, KeysFromTo(1, 26));

    QStringList n41 = ChordKeys(BuildChordTree(41, true));
    n41.sort();
    EXPECT_EQ(n41, KeysFromTo(1, 26) + KeysFromTo(41, 56));

    QStringList n89 = ChordKeys(BuildChordTree(89, true));
    n89.sort();
    const QStringList expected = KeysFromTo(1, 26) + KeysFromTo(41, 58) + KeysFromTo(61, 65) +
                                 KeysFromTo(68, 71) + KeysFromTo(76, 79) + KeysFromTo(84, 89);
    EXPECT_EQ(n89, expected);
}

// t0013 is the group that holds c0013, as the parent check at the end of
// FreeFamiliesStandUnderTheirDegree shows.
TEST(ChordTree, StrictThresholds) {
    // N = 12 offers the second inversions but not yet the V7 group.
    const auto tree = BuildChordTree(12, false);
    EXPECT_EQ(ChordKeys(tree).size(), 12);
    for (const ChordTreeNode& node : tree) {
        EXPECT_NE(node.key, QStringLiteral("t0013"));
    }
}

// Structure: the root comes first, every parent is added before its children, keys are
// unique, and a group node bears the caption of its first chord.
TEST(ChordTree, GroupsPrecedeChildrenAndCarryTheirFirstChordsCaption) {
    // Both modes are checked at N = 89, the largest range used in these tests.
    for (const bool minor : {false, true}) {
        const auto tree = BuildChordTree(89, minor);
        ASSERT_FALSE(tree.empty());
        EXPECT_EQ(tree.front().key, QStringLiteral("t0000"));
        EXPECT_EQ(tree.front().caption, QStringLiteral("和音設定"));
        QSet<QString> seen;
        for (const ChordTreeNode& node : tree) {
            EXPECT_FALSE(seen.contains(node.key)) << node.key.toStdString();
            // The root is skipped because it has no parent in the list; every other node's parent
            // must already have been seen.
            if (&node != &tree.front()) {
                EXPECT_TRUE(seen.contains(node.parentKey)) << node.key.toStdString();
            }
            seen.insert(node.key);
        }
        for (const ChordTreeNode& group : tree) {
            // The root and t0006 are exempt from the caption rule; t0006 parents other groups, as
            // the D families in FreeFamiliesStandUnderTheirDegree show.
            if (group.IsChord() || group.key == QStringLiteral("t0000") ||
                group.key == QStringLiteral("t0006")) {
                continue;
            }
            // Because parents precede children, the first chord found with this parent is the
            // group's first chord child.
            const auto first = std::find_if(tree.begin(), tree.end(), [&](const auto& n) {
                return n.IsChord() && n.parentKey == group.key;
            });
            ASSERT_NE(first, tree.end()) << group.key.toStdString();
            EXPECT_EQ(first->caption, group.caption) << group.key.toStdString();
        }
    }
}

TEST(ChordTree, FreeFamiliesStandUnderTheirDegree) {
    const auto tree = BuildChordTree(89, false);
    // Returns "(absent)" for a key not in the tree, so a missing chord fails the comparison
    // instead of matching an empty parent key.
    auto parentOf = [&](const QString& key) {
        for (const ChordTreeNode& node : tree) {
            if (node.key == key)
                return node.parentKey;
        }
        return QStringLiteral("(absent)");
    };
    // Two parent steps go from a chord to its family group and then to the degree group that holds
    // the family.
    EXPECT_EQ(parentOf(parentOf("c0058")), QStringLiteral("t0004"));  // V9to under V
    EXPECT_EQ(parentOf(parentOf("c0061")), QStringLiteral("t0004"));  // V7to under V
    EXPECT_EQ(parentOf(parentOf("c0066")), QStringLiteral("t0006"));  // $D9fo under D
    EXPECT_EQ(parentOf(parentOf("c0089")), QStringLiteral("t0006"));  // $D9s-5 under D
    EXPECT_EQ(parentOf(parentOf("c0075")), QStringLiteral("t0003"));  // $IV7t under IV
    EXPECT_EQ(parentOf(parentOf("c0083")), QStringLiteral("t0002"));  // $II9t under II
    // Codes up to 56 keep their places.
    EXPECT_EQ(parentOf("c0032"), QStringLiteral("t0005"));
    EXPECT_EQ(parentOf("c0013"), QStringLiteral("t0013"));
}

TEST(ChordSymbolInput, DegreeOfDigit) {
    // Only the digits 1, 2, 4, 5 and 6 become Roman numerals; 3, 7, several digits, empty text and
    // text already in letters come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "I"}, {"2", "II"}, {"4", "IV"}, {"5", "V"},   {"6", "VI"},
        {"3", "3"}, {"7", "7"},  {"", ""},    {"15", "15"}, {"V", "V"}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(DegreeOfDigit(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    }
}

// One typed symbol with the tree range it is looked up in, and the key and translated text
// expected back.
struct LookUpCase {
    const char* typed;
    int n;
    bool minor;
    const char* key;         // "" when not found
    const char* translated;  // text that stands in the box afterwards or in the message
};

TEST(ChordSymbolInput, LookUpTypedSymbol) {
    // The same typed text can translate differently. D7-5 stays D7-5 when N = 89 finds c0084, but
    // becomes D7-V at N = 56, where it is not found. Lower-case v7 is not found.
    const LookUpCase cases[] = {
        {"57", 22, false, "c0013", "V7"},
        {"11", 5, false, "c0002", "II"},
        {"12", 89, false, "", "III"},
        {"$26", 40, false, "", "$IIVI"},
        {"$27", 40, false, "c0037", "$II7"},
        {"$27", 40, true, "", "$II7"},
        {"V7", 5, false, "", "V7"},
        {"5f", 9, false, "c0009", "Vf"},
        {"$D9s-5", 89, true, "c0089", "$D9s-5"},
        {"D7-5", 89, false, "c0084", "D7-5"},
        {"D7-5", 56, false, "", "D7-V"},
        {"v7", 22, false, "", "v7"},
        {"和音設定", 89, false, "", "和音設定"},
    };
    for (const LookUpCase& c : cases) {
        testing::FakePrompter prompter;
        const auto tree = BuildChordTree(c.n, c.minor);
        const TypedSymbolLookUp r = LookUpTypedSymbol(QString::fromUtf8(c.typed), tree, prompter);
        EXPECT_EQ(r.key, QString::fromLatin1(c.key)) << c.typed;
        EXPECT_EQ(r.translated, QString::fromUtf8(c.translated)) << c.typed;
        // A found symbol raises no message box; a missing one raises exactly one, whose text
        // embeds the translated symbol rather than the typed one.
        if (r.Found()) {
            EXPECT_TRUE(prompter.boxes.empty()) << c.typed;
        } else {
            ASSERT_EQ(prompter.boxes.size(), 1U) << c.typed;
            EXPECT_EQ(prompter.boxes[0].text,
                      QStringLiteral("和音記号 ") + QString::fromUtf8(c.translated) +
                          QStringLiteral(" は登録されていません。\n現在の課題に使用できる和音"
                                         "かどうか確かめてみてください。"));
        }
    }
}

TEST(ChordSymbolInput, EmptySymbolHasItsOwnMessage) {
    testing::FakePrompter prompter;
    // An empty symbol gets its own message, not the not-registered one with an empty symbol in it.
    const auto r = LookUpTypedSymbol(QString(), BuildChordTree(89, false), prompter);
    EXPECT_FALSE(r.Found());
    ASSERT_EQ(prompter.boxes.size(), 1U);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("和音記号が選択されていません｡"));
}

// A click on a group puts its caption into the box; OK then confirms the chord of that name.
TEST(ChordSymbolInput, GroupCaptionConfirmsItsFirstChord) {
    testing::FakePrompter prompter;
    const auto tree = BuildChordTree(22, false);
    // The root is excluded: its caption is not a chord symbol, as the last LookUpTypedSymbol case
    // shows.
    for (const ChordTreeNode& node : tree) {
        if (!node.IsChord() && node.key != QStringLiteral("t0000")) {
            const auto r = LookUpTypedSymbol(node.caption, tree, prompter);
            EXPECT_TRUE(r.Found()) << node.key.toStdString();
        }
    }
    EXPECT_EQ(LookUpTypedSymbol(QStringLiteral("V7"), tree, prompter).key, QStringLiteral("c0013"));
    // A single prompter is shared by all lookups above, so an empty box list proves none of them
    // raised a message.
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST(ChordSymbolInput, PackedResult) {
    // The packed text is "1A", the four-digit code, then the code with a leading 1: c0013 gives 1A
    // 0013 1013. A group key or a code with a non-digit packs to empty.
    EXPECT_EQ(PackChordResult(QStringLiteral("c0013")), QStringLiteral("1A00131013"));
    EXPECT_EQ(PackChordResult(QStringLiteral("c0089")), QStringLiteral("1A00891089"));
    EXPECT_EQ(PackChordResult(QStringLiteral("t0013")), QString());
    EXPECT_EQ(PackChordResult(QStringLiteral("c00x3")), QString());
    // The flag chooses the field: false takes the first four-digit code, true the second. 1A0013
    // has no second field, so it yields empty.
    EXPECT_EQ(ChordCodeOfResult(QStringLiteral("1A00131013"), false), QStringLiteral("0013"));
    EXPECT_EQ(ChordCodeOfResult(QStringLiteral("1A00131013"), true), QStringLiteral("1013"));
    EXPECT_EQ(ChordCodeOfResult(QStringLiteral("1A0013"), true), QString());
}

TEST(ChordSymbolInput, DoubleClickConfirmsOnlySoonAfterAChordClick) {
    // A double click confirms only when the last chord-key click was under 0.3 time units earlier:
    // 10.29 after 10.0 confirms, 10.3 does not.
    ChordClickTimer timer;
    EXPECT_FALSE(timer.ConfirmsChord(10.0));  // no chord clicked yet
    timer.NodeClicked(QStringLiteral("t0013"), 10.0);
    // Only group clicks have happened so far, so nothing is confirmed.
    EXPECT_FALSE(timer.ConfirmsChord(10.1));  // a group click does not count
    timer.NodeClicked(QStringLiteral("c0013"), 10.0);
    EXPECT_TRUE(timer.ConfirmsChord(10.29));
    EXPECT_FALSE(timer.ConfirmsChord(10.3));
}

}  // namespace
}  // namespace quillane::editor
