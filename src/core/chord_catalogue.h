// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/result.h"

namespace quillane::core {

// Degree of a chord definition (its Group field), resolved once at load.
enum class ChordGroup : int8_t { Unknown = -1, I = 0, II, IV, V, VI };

// One chord definition: the 14 text fields as read from "Chord2.crd", plus the same values
// resolved to numbers at load so that the rule engine never parses text on its hot path.
struct Chord {
    QString Index, Caption, Group, Invert, Assign, Root, Bass, Note1, Note2, Note3, Note4,
        ChordNameChild, ChordNameExtra, ChordNameMother;

    int code = 0;                            // Index as a number (1..89, 1001..1089)
    ChordGroup group = ChordGroup::Unknown;  // Group
    int8_t invert = 0;                       // Invert 0..3
    int8_t assign = 0;                       // Assign: 0 triad, 7, 9
    int8_t root = 0;                         // Root, degree pitch class
    int8_t bass = 0;                         // Bass, degree pitch class
    int8_t noteCount = 0;                    // non-empty Note1..Note4
    std::array<int8_t, 4> notes{};           // their degree pitch classes, in field order
};

// A lookup of a code that the catalogue does not hold.
class ChordLookupError : public std::runtime_error {
public:
    explicit ChordLookupError(const QString& key);
    QString key;
};

// ToneFunction met a definition whose Group is none of the five degrees: the catalogue is
// from another version of the program. The shell reports it and ends the program.
class UnknownChordGroupError : public std::runtime_error {
public:
    explicit UnknownChordGroupError(const QString& key);
    QString key;
};

// Why the catalogue file could not be loaded.
struct ChordLoadError {
    enum class Status { Missing, Unreadable, BadItem, DuplicateIndex };
    Status status = Status::BadItem;
    QString description;  // names the file and the definition
};

// The chord catalogue: every chord the program knows, in file order, found by its code.
class ChordCatalogue {
public:
    Result<void, ChordLoadError> Load(const QString& path);
    // Loads from decoded file text; fileName only names the file in error texts.
    Result<void, ChordLoadError> LoadFromText(const QString& text, const QString& fileName);

    // Stores a definition under its Index. Fails (false, nothing stored) when the Index is
    // already present; numeric fields that do not read as numbers are refused the same way.
    bool Add(const std::array<QString, 14>& fields, QString* error = nullptr);

    int Count() const { return static_cast<int>(m_chords.size()); }
    bool IsBeing(const QString& key) const { return m_byIndex.contains(key); }
    bool IsBeing(int code) const { return FindByCode(code) != nullptr; }

    // Field lookups by the four-digit key; throw ChordLookupError for an absent key.
    const Chord& Get(const QString& key) const;
    QString Caption(const QString& key) const { return Get(key).Caption; }
    QString Group(const QString& key) const { return Get(key).Group; }
    QString Invert(const QString& key) const { return Get(key).Invert; }
    QString Assign(const QString& key) const { return Get(key).Assign; }
    QString Root(const QString& key) const { return Get(key).Root; }
    QString Bass(const QString& key) const { return Get(key).Bass; }
    QString Note1(const QString& key) const { return Get(key).Note1; }
    QString Note2(const QString& key) const { return Get(key).Note2; }
    QString Note3(const QString& key) const { return Get(key).Note3; }
    QString Note4(const QString& key) const { return Get(key).Note4; }
    QString ChordNameChild(const QString& key) const { return Get(key).ChordNameChild; }
    QString ChordNameExtra(const QString& key) const { return Get(key).ChordNameExtra; }
    QString ChordNameMother(const QString& key) const { return Get(key).ChordNameMother; }

    // Fast lookup by numeric code for the rule engine; null when absent.
    const Chord* FindByCode(int code) const;
    // Definitions in file order.
    const std::vector<Chord>& All() const { return m_chords; }

    // Function of degree pitch class d in chord `code`: 1 root, 3 third, 5 fifth, 7 seventh,
    // 9 ninth, 0 not a chord tone. Throws ChordLookupError for an absent code and
    // UnknownChordGroupError for a definition of no known degree.
    int ToneFunction(int d, int code) const;
    // The same table for a resolved group; Unknown gives 0.
    static int ToneFunctionOfGroup(int d, ChordGroup group);

    // The four-digit key of a code ("0013", "1004").
    static QString KeyOf(int code);

private:
    std::vector<Chord> m_chords;
    QHash<QString, int> m_byIndex;          // Index text -> position
    std::array<int32_t, 10000> m_byCode{};  // four-digit code -> position + 1 (0 = absent)
};

}  // namespace quillane::core
