// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/next_exercise.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "record_fixture.h"

namespace quillane::record {
namespace {

using testing::MakeAttempt;
using testing::SmallLibrary;

// One fixed day for every attempt, so the cases differ only in codes, outcomes and fault lists.
const QDate kDay(2026, 11, 2);

// One table row: the name is shown through SCOPED_TRACE when a check fails, the record goes to
// NextExercise, and expected holds the code the choice must have.
struct NextCase {
    const char* name;
    std::vector<Attempt> record;
    const char* expected;  // nullptr: nothing left
};

// Builds one attempt per code with no fault list, and the cases treat such an attempt as solved:
// SolvedAll({"L1-01"}) makes the choice move on to L1-02. Codes are kept as given, blanks
// included, so " L1-01 " can test trimming.
std::vector<Attempt> SolvedAll(std::initializer_list<const char*> codes) {
    std::vector<Attempt> record;
    for (const char* code : codes) {
        record.push_back(MakeAttempt(QString::fromLatin1(code), kDay, 10));
    }
    return record;
}

std::vector<NextCase> NextCases() {
    // Joins two records by value, since brace-initialised vectors cannot be concatenated inline;
    // a's attempts come first, then b's.
    auto plus = [](std::vector<Attempt> a, std::vector<Attempt> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The expected codes trace the choice over the small library. With only bass_leap failed the
    // choice is L1-03, but once L1-03 is solved it falls back to L1-01. With one bass_leap and one
    // augmented fault the tie goes to augmented, and so to L1-02. While L1-02 is open the choice
    // stays in level 1, though L2-05 also practises augmented steps.
    return {
        {"an empty record starts at the first exercise", {}, "L1-01"},
        {"a solved exercise is passed over", SolvedAll({"L1-01"}), "L1-02"},
        {"an attempt without success is not solved",
         {MakeAttempt("L1-01", kDay, 9, {"fifth", "fifth"})},
         "L1-01"},
        {"a later success solves it",
         {MakeAttempt("L1-01", kDay, 9, {"fifth"}), MakeAttempt("L1-01", kDay, 10)},
         "L1-02"},
        {"augmented steps are practised in a minor key",
         {MakeAttempt("L1-01", kDay, 9, {"augmented", "augmented", "fifth"})},
         "L1-02"},
        {"bass leaps are practised where the soprano is given",
         {MakeAttempt("L1-01", kDay, 9, {"bass_leap"})},
         "L1-03"},
        {"a preferred exercise already solved does not count",
         plus(SolvedAll({"L1-03"}), {MakeAttempt("L1-01", kDay, 11, {"bass_leap"})}),
         "L1-01"},
        {"a family no open exercise practises falls back to the first",
         {MakeAttempt("L1-01", kDay, 9, {"omission", "omission"})},
         "L1-01"},
        {"an unknown family falls back to the first",
         {MakeAttempt("L1-01", kDay, 9, {"no_such_family"})},
         "L1-01"},
        {"equal counts go to the more important family",
         {MakeAttempt("L1-01", kDay, 9, {"bass_leap", "augmented"})},
         "L1-02"},
        {"the lowest unfinished level comes first, even with a gap in a higher one",
         plus(SolvedAll({"L1-01", "L1-03", "L2-04"}), {MakeAttempt("L2-05", kDay, 12, {"augmented"})}),
         "L1-02"},
        {"a finished level moves on to the next", SolvedAll({"L1-01", "L1-02", "L1-03"}), "L2-04"},
        {"the next level's minor exercise for augmented steps",
         plus(SolvedAll({"L1-01", "L1-02", "L1-03"}), {MakeAttempt("L2-04", kDay, 12, {"augmented"})}),
         "L2-05"},
        {"codes are matched without surrounding blanks", SolvedAll({" L1-01 "}), "L1-02"},
        {"an exercise outside the library changes nothing", SolvedAll({"L9-99", "X"}), "L1-01"},
        {"everything solved leaves nothing",
         SolvedAll({"L1-01", "L1-02", "L1-03", "L2-04", "L2-05"}),
         nullptr},
    };
}

// ASSERT_TRUE returns from the whole test, so one case that yields no result hides every later
// case; EXPECT_EQ keeps going.
TEST(NextExercise, ChoosesFromTheLowestUnfinishedLevelPreferringTheFamilyFailedMost) {
    const auto library = SmallLibrary();
    for (const NextCase& c : NextCases()) {
        SCOPED_TRACE(c.name);
        const std::optional<LibraryExercise> next = NextExercise(library, c.record);
        if (c.expected == nullptr) {
            EXPECT_FALSE(next.has_value());
        } else {
            ASSERT_TRUE(next.has_value());
            EXPECT_EQ(next->code, QString::fromLatin1(c.expected));
        }
    }
}

// With no library there is nothing to choose; here the record is empty too.
TEST(NextExercise, NothingWithoutALibrary) {
    EXPECT_FALSE(NextExercise({}, {}).has_value());
}

// Across both attempts fifth and inner_leap occur twice and the rest once. The wanted order puts
// higher counts first and breaks ties among known families by importance: fifth before inner_leap,
// progression before octave. Unknown keys come last, aaa before zzz, though zzz was met first.
TEST(FaultsPerFamily, CountsEveryFaultMostFirstThenByImportanceThenUnknownKeys) {
    const std::vector<Attempt> record = {
        MakeAttempt("L1-01", kDay, 9, {"fifth", "zzz", "inner_leap"}),
        MakeAttempt("L1-02", kDay, 10, {"fifth", "aaa", "octave", "inner_leap", "progression"}),
    };
    const auto families = FaultsPerFamily(record);
    const std::vector<std::pair<QString, int>> wanted = {
        {"fifth", 2}, {"inner_leap", 2}, {"progression", 1}, {"octave", 1}, {"aaa", 1}, {"zzz", 1}};
    EXPECT_EQ(families, wanted);
}

// A valid code is an upper-case L, a level, a hyphen and a number, with surrounding blanks trimmed
// and a two-digit level allowed; "L1-01" reads as 1 and 1. A lower-case l, a missing part or a
// trailing letter gives 0 for both.
TEST(ClassificationCode, LevelAndNumber) {
    const struct {
        const char* code;
        int level;
        int number;
    } cases[] = {{"L3-12", 3, 12}, {"L1-01", 1, 1}, {" L9-47 ", 9, 47}, {"L10-3", 10, 3},
                 {"", 0, 0},       {"3-12", 0, 0},  {"L3", 0, 0},       {"L3-12a", 0, 0},
                 {"l3-12", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(LevelOfCode(QString::fromLatin1(c.code)), c.level);
        EXPECT_EQ(NumberOfCode(QString::fromLatin1(c.code)), c.number);
    }
}

TEST(CommentaryPage, EveryFamilyHasAShippedPageThatExplainsIt) {
    // QUILLANE_APP_DATA_DIR is a string-literal macro joined to the path at compile time; the
    // trailing slash lets page names be appended directly.
    const QString contents = QStringLiteral(QUILLANE_APP_DATA_DIR "/contents/");
    QSet<QString> pages;
    // Every family must map to a page that exists on disk. Collecting the names lets the next
    // check prove that the mapping reaches all six pages and no others.
    for (correction::FaultFamily family : correction::AllFaultFamilies()) {
        const QString page = CommentaryPage(family);
        EXPECT_TRUE(QFile::exists(contents + page)) << page.toStdString();
        pages.insert(page);
    }
    // Every commentary page is where some family is explained.
    EXPECT_EQ(pages, (QSet<QString>{"members.html", "omission.html", "parallels.html",
                                    "progression.html", "ranges.html", "resolution.html"}));
    using F = correction::FaultFamily;
    // Families that share a page are checked one by one, since the set comparison above would not
    // notice two of them swapped.
    const std::pair<F, const char*> spot[] = {
        {F::Fifth, "parallels.html"},        {F::HiddenOctave, "parallels.html"},
        {F::Range, "ranges.html"},           {F::Spacing, "ranges.html"},
        {F::Omission, "omission.html"},      {F::Resolution, "resolution.html"},
        {F::Augmented, "resolution.html"},   {F::Progression, "progression.html"},
        {F::LeadingTone, "members.html"},    {F::Members, "members.html"}};
    for (const auto& [family, page] : spot) {
        EXPECT_EQ(CommentaryPage(family), QString::fromLatin1(page))
            << correction::FamilyKey(family).toStdString();
    }
}

// The shipped library reads in working order, and every family failed most leads to an
// exercise of the first level the student has not finished.
TEST(ExerciseLibrary, TheShippedLibraryReadsInWorkingOrder) {
    // The library is read from the app data folder itself, so this test checks the shipped files
    // rather than the fixture.
    const auto library = ReadExerciseLibrary(QStringLiteral(QUILLANE_APP_DATA_DIR "/"));
    // The size floor keeps the later front() and the ordering loop meaningful.
    ASSERT_GE(library.size(), 40u);
    for (size_t i = 0; i < library.size(); ++i) {
        const LibraryExercise& x = library[i];
        SCOPED_TRACE(x.code.toStdString());
        EXPECT_GE(x.level, 1);
        EXPECT_TRUE(QFile::exists(QStringLiteral(QUILLANE_APP_DATA_DIR "/") + x.file));
        EXPECT_FALSE(x.name.isEmpty());
        if (i > 0) {
            // Strictly increasing (level, number) pairs mean the library is sorted and holds no
            // two exercises with the same level and number.
            EXPECT_LT(std::pair(library[i - 1].level, library[i - 1].number),
                      std::pair(x.level, x.number));
        }
    }
    EXPECT_EQ(library.front().code, QStringLiteral("L1-01"));
    // A student who failed augmented steps at L1-01 is sent to the first minor exercise.
    const auto next = NextExercise(library, {MakeAttempt("L1-01", kDay, 9, {"augmented"})});
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->level, 1);
    EXPECT_TRUE(next->minor);
}

}  // namespace
}  // namespace quillane::record
