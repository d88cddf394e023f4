// SPDX-License-Identifier: GPL-3.0-or-later
// Chord sequences of an exercise: the candidates per position, the progression rule between
// them, the exact count and the candidate file.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "exercise_builder.h"
#include "solver/candidate_file.h"
#include "solver/candidates.h"

namespace quillane::solver::testing {
namespace {

namespace ct = correction::testing;

// A2 and A3 lie twelve apart, so one step in these pitch numbers is a semitone and twelve an
// octave.
constexpr int A2 = 45, C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57;

// Collects every sequence the graph enumerates and drops element 0 of each code vector, so entry k
// is the chord at position k. The callback returns true every time, and the count test below
// relies on getting all of them.
std::vector<std::vector<int>> Sequences(const SequenceGraph& g) {
    std::vector<std::vector<int>> out;
    g.Enumerate([&](const std::vector<int>& codes) {
        out.emplace_back(codes.begin() + 1, codes.end());
        return true;
    });
    return out;
}

// In major the codes run from 1 to the vocabulary; in minor each is raised by 1000, so 5 gives
// 1001 to 1005. With 40 in minor only 26 codes come back, ending at 1026, because 27 to 40 have no
// minor twins. In major there is one code per chord, for 40 as for 89.
TEST(CandidateCodes, AreWhatTheChordDialogOffers) {
    const auto& rules = ct::Rules();
    EXPECT_EQ(CandidateCodes(rules, 5, false), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(CandidateCodes(rules, 5, true), (std::vector<int>{1001, 1002, 1003, 1004, 1005}));
    // In minor the borrowed chords (27..40) have no twins of their own.
    const auto minor = CandidateCodes(rules, 40, true);
    EXPECT_EQ(minor.size(), 26u);
    EXPECT_EQ(minor.back(), 1026);
    EXPECT_EQ(CandidateCodes(rules, 40, false).size(), 40u);
    EXPECT_EQ(CandidateCodes(rules, 89, false).size(), 89u);
}

// Slashes, backslashes and colons each become an underscore. So "C:\a:b" gives "C__a_b", and
// "../../etc/a" turns into one name that cannot climb out of the folder. An empty id, and the id "
// .. ", fall back to the second argument.
TEST(FileStemOfId, KeepsTheIdInsideTheChosenFolder) {
    EXPECT_EQ(FileStemOfId(QStringLiteral("B01"), QStringLiteral("x")), QStringLiteral("B01"));
    EXPECT_EQ(FileStemOfId(QStringLiteral("../../etc/a"), QStringLiteral("x")),
              QStringLiteral(".._.._etc_a"));
    EXPECT_EQ(FileStemOfId(QStringLiteral("C:\\a:b"), QStringLiteral("x")),
              QStringLiteral("C__a_b"));
    EXPECT_EQ(FileStemOfId(QStringLiteral(" .. "), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(FileStemOfId(QString(), QStringLiteral("x")), QStringLiteral("x"));
}

// Candidates are asked for by 1-based position. With five chords the bass C-F-G-C allows only
// I-IV-V-I, coded 1,3,4,1, so the counted total is 1 and agrees with the enumeration.
TEST(SequenceGraph, CadenceInCMajorWithFiveChords) {
    const ExerciseOutline outline = Given({C3, F3, G3, C3});
    const SequenceGraph g(ct::Rules(), Exercise(outline));
    EXPECT_EQ(g.Candidates(1), (std::vector<int>{1}));  // only I has its bass on C
    EXPECT_EQ(Sequences(g), (std::vector<std::vector<int>>{{1, 3, 4, 1}}));
    EXPECT_EQ(g.Sequences(), 1);
}

// The same line is built twice. Without practice, no sequence survives, because VI (code 5) would
// have to open and close it. With practice set, the only sequence is VI-IV-V-VI.
TEST(SequenceGraph, PracticeFreesTheFirstAndLastChord) {
    // A - F - G - A: VI cannot open or close an exercise, but may in a practice exercise.
    ExerciseOutline outline = Given({A2, F3, G3, A2});
    EXPECT_EQ(SequenceGraph(ct::Rules(), Exercise(outline)).Sequences(), 0);
    outline.practice = true;
    const SequenceGraph g(ct::Rules(), Exercise(outline));
    EXPECT_EQ(Sequences(g), (std::vector<std::vector<int>>{{5, 3, 4, 5}}));
}

// With vocabulary 9 the second chord can be code 5 or code 8, which gives three sequences. Setting
// the half-cadence string "0002" then drops {1,8,7,4,1} and keeps the two sequences with VI
// second.
TEST(SequenceGraph, HalfCadenceKeepsOnlyIfVOrVi) {
    // C - A - F - G - C with nine chords: A carries VI or IVf.
    ExerciseOutline outline = Given({C3, A2, F3, G3, C3});
    outline.vocabulary = 9;
    const auto free = Sequences(SequenceGraph(ct::Rules(), Exercise(outline)));
    EXPECT_EQ(free,
              (std::vector<std::vector<int>>{{1, 5, 3, 4, 1}, {1, 5, 7, 4, 1}, {1, 8, 7, 4, 1}}));
    outline.halfCadences = QStringLiteral("0002");
    const auto cadence = Sequences(SequenceGraph(ct::Rules(), Exercise(outline)));
    EXPECT_EQ(cadence, (std::vector<std::vector<int>>{{1, 5, 3, 4, 1}, {1, 5, 7, 4, 1}}));
}

// With no valid chord at position 1, the count is 0 and the enumeration yields nothing, so both
// views agree.
TEST(SequenceGraph, NoCandidateGivesNoSequence) {
    // D - G - C with five chords: D holds only II, which cannot open the exercise.
    const ExerciseOutline outline = Given({D3, G3, C3});
    const SequenceGraph g(ct::Rules(), Exercise(outline));
    EXPECT_EQ(g.Sequences(), 0);
    EXPECT_TRUE(Sequences(g).empty());
}

TEST(SequenceGraph, SopranoToneListedTwiceCountsTwice) {
    // A catalogue whose I lists its root twice: a soprano on the tonic offers I twice.
    QFile file(QStringLiteral(QUILLANE_APP_DATA_DIR "/Chord2.crd"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(file.readAll());
    text.replace(QStringLiteral("0001,I,I,0,\"\",0,0,0,4,7,\"\""),
                 QStringLiteral("0001,I,I,0,\"\",0,0,0,4,7,0"));
    core::ChordCatalogue catalogue;
    ASSERT_TRUE(catalogue.LoadFromText(text, QStringLiteral("test")));
    const correction::RuleCatalogue rules(catalogue);
    // With bassGiven off, 72, 71 and 72 are soprano notes; positions 1 and 3 sit on the tonic.
    ExerciseOutline outline = Given({72, 71, 72});
    outline.bassGiven = false;
    const SequenceGraph twice(rules, Exercise(outline));
    // Repeated tones are not merged. Code 1 appears once for each listed tone that matches the
    // soprano, so position 1 holds it twice.
    EXPECT_EQ(twice.Candidates(1), (std::vector<int>{1, 1, 3, 5}));
    const SequenceGraph once(ct::Rules(), Exercise(outline));
    EXPECT_EQ(once.Candidates(1), (std::vector<int>{1, 3, 5}));
    // Every sequence through I at both ends comes four times.
    EXPECT_EQ(twice.Sequences(), 4 * once.Sequences());
}

// For vocabularies 5, 9 and 26, Sequences() must equal the number of enumerated sequences. A
// Cursor pulled one sequence at a time must then give them in the same order and report exhaustion
// after the last one.
TEST(SequenceGraph, CountsMatchEnumerationOnLongerLines) {
    ExerciseOutline outline = Given({C3, A2, D3, G3, E3, F3, G3, C3});
    for (int vocabulary : {5, 9, 26}) {
        outline.vocabulary = vocabulary;
        const SequenceGraph g(ct::Rules(), Exercise(outline));
        const auto all = Sequences(g);
        // Count is built here from a long and below from a decimal string, so it holds values past
        // 64 bits. The vocabulary streamed after the check labels a failing case.
        EXPECT_EQ(Count(static_cast<long>(all.size())), g.Sequences()) << vocabulary;
        // The cursor pulls the same sequences in the same order.
        SequenceGraph::Cursor cursor(g);
        std::vector<int> codes;
        for (const auto& expected : all) {
            ASSERT_TRUE(cursor.Next(codes));
            // Cursor codes also carry the leading element 0, which is dropped here just as in
            // Sequences().
            EXPECT_EQ(std::vector<int>(codes.begin() + 1, codes.end()), expected);
        }
        // After the last sequence, Next must return false rather than repeat or wrap around.
        EXPECT_FALSE(cursor.Next(codes));
    }
}

// Forty soprano notes with the full vocabulary of 26 chords. The sequence count must exceed 2^64,
// which only an unbounded Count can represent.
TEST(SequenceGraph, CountsBeyondSixtyFourBits) {
    // A long soprano line on the tonic and dominant tones with the full vocabulary.
    ExerciseOutline outline;
    outline.bassGiven = false;
    outline.vocabulary = 26;
    // Even indexes get 72 and odd ones 67.
    for (int i = 0; i < 40; ++i) {
        outline.given.push_back(i % 2 ? 67 : 72);
    }
    // Index 39 is odd and would end the line on 67, so the last note is set back to 72.
    outline.given.back() = 72;
    const SequenceGraph g(ct::Rules(), Exercise(outline));
    EXPECT_GT(g.Sequences(), Count("18446744073709551616"));  // 2^64
}

// Writes the candidate files of a given bass and of a minor soprano exercise, both with vocabulary
// 9, and compares them byte for byte with the stored golden files.
TEST(CandidateFile, GoldenBytes) {
    QTemporaryDir dir;
    struct Case {
        ExerciseOutline outline;
        const char* golden;
    };
    ExerciseOutline soprano = Given({76, 74, 72, 71, 69});
    soprano.bassGiven = false;
    soprano.minor = true;
    soprano.vocabulary = 9;
    soprano.id = QStringLiteral("S01");
    ExerciseOutline bass = Given({C3, A2, F3, G3, C3});
    bass.vocabulary = 9;
    bass.id = QStringLiteral("B01");
    for (const Case& c : {Case{bass, "b01.asc"}, Case{soprano, "s01.asc"}}) {
        const SequenceGraph g(ct::Rules(), Exercise(c.outline));
        const QString path = dir.filePath(QString::fromLatin1(c.golden));
        ASSERT_TRUE(WriteCandidateFile(path, g, ct::Catalogue()).has_value());
        const QString golden = QStringLiteral(QUILLANE_TEST_DATA_DIR "/solver/") + c.golden;
        // With QUILLANE_UPDATE_GOLDEN set, the fresh output replaces the golden file before the
        // comparison, so that run passes by construction. QFile::copy does not overwrite an
        // existing file, so the old one is removed first.
        if (qEnvironmentVariableIsSet("QUILLANE_UPDATE_GOLDEN")) {
            QFile::remove(golden);
            QFile::copy(path, golden);
        }
        QFile got(path), want(golden);
        ASSERT_TRUE(got.open(QIODevice::ReadOnly));
        ASSERT_TRUE(want.open(QIODevice::ReadOnly)) << c.golden;
        EXPECT_EQ(got.readAll(), want.readAll()) << c.golden;
    }
}

// CandidateFileBytes must predict the exact size of what WriteCandidateFile writes. A graph whose
// file would be too large must be refused with an error and leave no file behind.
TEST(CandidateFile, SizeIsKnownBeforeWritingAndTooLargeIsRefused) {
    QTemporaryDir dir;
    ExerciseOutline outline = Given({C3, A2, D3, G3, E3, F3, G3, C3});
    outline.vocabulary = 26;
    const SequenceGraph g(ct::Rules(), Exercise(outline));
    const QString path = dir.filePath(QStringLiteral("a.asc"));
    ASSERT_TRUE(WriteCandidateFile(path, g, ct::Catalogue()).has_value());
    EXPECT_EQ(Count(static_cast<long>(QFileInfo(path).size())),
              CandidateFileBytes(g, ct::Catalogue()));
    // A soprano line whose sequences outnumber any disk.
    ExerciseOutline huge;
    huge.bassGiven = false;
    huge.vocabulary = 26;
    for (int i = 0; i < 40; ++i) {
        huge.given.push_back(i % 2 ? 67 : 72);
    }
    const SequenceGraph big(ct::Rules(), Exercise(huge));
    const QString bigPath = dir.filePath(QStringLiteral("big.asc"));
    const FileResult r = WriteCandidateFile(bigPath, big, ct::Catalogue());
    ASSERT_FALSE(r.has_value());
    // The refusal message must carry the full sequence count in digits, as DigitsText renders it.
    EXPECT_TRUE(r.error().contains(DigitsText(big.Sequences()))) << r.error().toStdString();
    EXPECT_FALSE(QFile::exists(bigPath));
}

// The good file has a count line, one row of comma-separated codes per sequence, a blank line, and
// then the quoted chord names of each sequence, all with CRLF endings. The reader takes the path,
// the chord count 4 and the rules.
TEST(CandidateFile, ReadsBackAndRefusesBadFiles) {
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const auto& rules = ct::Rules();
    const QString good = write("good.asc",
                               "2\r\n1,3,4,1\r\n1,2,4,1\r\n\r\n\"I\",\"IV\",\"V\",\"I\"\r\n"
                               "\"I\",\"II\",\"V\",\"I\"\r\n");
    CandidateFileReader reader(good, 4, rules);
    ASSERT_TRUE(reader.Open().has_value());
    EXPECT_EQ(reader.Sequences(), 2);
    std::vector<int> codes;
    ASSERT_TRUE(reader.Next(codes));
    // Next puts element 0 in front, so four chords come back as five entries, {0,1,3,4,1} for the
    // first row.
    EXPECT_EQ(codes, (std::vector<int>{0, 1, 3, 4, 1}));
    ASSERT_TRUE(reader.Next(codes));
    EXPECT_FALSE(reader.Next(codes));
    // An empty Error after the last Next shows that running out of rows is a normal end, not a
    // fault.
    EXPECT_TRUE(reader.Error().isEmpty());

    struct Bad {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // Each malformed file goes through the static Check and must be refused with a message
    // containing its fragment. The cases are a count of 3 with only one row, an unknown code 777,
    // a row of three codes for four chords, and a count line that is not a number.
    for (const Bad& b :
         {Bad{"truncated.asc", "3\r\n1,3,4,1\r\n", "途中で切れています"},
          Bad{"unknown.asc", "1\r\n1,3,777,1\r\n", "777"},
          Bad{"short.asc", "1\r\n1,3,1\r\n", "和音の数"}, Bad{"nocount.asc", "x\r\n", "件数"}}) {
        const FileResult r = CandidateFileReader::Check(write(b.name, b.bytes), 4, rules);
        ASSERT_FALSE(r.has_value()) << b.name;
        EXPECT_TRUE(r.error().contains(QString::fromUtf8(b.says))) << r.error().toStdString();
    }
}

}  // namespace
}  // namespace quillane::solver::testing
