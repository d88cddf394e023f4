// SPDX-License-Identifier: GPL-3.0-or-later
// quillane-cli grade: a class folder of answers in tests/data/grade/class (correct, faulty in
// several rule families, one whose extraction stops, unreadable ones) and the reports the
// command writes for it, read back: the CSV against a golden file, the HTML page parsed.
// The answers are written by the disabled test WriteFixtures below (run it with
// --gtest_also_run_disabled_tests --gtest_filter='*WriteGradeFixtures*' to rewrite them).
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>

#include "process_run.h"
#include "answer_builder.h"
#include "correction/fault_list.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "grade_report.h"

namespace quillane::correction::testing {
namespace {

// Every path the tests give the command or read back is relative to this folder. RunCli also uses
// it as the working directory, so the report names files as class/... and never with this prefix.
const QString kGradeData = QStringLiteral(QUILLANE_TEST_DATA_DIR "/grade/");
// The golden CSV lies beside the class folder. The parameterised CSV test compares reports with it
// byte for byte, and GoldenReportSaysWhatEachAnswerHolds parses it.
const QString kGolden = kGradeData + QStringLiteral("class.csv");

// Note numbers named by pitch, twelve to an octave with C4 at 60. They are used only to build the
// answers in WriteGradeFixtures.
constexpr int A2 = 45, C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59, C4 = 60,
              D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71, C5 = 72, E5 = 76;
// One semitone above G3 (56 against 55); only the minor fixture uses it.
constexpr int Gs3 = 56;

using GradeRun = quillane::testing::ProcessRun;

// Runs quillane-cli in `folder`.
GradeRun RunCli(const QStringList& args, const QString& folder = kGradeData) {
    // Execute starts the binary named by the build-time QUILLANE_CLI with these arguments in
    // `folder`. The returned run carries the status, standard output and standard error that the
    // tests check.
    return quillane::testing::Execute(QStringLiteral(QUILLANE_CLI), args, folder);
}

// Returns an empty array when the file cannot be opened. Callers that need content therefore
// assert it is non-empty rather than checking the open.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads CSV as RFC 4180 writes it (quoted fields, doubled quotes, CR LF records).
std::vector<QStringList> ParseCsv(const QByteArray& bytes) {
    // The whole input is decoded before scanning, so each multibyte character of a Japanese field
    // arrives as whole QChars.
    const QString text = QString::fromUtf8(bytes);
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    // True between an opening quote and its closing one. While it is set, commas, CR and LF are
    // plain field text.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character and the index skips the
            // second. For example, "say ""hi""" yields say "hi".
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            // A quote outside a quoted part opens one, even in the middle of a field.
            quoted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            record << field;
            field.clear();
            records.push_back(record);
            record.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Every record, the last included, must end with CR LF. Text left over means the input lacked
    // it, and that partial record is not returned.
    EXPECT_TRUE(field.isEmpty() && record.isEmpty()) << "the last record has no CR LF";
    return records;
}

// The CSV report, however it is asked for, is the golden file byte for byte, with one
// thread or two.
struct CsvCase {
    const char* name;
    // Appended after the fixed "grade class" arguments. An empty list leaves the thread count to
    // the command's default.
    QStringList args;  // after "grade class"
    // When true, no --csv is passed and the report is read from standard output instead of a file.
    bool toStdout;
};

// Makes gtest print a failing case by its name rather than dumping the struct's bytes.
void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class GradeCsv : public ::testing::TestWithParam<CsvCase> {};

TEST_P(GradeCsv, MatchesTheGoldenReport) {
    const CsvCase& c = GetParam();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString csv = out.filePath(QStringLiteral("class.csv"));
    QStringList args{QStringLiteral("grade"), QStringLiteral("class")};
    args << c.args;
    // Without --csv the command is expected to write the CSV to standard output, which the
    // StandardOutput case reads.
    if (!c.toStdout) {
        args << QStringLiteral("--csv") << csv;
    }
    const GradeRun run = RunCli(args);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QByteArray got = c.toStdout ? run.out : ReadAll(csv);
    // A report sent to a file must leave standard output empty, so nothing else is mixed into a
    // piped report.
    if (!c.toStdout) {
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    const QByteArray want = ReadAll(kGolden);
    // If the golden file were missing, ReadAll would return empty and so could a failing run. This
    // assertion stops two empty arrays from passing as a match.
    ASSERT_FALSE(want.isEmpty());
    // Compared as std::string so that a failure prints both texts rather than byte arrays.
    EXPECT_EQ(got.toStdString(), want.toStdString());
}

// All four runs, with one thread, two, the default and standard output, must give the same bytes
// as the golden file.
INSTANTIATE_TEST_SUITE_P(Runs, GradeCsv,
                         ::testing::Values(CsvCase{"OneJob", {"--jobs", "1"}, false},
                                           CsvCase{"TwoJobs", {"--jobs", "2"}, false},
                                           CsvCase{"EveryCore", {}, false},
                                           CsvCase{"StandardOutput", {"--jobs", "2"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the golden file must say, so that rewriting it from a faulty build cannot pass
// unnoticed: each answer's verdict and the families it counts.
TEST(Grade, GoldenReportSaysWhatEachAnswerHolds) {
    const std::vector<QStringList> records = ParseCsv(ReadAll(kGolden));
    ASSERT_FALSE(records.empty());
    const QStringList header = records.front();
    std::map<QString, QStringList> byFile;
    QStringList order;
    // Record 0 is the header. Each later record is keyed by its first cell, the path as the report
    // shows it, and its position is kept in `order`.
    for (size_t i = 1; i < records.size(); ++i) {
        // Every row must have as many cells as the header. Otherwise a lookup by header index
        // would read another column's value.
        ASSERT_EQ(records[i].size(), header.size()) << records[i].join(u'|').toStdString();
        byFile[records[i][0]] = records[i];
        order << records[i][0];
    }
    // Rows must come in sorted path order. QString sorting is by code unit, so
    // "class/G2-01-minor.hm" precedes "class/a/..." because uppercase G sorts before lowercase a.
    QStringList sorted = order;
    sorted.sort();
    EXPECT_EQ(order, sorted);
    // The nine harmony files below class/, none of the other files.
    EXPECT_EQ(order, (QStringList{"class/G2-01-minor.hm", "class/a/G1-01-hanako.hm",
                                  "class/a/G1-01-overlong.hm", "class/a/G1-01-taro.hm",
                                  "class/a/G1-01-unfinished.hm", "class/b/G1-02-jiro.hm",
                                  "class/b/G1-02-unknown_chord.hm", "class/b/not_a_harmony_file.hm",
                                  "class/truncated.hm"}));

    // Looks a column up by header name. A missing column fails the expectation and yields an empty
    // string instead of indexing with -1.
    auto cell = [&](const char* file, const char* column) {
        const qsizetype at = header.indexOf(QString::fromLatin1(column));
        EXPECT_GE(at, 0) << column;
        return at < 0 ? QString() : byFile[QString::fromLatin1(file)][at];
    };
    struct Expect {
        const char* file;
        // Empty means no particular verdict text is required. It still decides, through the
        // equality check below, that the verdict must not be exactly "correct".
        const char* verdictStarts;          // "" for a file that was not checked
        std::vector<const char*> families;  // with at least one fault
        // Set for answers the command could not check. Their verdict and every family column must
        // be empty and their error cell filled.
        bool unchecked;
    };
    const Expect expects[] = {
        {"class/a/G1-01-hanako.hm", "correct", {}, false},
        {"class/a/G1-01-taro.hm", "", {"members", "spacing"}, false},
        {"class/b/G1-02-jiro.hm", "", {"progression", "fifth"}, false},
        {"class/G2-01-minor.hm", "", {}, false},
        {"class/a/G1-01-unfinished.hm", "", {}, true},
        {"class/a/G1-01-overlong.hm", "", {}, true},
        {"class/b/G1-02-unknown_chord.hm", "", {}, true},
        {"class/b/not_a_harmony_file.hm", "", {}, true},
        {"class/truncated.hm", "", {}, true},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.file);
        const QString verdict = cell(e.file, "verdict");
        const QString error = cell(e.file, "error");
        if (e.unchecked) {
            EXPECT_TRUE(verdict.isEmpty());
            EXPECT_FALSE(error.isEmpty());
            // AllFaultFamilies with FamilyKey gives the family column names, so these checks
            // follow whatever families the correction defines.
            for (FaultFamily f : AllFaultFamilies()) {
                EXPECT_TRUE(cell(e.file, FamilyKey(f).toLatin1().constData()).isEmpty());
            }
            continue;
        }
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(verdict.startsWith(QString::fromUtf8(e.verdictStarts)))
            << verdict.toStdString();
        // Only hanako may read exactly "correct". Together with the total check below, this forces
        // G2-01-minor to carry at least one fault even though no family is named for it.
        EXPECT_EQ(verdict == QStringLiteral("correct"), QByteArray(e.verdictStarts) == "correct");
        // Sum of all family counts for the row, used to tie the verdict and first_fault to whether
        // any fault was found.
        int total = 0;
        for (FaultFamily f : AllFaultFamilies()) {
            total += cell(e.file, FamilyKey(f).toLatin1().constData()).toInt();
        }
        for (const char* family : e.families) {
            EXPECT_GT(cell(e.file, family).toInt(), 0) << family;
        }
        // Zero faults exactly when the verdict is "correct", and first_fault is empty exactly
        // then.
        EXPECT_EQ(total == 0, verdict == QStringLiteral("correct")) << total;
        EXPECT_EQ(cell(e.file, "first_fault").isEmpty(), total == 0);
    }
    // The reasons as the program words them, naming the file as the report shows it.
    EXPECT_TRUE(cell("class/a/G1-01-unfinished.hm", "error").contains(QStringLiteral("第3拍")));
    EXPECT_TRUE(cell("class/a/G1-01-overlong.hm", "error").endsWith(QStringLiteral("Error No. 1")));
    EXPECT_TRUE(cell("class/b/G1-02-unknown_chord.hm", "error").contains(QStringLiteral("0095")));
    EXPECT_TRUE(cell("class/b/not_a_harmony_file.hm", "error")
                    .contains(QStringLiteral("和声ファイルではないか")));
    EXPECT_TRUE(
        cell("class/truncated.hm", "error").contains(QStringLiteral("class/truncated.hm: ")));
    // The absolute test data folder must never appear, only the path relative to the working
    // directory.
    EXPECT_FALSE(cell("class/truncated.hm", "error").contains(kGradeData));
}

// Text of every cell of every body row of the table with the given id, and the data-key of
// its header cells.
struct HtmlTable {
    // The data-key attribute of each th element in document order, compared with the CSV header
    // names.
    QStringList keys;
    // One entry per tr inside tbody, holding the text of its td cells in order.
    std::vector<QStringList> rows;
};

// Parses the page as XML, so the HTML must be well-formed. `problem` ends up holding the parse
// error if there is one, otherwise the last element found that would load an outside resource.
// Tables are keyed by their id attribute.
std::map<QString, HtmlTable> ParseHtmlTables(const QByteArray& html, QString* problem) {
    std::map<QString, HtmlTable> tables;
    QXmlStreamReader xml(html);
    // Id of the table most recently opened. Every th and td is filed under it until another table
    // starts.
    QString table;
    bool inBody = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // The doctype declaration is skipped so that it is neither reported nor mistaken for
        // content.
        if (xml.isDTD()) {
            continue;
        }
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QStringLiteral("table")) {
                table = xml.attributes().value(QStringLiteral("id")).toString();
            } else if (name == QStringLiteral("tbody")) {
                // Rows are counted only inside tbody, so a header row in thead adds no empty row.
                inBody = true;
            } else if (name == QStringLiteral("th")) {
                tables[table].keys << xml.attributes().value(QStringLiteral("data-key")).toString();
            } else if (name == QStringLiteral("tr") && inBody) {
                tables[table].rows.emplace_back();
            } else if (name == QStringLiteral("td")) {
                // readElementText reads through the cell's end tag and, by default, reports nested
                // child elements as an error. Cells must therefore hold plain, entity-decoded
                // text.
                tables[table].rows.back() << xml.readElementText();
            } else if (name == QStringLiteral("link") || name == QStringLiteral("img") ||
                       name == QStringLiteral("iframe") ||
                       (name == QStringLiteral("script") &&
                        xml.attributes().hasAttribute(QStringLiteral("src")))) {
                *problem = QStringLiteral("the page fetches ") + name.toString();
            }
        } else if (xml.isEndElement() && xml.name() == QStringLiteral("tbody")) {
            inBody = false;
        }
    }
    // A parse error replaces any fetch problem found earlier, and the line number points into the
    // page.
    if (xml.hasError()) {
        *problem =
            xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
    }
    return tables;
}

TEST(Grade, HtmlPageHoldsTheSummaryAndTheRows) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString html = out.filePath(QStringLiteral("class.html"));
    const QString csv = out.filePath(QStringLiteral("class.csv"));
    const GradeRun run =
        RunCli({QStringLiteral("grade"), QStringLiteral("class"), QStringLiteral("--html"), html,
                QStringLiteral("--csv"), csv, QStringLiteral("--jobs"), QStringLiteral("2")});
    // Both reports come from this single run, so the HTML rows can be compared with the CSV
    // records it wrote.
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QByteArray page = ReadAll(html);
    QString problem;
    const std::map<QString, HtmlTable> tables = ParseHtmlTables(page, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // Besides the element check, no absolute web address may appear anywhere in the page text.
    EXPECT_FALSE(page.contains("http://") || page.contains("https://"));

    // The rows are the CSV's records, cell for cell, under the same column keys.
    const std::vector<QStringList> records = ParseCsv(ReadAll(csv));
    ASSERT_TRUE(tables.count(QStringLiteral("rows")));
    const HtmlTable& rows = tables.at(QStringLiteral("rows"));
    // HTML body rows plus the CSV header record must equal the number of CSV records.
    ASSERT_EQ(rows.rows.size() + 1, records.size());
    EXPECT_EQ(rows.keys, records.front());
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        EXPECT_EQ(rows.rows[i], records[i + 1]);
    }

    // One summary line per exercise; the unreadable files share the line without a code.
    const QString cadence = QStringLiteral("カデンツ \"I-IV-V-I\", <4声> & 復習");
    // Columns are code, exercise, files, correct, faulty and unchecked. G1-01 has hanako correct,
    // taro faulty, and unfinished and overlong unchecked, giving 4, 1, 1, 2. The code-less row,
    // listed first, covers truncated.hm and not_a_harmony_file.hm.
    const std::vector<QStringList> summary{
        {"", "", "2", "0", "0", "2"},
        {"G1-01", cadence, "4", "1", "1", "2"},
        {"G1-02", "連続5度", "2", "0", "1", "1"},
        {"G2-01", "短調", "1", "0", "1", "0"},
    };
    ASSERT_TRUE(tables.count(QStringLiteral("summary")));
    EXPECT_EQ(tables.at(QStringLiteral("summary")).keys,
              (QStringList{"code", "exercise", "files", "correct", "faulty", "unchecked"}));
    EXPECT_EQ(tables.at(QStringLiteral("summary")).rows, summary);
}

// Every file of the shipped library gets its row, in the same order and with the same
// cells whatever the number of threads.
TEST(Grade, ShippedLibraryGradesAlikeOnOneAndTwoThreads) {
    // The shipped data folder serves as both the working directory and, through ".", the folder to
    // grade.
    const QString library = QStringLiteral(QUILLANE_APP_DATA_DIR);
    int files = 0;
    // Counts every .hm file below the library, subfolders included, which is the number of rows
    // the report must hold.
    for (QDirIterator it(library, {QStringLiteral("*.hm")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext(); it.next()) {
        ++files;
    }
    ASSERT_GT(files, 0);
    const GradeRun one = RunCli({QStringLiteral("grade"), QStringLiteral("."),
                                 QStringLiteral("--jobs"), QStringLiteral("1")},
                                library);
    const GradeRun two = RunCli({QStringLiteral("grade"), QStringLiteral("."),
                                 QStringLiteral("--jobs"), QStringLiteral("2")},
                                library);
    ASSERT_EQ(one.status, 0) << one.err.toStdString();
    ASSERT_EQ(two.status, 0) << two.err.toStdString();
    // One row per file plus the header record.
    EXPECT_EQ(ParseCsv(one.out).size(), static_cast<size_t>(files) + 1);
    // Byte identity between one and two threads also checks that row order does not depend on
    // which worker finishes first.
    EXPECT_EQ(one.out.toStdString(), two.out.toStdString());
}

// Refused arguments end with status 2 and the usage; a report that cannot be written with 1.
struct ArgumentCase {
    const char* name;
    QStringList args;
    int status;
    // A fragment that standard error must contain.
    const char* errHolds;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) {
    *os << c.name;
}

class GradeArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(GradeArguments, AreRefused) {
    const ArgumentCase& c = GetParam();
    // Every refusal must leave standard output empty, so no partial report is ever printed.
    const GradeRun run = RunCli(QStringList{QStringLiteral("grade")} + c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(c.errHolds)) << run.err.toStdString();
}

// Usage errors end with 2. UnwritableReport has valid arguments and fails only when writing the
// file, so it ends with 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GradeArguments,
    ::testing::Values(
        ArgumentCase{"NoFiles", {}, 2, "no harmony file or folder"},
        ArgumentCase{"NoFilesOnlyOptions", {"--jobs", "2"}, 2, "no harmony file or folder"},
        ArgumentCase{"ZeroJobs", {"class", "--jobs", "0"}, 2, "--jobs must be"},
        ArgumentCase{"WordForJobs", {"class", "--jobs", "two"}, 2, "--jobs must be"},
        ArgumentCase{"TooManyJobs", {"class", "--jobs", "100000"}, 2, "--jobs must be"},
        ArgumentCase{"JobsWithoutValue", {"class", "--jobs"}, 2, "Usage: quillane-cli grade"},
        ArgumentCase{"CsvWithoutValue", {"class", "--csv"}, 2, "Usage: quillane-cli grade"},
        ArgumentCase{
            "TwoCsvFiles", {"class", "--csv", "a.csv", "--csv", "b.csv"}, 2, "more than once"},
        ArgumentCase{"UnknownOption", {"class", "--pdf", "x"}, 2, "Usage: quillane-cli grade"},
        ArgumentCase{"UnwritableReport",
                     {"class", "--csv", "/nonexistent/folder/x.csv"},
                     1,
                     "cannot write /nonexistent/folder/x.csv"}),
    [](const auto& info) { return std::string(info.param.name); });

// CSV fields as a spreadsheet reads them back.
TEST(Grade, CsvFieldsQuoteWhatWouldBreakTheRecord) {
    // Each text and the exact field CsvField must produce. Quoting is triggered by a comma, a
    // quote, CR LF, a bare LF and a leading space, but not by plain or non-ASCII text; an empty
    // text stays an empty, unquoted field.
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"連続5度", "連続5度"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\""},
        {" padded", "\" padded\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::CsvField(QString::fromUtf8(c.text)), QString::fromUtf8(c.field)) << c.text;
        const std::vector<QStringList> back =
            ParseCsv(cli::CsvField(QString::fromUtf8(c.text)).toUtf8() + "\r\n");
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0], QStringList{QString::fromUtf8(c.text)}) << c.text;
    }
}

