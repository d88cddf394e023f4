// SPDX-License-Identifier: GPL-3.0-or-later
// quillane-cli check: golden answers in tests/data/cli and the JSON the tool prints for them.
// The fixture files are written by the disabled test WriteFixtures below (run it with
// --gtest_also_run_disabled_tests --gtest_filter='*WriteFixtures*' to rewrite them).
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "process_run.h"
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

using CliRun = quillane::testing::ProcessRun;

CliRun RunCli(const QStringList& args) {
    return quillane::testing::Execute(QStringLiteral(QUILLANE_CLI), args, QString(), 30000);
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
    QJsonObject got = Parse(run.out);
    // The list of faults (compared below) comes beside the fields of the golden answer, which
    // stay exactly as they are: a list when the checks ran, null when they did not.
    const QJsonValue faults = got.take(QStringLiteral("faults"));
    EXPECT_EQ(got, want) << g.name << "\n" << run.out.toStdString();
    if (want.contains(QStringLiteral("verdict"))) {
        EXPECT_EQ(faults.isArray(), want[QStringLiteral("verdict")].isObject()) << g.name;
        EXPECT_EQ(faults.isNull(), want[QStringLiteral("verdict")].isNull()) << g.name;
    } else {
        EXPECT_TRUE(faults.isUndefined()) << g.name;
    }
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

// check lists every fault in score order, at one place the most important family first, as
// the correction window does; --text ends with one line per fault.
TEST(Cli, ListsEveryFaultOfTheAnswer) {
    struct Fault {
        int measure;
        int beat;
        QStringList voices;
        const char* family;
        const char* message;
        const char* line;
    };
    struct Case {
        const char* name;
        std::vector<Fault> faults;
    };
    const QString progression =
        QStringLiteral("Iの第2転回形の次は、VまたはV7（基本形）に進みます。");
    const Case cases[] = {
        {"correct", {}},
        // i - iv - V - i in A minor: the soprano and the alto move with the bass into V, the
        // tenor by an augmented second, and the leading tone falls.
        {"a_minor_faults",
         {{1,
           3,
           {"soprano", "bass"},
           "octave",
           "連続8度",
           "第1小節 第3拍：ソプラノとバス — 連続8度"},
          {1, 3, {"alto", "bass"}, "fifth", "連続5度", "第1小節 第3拍：アルトとバス — 連続5度"},
          {1,
           3,
           {"tenor"},
           "augmented",
           "増音程の旋律進行",
           "第1小節 第3拍：テノール — 増音程の旋律進行"},
          {1,
           4,
           {"tenor"},
           "resolution",
           "限定進行音の解決",
           "第1小節 第4拍：テノール — 限定進行音の解決"}}},
        // One chord with a foreign note: four families at one place; the doubling names all
        // four voices, and a line names no more than two.
        {"member_and_spacing",
         {{1, 4, {"tenor"}, "members", "構成音の誤り", "第1小節 第4拍：テノール — 構成音の誤り"},
          {1,
           4,
           {"alto", "tenor"},
           "spacing",
           "声部の間隔",
           "第1小節 第4拍：アルトとテノール — 声部の間隔"},
          {1,
           4,
           {"soprano", "alto", "tenor", "bass"},
           "omission",
           "構成音の省略・重複",
           "第1小節 第4拍 — 構成音の省略・重複"},
          {1,
           4,
           {"alto", "tenor"},
           "inner_leap",
           "内声の跳躍",
           "第1小節 第4拍：アルトとテノール — 内声の跳躍"}}},
        // A progression fault names the chord symbols, no voice, with its rule's text.
        {"progression_beats_warnings",
         {{1,
           2,
           {"soprano", "bass"},
           "fifth",
           "連続5度",
           "第1小節 第2拍：ソプラノとバス — 連続5度"},
          {2, 1, {"alto", "bass"}, "octave", "連続8度", "第2小節 第1拍：アルトとバス — 連続8度"},
          {2, 2, {}, "progression", nullptr, nullptr},
          {2,
           2,
           {"soprano", "bass"},
           "hidden_octave",
           "外声の並達8度",
           "第2小節 第2拍：ソプラノとバス — 外声の並達8度"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = kFixtures + c.name + QStringLiteral(".hm");
        const CliRun run = RunCli({QStringLiteral("check"), file});
        ASSERT_EQ(run.status, 0);
        const QJsonValue faults = Parse(run.out)[QStringLiteral("faults")];
        ASSERT_TRUE(faults.isArray()) << run.out.toStdString();
        const QJsonArray got = faults.toArray();
        ASSERT_EQ(got.size(), static_cast<qsizetype>(c.faults.size())) << run.out.toStdString();
        QStringList lines;
        for (size_t i = 0; i < c.faults.size(); ++i) {
            const Fault& want = c.faults[i];
            const QString message = want.message ? QString::fromUtf8(want.message) : progression;
            QJsonArray voices;
            for (const QString& v : want.voices) {
                voices.append(v);
            }
            const QJsonObject expected{{QStringLiteral("measure"), want.measure},
                                       {QStringLiteral("beat"), want.beat},
                                       {QStringLiteral("voices"), voices},
                                       {QStringLiteral("family"), QString::fromLatin1(want.family)},
                                       {QStringLiteral("message"), message}};
            EXPECT_EQ(got[static_cast<qsizetype>(i)].toObject(), expected) << i;
            lines << (want.line ? QString::fromUtf8(want.line)
                                : QStringLiteral("第2小節 第2拍 — ") + progression);
        }
        // The text report: the verdict as before, then the lines.
        const QString text = QString::fromUtf8(
            RunCli({QStringLiteral("check"), file, QStringLiteral("--text")}).out);
        QStringList shown = text.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(shown.size(), lines.size() + 1) << text.toStdString();
        EXPECT_EQ(shown.mid(shown.size() - lines.size()), lines) << text.toStdString();
        EXPECT_FALSE(shown.first().contains(QStringLiteral("小節"))) << text.toStdString();
    }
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

    // Every voice moves with the bass, step by step, I - II - I ...: parallel fifths and
    // octaves in every connection and II - I progressions, more faults than the correction
    // window shows at once, over a score wider than the window.
    Answer parallel;
    parallel.Beats(4);
    for (int i = 0; i < 8; ++i) {
        parallel.Chord(I, C3, G3, C4, E4).Chord(II, D3, A3, D4, F4);
    }
    Save(parallel, "parallel_everywhere");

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
