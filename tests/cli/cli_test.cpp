// SPDX-License-Identifier: GPL-3.0-or-later
// quillane-cli check: golden answers in tests/data/cli and the JSON the tool prints for them.
// The fixture files are written by the disabled test WriteFixtures below (run it with
// --gtest_also_run_disabled_tests --gtest_filter='*WriteFixtures*' to rewrite them).
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "answer_builder.h"
#include "document/coordinates.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"

namespace quillane::correction::testing {
namespace {

const QString kFixtures = QStringLiteral(QUILLANE_TEST_DATA_DIR "/cli/");
const QString kBrokenFiles = QStringLiteral(QUILLANE_TEST_DATA_DIR "/hm/");

constexpr int A2 = 45, C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59, C4 = 60,
              D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71, C5 = 72, E5 = 76, F5 = 77;
constexpr int Gs3 = 56;

struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

CliRun RunCli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QUILLANE_CLI), args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        return {};
    }
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

QJsonObject Parse(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << bytes.toStdString();
    return doc.object();
}

struct Golden {
    const char* name;
    int status;
};

class CliGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(CliGolden, PrintsTheExpectedReport) {
    const Golden& g = GetParam();
    const CliRun run =
        RunCli({QStringLiteral("check"), kFixtures + g.name + QStringLiteral(".hm")});
    EXPECT_EQ(run.status, g.status);
    QFile expected(kFixtures + g.name + QStringLiteral(".json"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << g.name;
    const QJsonObject want = Parse(expected.readAll());
    const QJsonObject got = Parse(run.out);
    EXPECT_EQ(got, want) << g.name << "\n" << run.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CliGolden,
                         ::testing::Values(Golden{"correct", 0}, Golden{"member_and_spacing", 0},
                                           Golden{"progression_beats_warnings", 0},
                                           Golden{"parallel_fifths_in_practice", 0},
                                           Golden{"half_cadence", 0}, Golden{"a_minor_faults", 0},
                                           Golden{"bad_length", 0}, Golden{"empty_slot", 1},
                                           Golden{"missing_chord", 1},
                                           Golden{"not_a_harmony_file", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cli, TextShowsTheVerdictAsTheProgramDoes) {
    const CliRun run = RunCli({QStringLiteral("check"), kFixtures + QStringLiteral("correct.hm"),
                               QStringLiteral("--text")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(QString::fromUtf8(run.out).startsWith(QStringLiteral("よくできました！")))
        << run.out.toStdString();
}

TEST(Cli, UsageAndMissingCatalogue) {
    EXPECT_EQ(RunCli({}).status, 2);
    EXPECT_EQ(RunCli({QStringLiteral("check")}).status, 2);
    EXPECT_EQ(RunCli({QStringLiteral("check"), kFixtures + QStringLiteral("correct.hm"),
                      QStringLiteral("--catalogue"), kFixtures + QStringLiteral("none.crd")})
                  .status,
              2);
    const CliRun missing = RunCli({QStringLiteral("check"), kFixtures + QStringLiteral("none.hm")});
    EXPECT_EQ(missing.status, 3);
    EXPECT_EQ(Parse(missing.out)[QStringLiteral("load_error")].toInt(), 4);
}

// The conventions of the command line: help on standard output with status 0, refused
// arguments with the usage on standard error and status 2.
struct Convention {
    const char* name;
    QStringList args;
    int status;
    const char* outStarts;  // expected start of standard output ("" for empty output)
    const char* errHolds;   // expected in standard error ("" for empty error output)
};

void PrintTo(const Convention& c, std::ostream* os) {
    *os << c.name;
}

class CliConventions : public ::testing::TestWithParam<Convention> {};

TEST_P(CliConventions, AnswerAsUsual) {
    const Convention& c = GetParam();
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.status, c.status);
    if (*c.outStarts == 0) {
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    } else {
        EXPECT_TRUE(run.out.startsWith(c.outStarts)) << run.out.toStdString();
    }
    if (*c.errHolds == 0) {
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    } else {
        EXPECT_TRUE(run.err.contains(c.errHolds)) << run.err.toStdString();
    }
}

const QString kCorrect = kFixtures + QStringLiteral("correct.hm");

INSTANTIATE_TEST_SUITE_P(
    Cases, CliConventions,
    ::testing::Values(
        Convention{"Help", {"--help"}, 0, "Usage: quillane-cli COMMAND", ""},
        Convention{"ShortHelp", {"-h"}, 0, "Usage: quillane-cli COMMAND", ""},
        Convention{"Version", {"--version"}, 0, "quillane-cli " QUILLANE_VERSION "\n", ""},
        Convention{"NoCommand", {}, 2, "", "Usage: quillane-cli COMMAND"},
        Convention{"UnknownCommand", {"frobnicate"}, 2, "", "unknown command \"frobnicate\""},
        Convention{"UnknownGeneralOption", {"--frobnicate"}, 2, "", "Usage: quillane-cli COMMAND"},
        Convention{"CheckHelp", {"check", "--help"}, 0, "Usage: quillane-cli check FILE.hm", ""},
        Convention{
            "CheckHelpAfterFile", {"check", kCorrect, "-h"}, 0, "Usage: quillane-cli check", ""},
        Convention{"CheckUnknownOption",
                   {"check", kCorrect, "--loud"},
                   2,
                   "",
                   "Usage: quillane-cli check FILE.hm"},
        Convention{"CheckMissingValue",
                   {"check", kCorrect, "--catalogue"},
                   2,
                   "",
                   "Usage: quillane-cli check FILE.hm"},
        Convention{"CheckTwoFiles", {"check", kCorrect, kCorrect}, 2, "", "one harmony file"},
        Convention{"CheckFileAfterDoubleDash",
                   {"check", "--text", "--", kCorrect},
                   0,
                   "よくできました！",
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every command the general help lists answers its own --help, whoever added it.
TEST(Cli, EveryListedCommandHasItsHelp) {
    const QString help = QString::fromUtf8(RunCli({QStringLiteral("--help")}).out);
    const QString list =
        help.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList names;
    for (const QString& line : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        names << line.simplified().section(QLatin1Char(' '), 0, 0);
    }
    ASSERT_TRUE(names.contains(QStringLiteral("check"))) << help.toStdString();
    for (const QString& name : names) {
        const CliRun run = RunCli({name, QStringLiteral("--help")});
        EXPECT_EQ(run.status, 0) << name.toStdString();
        EXPECT_TRUE(run.out.startsWith("Usage: quillane-cli " + name.toUtf8() + " "))
            << run.out.toStdString();
    }
}

TEST(Cli, ANoteTheStaffCannotReadRefusesTheFile) {
    const CliRun run =
        RunCli({QStringLiteral("check"), kBrokenFiles + QStringLiteral("above_the_staff.hm")});
    EXPECT_EQ(run.status, 3);
    const QJsonObject report = Parse(run.out);
    EXPECT_EQ(report[QStringLiteral("load_error")].toInt(), 321);
    const QString error = report[QStringLiteral("error")].toString();
    EXPECT_TRUE(error.contains(QStringLiteral("和声ファイルではないか"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("小節 1、拍 1 の音は C6 (84)")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("A5 (81)"))) << error.toStdString();
}

// Writes an answer as the program saves it.
void Save(const Answer& answer, const QString& name, int missingSlot = 0,
          const char* valueOfFirstSoprano = nullptr, int boxCode = 0) {
    document::Score score = answer.Build();
    if (valueOfFirstSoprano) {
        score.Notes.Find(4)->Tag = QStringLiteral("U") + QString::fromLatin1(valueOfFirstSoprano);
    }
    if (missingSlot > 0) {
        for (int v = 1; v <= 4; ++v) {
            score.Notes.Remove(4 * (missingSlot - 1) + v);
        }
    }
    if (boxCode > 0) {
        score.Chords.Find(2)->Tag = QStringLiteral("U") + core::ChordCatalogue::KeyOf(boxCode);
    }
    document::AddcolnClass(score);
    document::HarmonyFile file{score.Header, score.Exercise, score.ElementCollection};
    file.Exercise.ClassificationCode = QStringLiteral("cli-") + name;
    const auto written = document::WriteHarmonyFile(kFixtures + name + QStringLiteral(".hm"), file);
    ASSERT_TRUE(written.has_value()) << written.error().text.toStdString();
}

TEST(Cli, DISABLED_WriteFixtures) {
    Answer correct;
    correct.Beats(4)
        .Chord(I, C3, E4, G4, C5)
        .Chord(IV, F3, F4, A4, C5)
        .Chord(V, G3, D4, G4, B4)
        .Chord(I, C3, E4, G4, C5);
    Save(correct, "correct");

    Answer member;
    member.Beats(4)
        .Chord(I, C3, E4, G4, C5)
        .Chord(IV, F3, F4, A4, C5)
        .Chord(V, G3, D4, G4, B4)
        .Chord(I, C3, D3, G4, C5);  // D is no tone of I, and the tenor lies far below
    Save(member, "member_and_spacing");

    Answer fifths;
    fifths.Beats(2).Chord(I, C3, C4, E4, G4).Chord(II, D3, F3, D4, A4);
    fifths.Chord(Is, G3, C4, G4, E5).Chord(I, C3, E4, G4, C5);
    Save(fifths, "progression_beats_warnings");

    Answer practice;
    practice.Practice().Beats(2).Chord(I, C3, C4, E4, G4).Chord(II, D3, F3, D4, A4);
    Save(practice, "parallel_fifths_in_practice");

    Answer halfCadence;
    halfCadence.Beats(4)
        .HalfCadences(QStringLiteral("0002"))
        .Chord(I, C3, E4, G4, C5)
        .Chord(IV, F3, F4, A4, C5)
        .Chord(V, G3, D4, G4, B4)
        .Chord(I, C3, E4, G4, C5);
    Save(halfCadence, "half_cadence");

    Answer minor(0, true);
    minor.Beats(4)
        .Chord(1001, A2, E3, A3, C4)
        .Chord(1003, D3, F3, A3, D4)
        .Chord(1004, E3, Gs3, B3, E4)
        .Chord(1001, A2, E3, A3, C4);
    Save(minor, "a_minor_faults");

    Save(correct, "bad_length", 0, "3");
    Save(correct, "empty_slot", 3);
    Save(correct, "missing_chord", 0, nullptr, 95);

    // F major, one chord; its soprano is a C6 stored at the C two ledger lines above the
    // treble staff (staff step 25), a place the staff cannot read. For the broken files of
    // the loading tests.
    Answer above(-1);
    above.Chord(I, F3, C4, A4, F5);
    document::Score s = above.Build();
    document::AddcolnClass(s);
    for (document::Element& e : s.ElementCollection) {
        if (e.LabelType == document::kNoteElement && e.StdNoteNum == F5) {
            e.StdNoteNum = 84;
            e.AbsNoteNum = 25 + 9;
            e.Top = document::TrebleStaffY(25) - e.Height / 2;
        }
    }
    document::HarmonyFile aboveFile{s.Header, s.Exercise, s.ElementCollection};
    aboveFile.Exercise.ClassificationCode = QStringLiteral("cli-above_the_staff");
    ASSERT_TRUE(
        document::WriteHarmonyFile(kBrokenFiles + QStringLiteral("above_the_staff.hm"), aboveFile)
            .has_value());

    QFile junk(kFixtures + QStringLiteral("not_a_harmony_file.hm"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("This is not a harmony file.\n");
}

}  // namespace
}  // namespace quillane::correction::testing
