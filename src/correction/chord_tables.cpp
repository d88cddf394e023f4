// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/chord_tables.h"

#include "core/numeric.h"

namespace quillane::correction {

// Each table gets n + 1 rows because row 0 carries no chord. assign replaces every earlier row, so
// nothing of a longer score survives a Reset to a shorter one.
void ChordTables::Reset(int n) {
    ChordNotes.assign(static_cast<size_t>(n) + 1, ChordRow{});
    ChordElements.assign(static_cast<size_t>(n) + 1, ChordRow{});
    ChordSlots.assign(static_cast<size_t>(n) + 1, 0);
}

namespace {

// A text field read as a number: optional blanks, an optional sign, then digits.
int LeadingNumber(QStringView field) {
    int i = 0;
    while (i < field.size() && field[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+')) {
        negative = field[i] == u'-';
        ++i;
    }
    int value = 0;
    // Only ASCII digits count, because isDigit also accepts other Unicode digits, for which
    // unicode() - '0' is not the digit's value. Reading stops at the first other character, so "
    // -3x" reads -3 and a blank field reads 0.
    for (; i < field.size() && field[i].isDigit() && field[i].unicode() < 128; ++i) {
        value = value * 10 + (field[i].unicode() - u'0');
        if (value > 100000) {
            break;  // no slot is that large; stop before the number overflows
        }
    }
    return negative ? -value : value;
}

}  // namespace

std::vector<int> ExerciseSettings::ParseHalfCadences(const QString& text) {
    std::vector<int> out;
    // For a text of 10 characters the quotient is 2.5 and the count 2, so no field reads the last
    // two characters. For 6 characters the count is 2, and mid stops at the end, so the second
    // field has only two characters.
    const int fields = core::RoundHalfEven(static_cast<double>(text.size()) / 4.0);
    for (int i = 0; i < fields; ++i) {
        out.push_back(LeadingNumber(QStringView(text).mid(4 * i, 4)));
    }
    return out;
}

ExerciseSettings ExerciseSettings::FromRecord(const document::ExerciseRecord& r) {
    ExerciseSettings s;
    s.keySignature = r.KeySignature;
    s.minor = r.IsMinor();
    s.practice = r.PracticeExercise != 0;
    s.bassExercise = r.IsBassExercise();
    s.vocabularySize = r.ValidChordCount;
    s.halfCadenceSlots = ParseHalfCadences(r.HalfCadences);
    return s;
}

}  // namespace quillane::correction
