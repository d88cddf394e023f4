// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/chord_tree.h"

#include <algorithm>

namespace quillane::score {

namespace {

// When a node joins the tree: its threshold (strictly exceeded by N) and whether it is
// offered in the major mode only.
struct NodeRow {
    // Keys starting with 'c' are chord nodes; PackChordResult and ChordClickTimer act only on
    // these. The other keys group chords beneath them.
    const char* key;
    const char* parent;
    const char* caption;
    // A node appears only when the valid chord count is greater than this value; for example, 5
    // needs a count of at least 6.
    int above;
    bool majorOnly;
};

// The tree up to code 56, in the order the nodes are added.
constexpr NodeRow kBaseTree[] = {
    {"t0001", "t0000", "I", 0, false},     {"c0001", "t0001", "I", 0, false},
    {"t0002", "t0000", "II", 0, false},    {"c0002", "t0002", "II", 0, false},
    {"t0003", "t0000", "IV", 0, false},    {"c0003", "t0003", "IV", 0, false},
    {"t0004", "t0000", "V", 0, false},     {"c0004", "t0004", "V", 0, false},
    {"t0005", "t0000", "VI", 0, false},    {"c0005", "t0005", "VI", 0, false},
    {"c0006", "t0001", "If", 5, false},    {"c0007", "t0002", "IIf", 5, false},
    {"c0008", "t0003", "IVf", 5, false},   {"c0009", "t0004", "Vf", 5, false},
    {"c0010", "t0001", "Is", 9, false},    {"c0011", "t0003", "IVs", 9, false},
    {"c0012", "t0004", "Vs", 9, false},    {"t0013", "t0004", "V7", 12, false},
    {"c0013", "t0013", "V7", 12, false},   {"c0014", "t0013", "V7f", 12, false},
    {"c0015", "t0013", "V7s", 12, false},  {"c0016", "t0013", "V7t", 12, false},
    {"c0017", "t0013", "V7fo", 16, false}, {"c0018", "t0013", "V7so", 16, false},
    {"t0019", "t0004", "V9", 18, false},   {"c0019", "t0019", "V9", 18, false},
    {"c0020", "t0019", "V9f", 18, false},  {"c0021", "t0019", "V9s", 18, false},
    {"c0022", "t0019", "V9t", 18, false},  {"t0023", "t0002", "II7", 22, false},
    {"c0023", "t0023", "II7", 22, false},  {"c0024", "t0023", "II7f", 22, false},
    {"c0025", "t0023", "II7s", 22, false}, {"c0026", "t0023", "II7t", 22, false},
    {"t0027", "t0002", "$II", 26, true},   {"c0027", "t0027", "$II", 26, true},
    {"c0028", "t0027", "$IIf", 26, true},  {"t0029", "t0003", "$IV", 26, true},
    {"c0029", "t0029", "$IV", 26, true},   {"c0030", "t0029", "$IVf", 26, true},
    {"c0031", "t0029", "$IVs", 26, true},  {"c0032", "t0005", "$VI", 26, true},
    {"t0033", "t0004", "$V9", 26, true},   {"c0033", "t0033", "$V9", 26, true},
    {"c0034", "t0033", "$V9f", 26, true},  {"c0035", "t0033", "$V9s", 26, true},
    {"c0036", "t0033", "$V9t", 26, true},  {"t0037", "t0002", "$II7", 26, true},
    {"c0037", "t0037", "$II7", 26, true},  {"c0038", "t0037", "$II7f", 26, true},
    {"c0039", "t0037", "$II7s", 26, true}, {"c0040", "t0037", "$II7t", 26, true},
    {"t0006", "t0000", "D", 40, false},    {"t0041", "t0006", "D", 40, false},
    {"c0041", "t0041", "D", 40, false},    {"c0042", "t0041", "Df", 40, false},
    {"c0043", "t0041", "Ds", 40, false},   {"t0044", "t0006", "D7", 40, false},
    {"c0044", "t0044", "D7", 40, false},   {"c0045", "t0044", "D7f", 40, false},
    {"c0046", "t0044", "D7s", 40, false},  {"c0047", "t0044", "D7t", 40, false},
    {"c0048", "t0044", "D7so", 40, false}, {"t0049", "t0006", "D9", 40, false},
    {"c0049", "t0049", "D9", 40, false},   {"c0050", "t0049", "D9f", 40, false},
    {"c0051", "t0049", "D9s", 40, false},  {"c0052", "t0049", "D9t", 40, false},
    {"t0053", "t0006", "$D9", 40, false},  {"c0053", "t0053", "$D9", 40, false},
    {"c0054", "t0053", "$D9f", 40, false}, {"c0055", "t0053", "$D9s", 40, false},
    {"c0056", "t0053", "$D9t", 40, false},
};

// The free codes, offered for every N above 56. Each family stands under a group node of its
// own beneath its degree. In minor only the families whose twins are new chords appear: the
// twins of the borrowed ("$") families repeat chords the minor tree already holds.
constexpr NodeRow kFreeTree[] = {
    {"t0057", "t0004", "V9fo", 56, false},   {"c0057", "t0057", "V9fo", 56, false},
    {"c0058", "t0057", "V9to", 56, false},   {"t0059", "t0004", "$V9fo", 56, true},
    {"c0059", "t0059", "$V9fo", 56, true},   {"c0060", "t0059", "$V9to", 56, true},
    {"t0061", "t0004", "V7to", 56, false},   {"c0061", "t0061", "V7to", 56, false},
    {"t0062", "t0006", "D7fo", 56, false},   {"c0062", "t0062", "D7fo", 56, false},
    {"c0063", "t0062", "D7to", 56, false},   {"t0064", "t0006", "D9fo", 56, false},
    {"c0064", "t0064", "D9fo", 56, false},   {"c0065", "t0064", "D9to", 56, false},
    {"t0066", "t0006", "$D9fo", 56, true},   {"c0066", "t0066", "$D9fo", 56, true},
    {"c0067", "t0066", "$D9to", 56, true},   {"t0084", "t0006", "D7-5", 56, false},
    {"c0084", "t0084", "D7-5", 56, false},   {"c0085", "t0084", "D7f-5", 56, false},
    {"c0086", "t0084", "D7s-5", 56, false},  {"c0087", "t0084", "D7t-5", 56, false},
    {"c0088", "t0084", "D7so-5", 56, false}, {"c0089", "t0084", "$D9s-5", 56, false},
    {"t0068", "t0003", "IV7", 56, false},    {"c0068", "t0068", "IV7", 56, false},
    {"c0069", "t0068", "IV7f", 56, false},   {"c0070", "t0068", "IV7s", 56, false},
    {"c0071", "t0068", "IV7t", 56, false},   {"t0072", "t0003", "$IV7", 56, true},
    {"c0072", "t0072", "$IV7", 56, true},    {"c0073", "t0072", "$IV7f", 56, true},
    {"c0074", "t0072", "$IV7s", 56, true},   {"c0075", "t0072", "$IV7t", 56, true},
    {"t0076", "t0002", "II9", 56, false},    {"c0076", "t0076", "II9", 56, false},
    {"c0077", "t0076", "II9f", 56, false},   {"c0078", "t0076", "II9s", 56, false},
    {"c0079", "t0076", "II9t", 56, false},   {"t0080", "t0002", "$II9", 56, true},
    {"c0080", "t0080", "$II9", 56, true},    {"c0081", "t0080", "$II9f", 56, true},
    {"c0082", "t0080", "$II9s", 56, true},   {"c0083", "t0080", "$II9t", 56, true},
};

void AddRows(std::vector<ChordTreeNode>& nodes, const NodeRow* begin, const NodeRow* end, int n,
             bool minor) {
    for (const NodeRow* row = begin; row != end; ++row) {
        // Rows are appended in table order. For example, n = 13 in minor takes the rows with
        // thresholds 0, 5, 9 and 12 that are not major-only.
        if (n > row->above && !(minor && row->majorOnly)) {
            nodes.push_back({QString::fromLatin1(row->key), QString::fromLatin1(row->parent),
                             QString::fromLatin1(row->caption)});
        }
    }
}

}  // namespace

std::vector<ChordTreeNode> BuildChordTree(int validChordCount, bool minor) {
    std::vector<ChordTreeNode> nodes;
    // The root always comes first with an empty parent. A count of 0 yields the root alone, and a
    // count above 56 adds the free codes after the base tree.
    nodes.push_back(
        {QString::fromLatin1(kChordTreeRootKey), QString(), QStringLiteral("和音設定")});
    AddRows(nodes, std::begin(kBaseTree), std::end(kBaseTree), validChordCount, minor);
    AddRows(nodes, std::begin(kFreeTree), std::end(kFreeTree), validChordCount, minor);
    return nodes;
}

QString DegreeOfDigit(const QString& text) {
    // Only the single digits 1, 2, 4, 5 and 6 become Roman degrees; any other text, 3 and 7
    // included, is returned unchanged.
    if (text == QLatin1String("1"))
        return QStringLiteral("I");
    if (text == QLatin1String("2"))
        return QStringLiteral("II");
    if (text == QLatin1String("4"))
        return QStringLiteral("IV");
    if (text == QLatin1String("5"))
        return QStringLiteral("V");
    if (text == QLatin1String("6"))
        return QStringLiteral("VI");
    return text;
}

QString TranslateTypedSymbol(const QString& typed) {
    QString out;
    // Translates each character on its own. For example, "57" becomes "V7", and "D7-5" becomes
    // "D7-V", which is why the lookup below also tries the typed text.
    for (const QChar c : typed) {
        out += DegreeOfDigit(QString(c));
    }
    return out;
}

TypedSymbolLookUp LookUpTypedSymbol(const QString& typed, const std::vector<ChordTreeNode>& nodes) {
    TypedSymbolLookUp result;
    result.translated = TranslateTypedSymbol(typed);
    // Only chord nodes are searched, so a group caption such as the "V7" group never supplies its
    // key, and the first matching chord in tree order wins.
    auto findChord = [&](const QString& caption) {
        return std::find_if(nodes.begin(), nodes.end(), [&](const ChordTreeNode& node) {
            return node.IsChord() && node.caption == caption;
        });
    };
    auto it = findChord(result.translated);
    // The lowered-fifth chords ("D7-5") carry a digit that the degree translation would turn
    // into "V"; their symbol is also accepted exactly as written.
    if (it == nodes.end()) {
        it = findChord(typed);
        if (it != nodes.end()) {
            result.translated = typed;
        }
    }
    if (it != nodes.end()) {
        result.key = it->key;
        return result;
    }
    // An empty translation arises only from empty input. On a refusal, key stays empty and only
    // refusal carries text.
    if (result.translated.isEmpty()) {
        result.refusal = QStringLiteral("和音記号が選択されていません｡");
    } else {
        result.refusal = QStringLiteral("和音記号 ") + result.translated +
                         QStringLiteral(" は登録されていません。\n") +
                         QStringLiteral("現在の課題に使用できる和音かどうか確かめてみてください。");
    }
    return result;
}

QString PackChordResult(const QString& chordKey) {
    // Accepts only five-character chord keys. For example, "c0013" gives "1A" + "0013" + "1013" =
    // "1A00131013", while a code of 0 or a non-numeric code gives an empty string.
    if (chordKey.size() != 5 || !chordKey.startsWith(QLatin1Char('c'))) {
        return QString();
    }
    bool ok = false;
    const int code = chordKey.mid(1).toInt(&ok);
    if (!ok || code <= 0) {
        return QString();
    }
    return QStringLiteral("1A") + chordKey.mid(1) + QString::number(code + 1000);
}

QString ChordCodeOfResult(const QString& packed, bool minor) {
    // For example, with "1A00131013", major reads characters 2–5 ("0013") and minor reads
    // characters 6–9 ("1013"). Text shorter than 10 characters gives an empty string.
    if (packed.size() < 10) {
        return QString();
    }
    return packed.mid(minor ? 6 : 2, 4);
}

void ChordClickTimer::NodeClicked(const QString& key, double seconds) {
    // Clicks on group nodes leave the last chord-click time unchanged.
    if (key.startsWith(QLatin1Char('c'))) {
        m_lastChordClick = seconds;
    }
}

bool ChordClickTimer::ConfirmsChord(double seconds) const {
    // A click confirms the chord when it comes less than 0.3 s after the last chord click. A
    // negative stored time counts as no chord click, and a confirmation does not reset the time.
    return m_lastChordClick >= 0.0 && seconds - m_lastChordClick < 0.3;
}

}  // namespace quillane::score
