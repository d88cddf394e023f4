// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

namespace quillane::score {

// One node of the chord-symbol tree. Keys beginning with "t" are group nodes, keys beginning
// with "c" are chord nodes whose four digits are the chord's major-mode catalogue code. A
// group node's caption is the symbol of its first chord. The root has an empty parent key.
struct ChordTreeNode {
    QString key;
    QString parentKey;
    QString caption;

    bool IsChord() const { return key.startsWith(QLatin1Char('c')); }
};

// The key of the root node ("和音設定"); it never stands for a chord.
inline constexpr char kChordTreeRootKey[] = "t0000";

// Builds the tree of chord symbols that an exercise offers, in the order the nodes are
// added (children appear in this order under their parents). validChordCount is the
// exercise's number of chord kinds; minor leaves out the borrowed ("$") chords of the major
// mode. Above 56 the free codes 57..89 follow under group nodes of their own. Never fails.
std::vector<ChordTreeNode> BuildChordTree(int validChordCount, bool minor);

// Degree name of a digit typed for a degree: "1" -> "I", "2" -> "II", "4" -> "IV", "5" -> "V",
// "6" -> "VI"; any other text is returned unchanged.
QString DegreeOfDigit(const QString& text);

// Translates typed text one character at a time with DegreeOfDigit: "57" -> "V7",
// "$26" -> "$IIVI", "5f" -> "Vf".
QString TranslateTypedSymbol(const QString& typed);

// Outcome of looking a typed symbol up in the tree.
struct TypedSymbolLookUp {
    QString key;         // the chord node's key, empty when nothing was found
    QString translated;  // the typed text after TranslateTypedSymbol
    QString refusal;     // nothing found: the text to show the user, empty otherwise
    bool Found() const { return !key.isEmpty(); }
};

// Translates the typed text and finds the first chord node, in the order added, whose
// caption equals it exactly (case-sensitive); a symbol that holds such digits itself
// ("D7-5") is also found as typed, and is then left untranslated. When nothing is found the
// result's key is empty and its refusal is "和音記号が選択されていません｡" for an empty symbol,
// or the not-registered text naming the symbol otherwise; the caller shows it.
TypedSymbolLookUp LookUpTypedSymbol(const QString& typed, const std::vector<ChordTreeNode>& nodes);

// The dialog's packed answer for a chord node key "cNNNN": "1A" + NNNN + (NNNN + 1000), e.g.
// "1A00131013". Empty for a key that is not a chord node with four digits.
QString PackChordResult(const QString& chordKey);

// The catalogue code that a chord box takes from a packed answer: the four characters from
// the third in a major key, from the seventh in a minor key. Empty for an answer too short.
QString ChordCodeOfResult(const QString& packed, bool minor);

// Tells a double click that confirms a chord node from one that only opens or closes a
// group: a click on a chord node is remembered with its time, and a double click counts as
// OK when it comes less than 0.3 seconds after that click.
class ChordClickTimer {
public:
    // Remembers the time (seconds) of a click on the node with this key; group nodes and the
    // root are ignored.
    void NodeClicked(const QString& key, double seconds);
    // Whether a double click at this time confirms the chord node clicked last.
    bool ConfirmsChord(double seconds) const;

private:
    double m_lastChordClick = -1.0;
};

}  // namespace quillane::score