// Writes an answer of the class folder as the program saves it.
void Save(const Answer& answer, const QString& path, const QString& code, const QString& name,
          int missingSlot = 0, const char* valueOfFirstSoprano = nullptr, int boxCode = 0) {
    // The score built from the answer is altered below before it is written, so the Answer object
    // itself is left unchanged.
    document::Score score = answer.Build();
    if (valueOfFirstSoprano) {
        // Notes are numbered four to a chord slot, as the removal loop below assumes, so note 4
        // belongs to the first slot. Its tag becomes "U" followed by the given value.
        score.Notes.Find(4)->Tag = QStringLiteral("U") + QString::fromLatin1(valueOfFirstSoprano);
    }
    if (boxCode > 0) {
        // Chord box 2's tag is set to "U" plus the catalogue key for boxCode. A code the catalogue
        // lacks produces the unknown_chord fixture.
        score.Chords.Find(2)->Tag = QStringLiteral("U") + core::ChordCatalogue::KeyOf(boxCode);
    }
    if (missingSlot > 0) {
        for (int v = 1; v <= 4; ++v) {
            // Removes the four notes of one slot: missingSlot 3 removes notes 9 to 12.
            score.Notes.Remove(4 * (missingSlot - 1) + v);
        }
    }
    document::AddcolnClass(score);
    // The code and exercise name are set on the file afterwards, so one Answer can be saved under
    // different exercises.
    document::HarmonyFile file{score.Header, score.Exercise, score.ElementCollection};
    file.Exercise.ClassificationCode = code;
    file.Exercise.ExerciseName = name;
    // Creates class/a or class/b as needed, so the fixtures can be written into an empty data
    // folder.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(kGradeData + path).path()));
    const auto written = document::WriteHarmonyFile(kGradeData + path, file);
    // A failed write reports the library's error text.
    ASSERT_TRUE(written.has_value()) << written.error().text.toStdString();
}

// Disabled, so it runs only when asked for. It rewrites the inputs in the test data folder, and
// the golden CSV has to agree with whatever it writes.
TEST(Grade, DISABLED_WriteGradeFixtures) {
    const QString cadence = QStringLiteral("カデンツ \"I-IV-V-I\", <4声> & 復習");
    Answer correct;
    correct.Beats(4)
        .Chord(I, C3, E4, G4, C5)
        .Chord(IV, F3, F4, A4, C5)
        .Chord(V, G3, D4, G4, B4)
        .Chord(I, C3, E4, G4, C5);
    Save(correct, QStringLiteral("class/a/G1-01-hanako.hm"), QStringLiteral("G1-01"), cadence);
    // Slot 3 is left without notes, and the golden error for this file must contain the fragment
    // with 3 checked above.
    Save(correct, QStringLiteral("class/a/G1-01-unfinished.hm"), QStringLiteral("G1-01"), cadence,
         3);
    // A soprano of three beats in a four-beat bar: the extraction stops with its code.
    Save(correct, QStringLiteral("class/a/G1-01-overlong.hm"), QStringLiteral("G1-01"), cadence, 0,
         "3");
    // A chord box whose code the catalogue does not hold: the checks cannot run.
    Save(correct, QStringLiteral("class/b/G1-02-unknown_chord.hm"), QStringLiteral("G1-02"),
         QStringLiteral("連続5度"), 0, nullptr, 95);

    Answer member;
    member.Beats(4)
        .Chord(I, C3, E4, G4, C5)
        .Chord(IV, F3, F4, A4, C5)
        .Chord(V, G3, D4, G4, B4)
        .Chord(I, C3, D3, G4, C5);  // D is no tone of I, and the tenor lies far below
    Save(member, QStringLiteral("class/a/G1-01-taro.hm"), QStringLiteral("G1-01"), cadence);

    Answer fifths;
    // Two beats a bar, with the chords given across two statements into the same Answer.
    fifths.Beats(2).Chord(I, C3, C4, E4, G4).Chord(II, D3, F3, D4, A4);
    fifths.Chord(Is, G3, C4, G4, E5).Chord(I, C3, E4, G4, C5);
    Save(fifths, QStringLiteral("class/b/G1-02-jiro.hm"), QStringLiteral("G1-02"),
         QStringLiteral("連続5度"));

    Answer minor(0, true);
    minor.Beats(4)
        .Chord(1001, A2, E3, A3, C4)
        .Chord(1003, D3, F3, A3, D4)
        .Chord(1004, E3, Gs3, B3, E4)
        .Chord(1001, A2, E3, A3, C4);
    Save(minor, QStringLiteral("class/G2-01-minor.hm"), QStringLiteral("G2-01"),
         QStringLiteral("短調"));

    // The first half of a saved answer, as an interrupted copy leaves it.
    const QByteArray whole = ReadAll(kGradeData + QStringLiteral("class/a/G1-01-hanako.hm"));
    ASSERT_FALSE(whole.isEmpty());
    QFile truncated(kGradeData + QStringLiteral("class/truncated.hm"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    // Exactly the first half of the bytes; an odd size rounds down.
    truncated.write(whole.left(whole.size() / 2));

    // Carries the .hm extension, so the command lists it as an answer and has to report it as
    // unreadable.
    QFile junk(kGradeData + QStringLiteral("class/b/not_a_harmony_file.hm"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("This is not a harmony file.\n");

    // Files of other kinds in the folder are no answers.
    QFile notes(kGradeData + QStringLiteral("class/b/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Hand in by Friday.\n");
}

}  // namespace
}  // namespace quillane::correction::testing
