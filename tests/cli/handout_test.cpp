// SPDX-License-Identifier: GPL-3.0-or-later
// quillane-cli handout: the sheets rendered back with pdftoppm and read with pdftotext, the
// answers drawn onto them checked by the correction, and the refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

#include "process_run.h"
#include "core/chord_catalogue.h"
#include "document/harmony_file.h"
#include "print/handout_layout.h"
#include "print/page_layout.h"
#include "render/handout.h"
#include "score/harmony_load.h"
#include "score/note_placement.h"

namespace quillane {
namespace {

// Shipped application data: the exercises q01..., st01.hm, the chord catalogue and the message
// table.
const QString kData = QStringLiteral(QUILLANE_APP_DATA_DIR "/");

QString Exercise(int n) {
    // Two digits with zero padding, so Exercise(5) gives contents/ex/q05.hm and Exercise(12) gives
    // q12.hm.
    return kData + QStringLiteral("contents/ex/q%1.hm").arg(n, 2, 10, QLatin1Char('0'));
}

QStringList Exercises(int count) {
    // q01 up to q`count`, in order; the sheet tests rely on that order.
    QStringList files;
    for (int n = 1; n <= count; ++n) {
        files << Exercise(n);
    }
    return files;
}

using Finished = quillane::testing::ProcessRun;

Finished RunTool(const QString& program, const QStringList& args) {
    return quillane::testing::Execute(program, args);
}

Finished Handout(const QStringList& args) {
    // Every handout call has "handout" put before its arguments.
    return RunTool(QStringLiteral(QUILLANE_CLI), QStringList{QStringLiteral("handout")} + args);
}

// A page as pdftoppm renders it: grey levels, no smoothing, 100 dots per inch.
struct Page {
    int width = 0;
    int height = 0;
    // One byte per pixel, width bytes to a row, as read from a binary PGM with maximum value 255.
    QByteArray grey;  // rows top to bottom
    // A pixel is dark below grey level 128. Coordinates must be inside the page, since the index
    // is y * width + x.
    bool Dark(int x, int y) const { return static_cast<unsigned char>(grey[y * width + x]) < 128; }
};

// Reads a binary PGM ("P5 W H 255" and the rows).
Page ReadPgm(const QString& path) {
    QFile file(path);
    Page page;
    if (!file.open(QIODevice::ReadOnly)) {
        return page;
    }
    const QByteArray bytes = file.readAll();
    QList<QByteArray> fields;
    int at = 0;
    // Takes the first four whitespace-separated tokens: magic, width, height and maximum value.
    while (fields.size() < 4 && at < bytes.size()) {
        while (at < bytes.size() && QChar(bytes[at]).isSpace()) {
            ++at;
        }
        const int start = at;
        while (at < bytes.size() && !QChar(bytes[at]).isSpace()) {
            ++at;
        }
        fields << bytes.mid(start, at - start);
    }
    // Anything other than a binary grey map returns an empty page with width 0, which RenderPages
    // reports.
    if (fields.size() < 4 || fields[0] != "P5") {
        return page;
    }
    page.width = fields[1].toInt();
    page.height = fields[2].toInt();
    // `at` stops on the single whitespace byte after the maximum value, so the pixels start one
    // byte later.
    page.grey = bytes.mid(at + 1);
    // A size mismatch also yields an empty page rather than letting Dark index past the data.
    if (page.grey.size() != page.width * page.height) {
        return Page{};
    }
    return page;
}

// Every page of a PDF rendered, in order.
std::vector<Page> RenderPages(const QString& pdf, const QString& folder) {
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    // Grey output at 100 dpi with antialiasing off for text and vectors. Staff lines then come out
    // as runs of fully dark pixels that the 128 threshold finds.
    const Finished run =
        RunTool(QStringLiteral(QUILLANE_PDFTOPPM),
                {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("100"),
                 QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                 QStringLiteral("no"), pdf, prefix});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    std::vector<Page> pages;
    // pdftoppm writes page-N.pgm with page numbers of one width, so sorting by name gives page
    // order.
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        pages.push_back(ReadPgm(QDir(folder).filePath(name)));
        EXPECT_GT(pages.back().width, 0) << name.toStdString();
        // Each file is deleted after reading, so a later call in the same folder, as in
        // TheSameSeedDrawsTheSameSheets, sees only its own pages.
        QFile::remove(QDir(folder).filePath(name));
    }
    return pages;
}

// The staff lines of a page: rows with a dark run longer than 40 % of the page's width,
// neighbouring rows counted once.
int StaffLines(const Page& page) {
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < page.height; ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < page.width; ++x) {
            // Length of the current dark run in this row; any light pixel resets it.
            run = page.Dark(x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        // The 40 % test done in integers: on an 827-pixel page the longest run must exceed 330.8,
        // that is be at least 331 pixels.
        const bool line = longest * 10 > page.width * 4;
        // Only the first row of a band of line rows counts, so a line two pixels thick counts
        // once.
        lines += line && !inLine ? 1 : 0;
        inLine = line;
    }
    return lines;
}

QString PdfText(const QString& pdf) {
    const Finished run =
        RunTool(QStringLiteral(QUILLANE_PDFTOTEXT),
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return QString::fromUtf8(run.out);
}

// A word pdftotext finds, with its box in points.
struct Word {
    QString text;
    // xMin and yMin of the word's box, the left and top edges in points, with y growing down the
    // page.
    double x = 0;
    double y = 0;
    // Zero-based page index, counted from the page elements in the output.
    int page = 0;
};

std::vector<Word> PdfWords(const QString& pdf) {
    const Finished run = RunTool(QStringLiteral(QUILLANE_PDFTOTEXT),
                                 {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    std::vector<Word> words;
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    // Starts at -1 so the first page element brings it to 0.
    int page = -1;
    for (const QString& line : QString::fromUtf8(run.out).split(u'\n')) {
        if (line.contains(QStringLiteral("<page "))) {
            ++page;
        }
        const QRegularExpressionMatch m = word.match(line);
        if (m.hasMatch()) {
            words.push_back(
                {m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble(), page});
        }
    }
    return words;
}

// The bar numbers of a PDF: numbers standing at the left margin (the first 12 % of an A4
// page's 595 points), top to bottom, as "page:number".
QStringList BarNumbers(const std::vector<Word>& words) {
    QStringList numbers;
    for (const Word& w : words) {
        bool number = false;
        w.text.toInt(&number);
        // 0.12 * 595 is 71.4 points. Any whole-number word whose left edge lies left of that
        // counts as a bar number.
        if (number && w.x < 0.12 * 595) {
            // For example, "0:5" is bar 5 on the first page.
            numbers << QStringLiteral("%1:%2").arg(w.page).arg(w.text);
        }
    }
    return numbers;
}

document::ExerciseRecord RecordOf(const QString& file) {
    const auto read = document::ReadHarmonyFile(file);
    EXPECT_TRUE(read.has_value()) << file.toStdString();
    // A failed read adds a test failure and returns an empty record, so callers go on and fail on
    // its empty fields.
    return read ? read->Exercise : document::ExerciseRecord{};
}

TEST(CliHandout, EverySheetRendersAndNamesItsExercisesWithCodeKeyAndMetre) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    // Four exercises and st01, five in all, the number the bar-number count below expects.
    const QStringList files = Exercises(4) << kData + QStringLiteral("st01.hm");
    const Finished run =
        Handout(files + QStringList{QStringLiteral("-o"), pdf, QStringLiteral("--name-line")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const std::vector<Page> pages = RenderPages(pdf, dir.path());
    ASSERT_FALSE(pages.empty());
    for (const Page& page : pages) {
        // A4 at 100 dots per inch.
        EXPECT_EQ(page.width, 827);
        EXPECT_EQ(page.height, 1170);
        EXPECT_GT(StaffLines(page), 0);
    }
    const QString text = PdfText(pdf);
    // Exactly one name line per rendered page.
    EXPECT_EQ(text.count(QStringLiteral("氏名＿＿＿＿")), static_cast<int>(pages.size()));
    // One system each: bar number 1 above every exercise, five in all.
    int ones = 0;
    for (const QString& number : BarNumbers(PdfWords(pdf))) {
        // Only a bar number of exactly 1 matches: "0:11" does not end with ":1".
        ones += number.endsWith(QStringLiteral(":1")) ? 1 : 0;
    }
    EXPECT_EQ(ones, 5);
    // st01: 4 measures of 2/2 in C major.
    EXPECT_TRUE(text.contains(QStringLiteral("ハ長調 2分の2拍子"))) << text.toStdString();
    for (const QString& file : files) {
        const document::ExerciseRecord ex = RecordOf(file);
        ASSERT_FALSE(ex.ClassificationCode.isEmpty()) << file.toStdString();
        EXPECT_TRUE(text.contains(ex.ClassificationCode)) << ex.ClassificationCode.toStdString();
        EXPECT_TRUE(
            text.contains(QStringLiteral("%1分の%2拍子").arg(ex.BeatUnit).arg(ex.BeatsPerMeasure)));
        // simplified collapses whitespace and line breaks before the first six characters are
        // taken.
        const QString firstWords = ex.ExerciseText.simplified().left(6);
        EXPECT_TRUE(text.contains(firstWords)) << firstWords.toStdString();
    }
}

struct SheetCountCase {
    int exercises;
    const char* size;
    // Systems on each rendered page, in page order; its length is also the expected number of
    // pages.
    std::vector<int> systemsPerSheet;
};

class CliHandoutSheets : public ::testing::TestWithParam<SheetCountCase> {};

// The sheets and systems read back from the rendered pages: ten staff lines a system.
TEST_P(CliHandoutSheets, HoldWholeExercisesAsTheStaffSizeAllows) {
    const SheetCountCase& c = GetParam();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    const Finished run =
        Handout(Exercises(c.exercises) + QStringList{QStringLiteral("-o"), pdf,
                                                     QStringLiteral("--staff-size"),
                                                     QString::fromLatin1(c.size)});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    std::vector<int> systems;
    for (const Page& page : RenderPages(pdf, dir.path())) {
        const int lines = StaffLines(page);
        // A count that is not a multiple of ten means a line was missed or merged, and the
        // division below would truncate it.
        EXPECT_EQ(lines % 10, 0) << lines;
        systems.push_back(lines / 10);
    }
    // With the numbers below: large takes 30 + 224 + 14 = 268 units, and 1095.8 / 268 ≈ 4.1 gives
    // 4 a sheet. Medium takes 212 for 5 and small 178.4 for 6, so twelve exercises at medium fill
    // 5, 5 and 2.
    EXPECT_EQ(systems, c.systemsPerSheet);
}

// q01 to q12 are one system each (4 to 6 measures of 2/2, 2/4, 3/4 or 4/4). A sheet holds
// 1095.8 units for exercises; one takes its 30-unit title line, 224 units of system times the
// size's scale (1, 0.75, 0.6) and a 14-unit gap: 4 (large), 5 (medium) or 6 (small) a sheet.
INSTANTIATE_TEST_SUITE_P(
    OneFourTwelve, CliHandoutSheets,
    ::testing::Values(SheetCountCase{1, "small", {1}}, SheetCountCase{1, "medium", {1}},
                      SheetCountCase{1, "large", {1}}, SheetCountCase{4, "small", {4}},
                      SheetCountCase{4, "medium", {4}}, SheetCountCase{4, "large", {4}},
                      SheetCountCase{12, "small", {6, 6}}, SheetCountCase{12, "medium", {5, 5, 2}},
                      SheetCountCase{12, "large", {4, 4, 4}}),
    [](const auto& info) {
        // Test names such as small_12, size first and then the exercise count.
        return std::string(info.param.size) + "_" + std::to_string(info.param.exercises);
    });

TEST(CliHandout, TheSameSeedDrawsTheSameSheets) {
    QTemporaryDir dir;
    // Every call writes the same sheet.pdf, replacing the previous one, and returns the raw grey
    // bytes of each page for exact comparison.
    auto pagesOf = [&](const QStringList& options) {
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        const Finished run =
            Handout(QStringList{Exercise(1), Exercise(2), QStringLiteral("-o"), pdf} + options);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        std::vector<QByteArray> pages;
        for (const Page& page : RenderPages(pdf, dir.path())) {
            pages.push_back(page.grey);
        }
        return pages;
    };
    const auto seven =
        pagesOf({QStringLiteral("--answers"), QStringLiteral("--seed"), QStringLiteral("7")});
    ASSERT_FALSE(seven.empty());
    EXPECT_EQ(pagesOf({QStringLiteral("--answers"), QStringLiteral("--seed"), QStringLiteral("7")}),
              seven);
    // Another seed draws another answer for at least one of the exercises.
    bool differs = false;
    for (const char* seed : {"8", "9", "10"}) {
        differs = differs || pagesOf({QStringLiteral("--answers"), QStringLiteral("--seed"),
                                      QString::fromLatin1(seed)}) != seven;
    }
    EXPECT_TRUE(differs);
    // The answers are drawn into the staves the empty sheet leaves open, on as many sheets.
    const auto empty = pagesOf({});
    EXPECT_EQ(empty.size(), seven.size());
    EXPECT_NE(empty, seven);
}

TEST(CliExport, ThePdfNamesTheExerciseAndNumbersTheFirstMeasureOfEverySystem) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    // q17: 8 measures of 4/4, two systems of 4 measures.
    const QString file = kData + QStringLiteral("contents/ex/q17.hm");
    const Finished run = RunTool(QStringLiteral(QUILLANE_CLI),
                                 {QStringLiteral("export"), file, QStringLiteral("-o"), pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const document::ExerciseRecord ex = RecordOf(file);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(ex.ClassificationCode)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("4分の4拍子"))) << text.toStdString();
    EXPECT_TRUE(text.contains(ex.ExerciseText.simplified().left(6))) << text.toStdString();
    // Exactly these two left-margin numbers, so no other measure is numbered.
    EXPECT_EQ(BarNumbers(PdfWords(pdf)),
              QStringList({QStringLiteral("0:1"), QStringLiteral("0:5")}));
}

TEST(CliHandout, RefusesBadArgumentsAndUnreadableFilesWithoutWritingAnything) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    const QString missing = dir.filePath(QStringLiteral("missing.hm"));
    const QString broken = dir.filePath(QStringLiteral("broken.hm"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a harmony file");
    }
    struct Case {
        QStringList args;
        int status;
        // Must appear in standard error: the missing option, the bad value, the unreadable file or
        // the unwritable path.
        QString named;  // what standard error must name
    };
    // Status 2 for refused arguments, 3 for an input file that is missing or not readable as a
    // harmony file, and 1 for an output in a folder that does not exist.
    const Case cases[] = {
        {{Exercise(1)}, 2, QStringLiteral("-o")},
        {{QStringLiteral("-o"), pdf}, 2, QStringLiteral("EX.hm")},
        {{Exercise(1), QStringLiteral("-o"), pdf, QStringLiteral("--staff-size"),
          QStringLiteral("huge")},
         2,
         QStringLiteral("huge")},
        {{Exercise(1), QStringLiteral("-o"), pdf, QStringLiteral("--seed"), QStringLiteral("x")},
         2,
         QStringLiteral("--seed")},
        {{Exercise(1), QStringLiteral("-o"), pdf, QStringLiteral("--colour")},
         2,
         QStringLiteral("--colour")},
        {{Exercise(1), missing, QStringLiteral("-o"), pdf}, 3, missing},
        {{Exercise(1), broken, Exercise(2), QStringLiteral("-o"), pdf}, 3, broken},
        {{Exercise(1), QStringLiteral("-o"), dir.filePath(QStringLiteral("no/folder/a.pdf"))},
         1,
         QStringLiteral("no/folder/a.pdf")},
    };
    for (const Case& c : cases) {
        const Finished run = Handout(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(c.named))
            << c.named.toStdString() << ": " << run.err.toStdString();
        // No case may create the output file, not even a partial one.
        EXPECT_FALSE(QFile::exists(pdf)) << c.args.join(u' ').toStdString();
    }
    // A refused file leaves the sheet of an earlier run as it was.
    ASSERT_EQ(Handout({Exercise(1), QStringLiteral("-o"), pdf}).status, 0);
    QFile before(pdf);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray kept = before.readAll();
    before.close();
    // After a successful run, a run refused for a missing input must leave the earlier sheet byte
    // for byte.
    EXPECT_EQ(Handout({Exercise(2), missing, QStringLiteral("-o"), pdf}).status, 3);
    QFile after(pdf);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), kept);
}

// The answer the sheet draws, read back from what is drawn (the entry's elements as the page
// places them) and checked by the correction as a student's saved answer would be.
TEST(HandoutAnswers, TheDrawnNotesAreACorrectAnswerOverTheGivenLine) {
    core::ChordCatalogue catalogue;
    ASSERT_TRUE(catalogue.Load(kData + QStringLiteral("Chord2.crd")));
    core::MessageTable messages;
    ASSERT_EQ(messages.Load(kData + QStringLiteral("Message1.mgt")),
              core::MessageTable::LoadStatus::Ok);
    // The context carries the message table and the catalogue's size for loading the exercises.
    score::LoadContext context{&messages, catalogue.Count()};
    const auto sources = render::LoadHandoutSources({Exercise(1), Exercise(3)}, context);
    ASSERT_TRUE(sources) << sources.error().toStdString();
    print::HandoutOptions options;
    options.answers = true;
    options.seed = 42;
    // Prepared twice with seed 42; the second set serves only to compare the drawn notes.
    const auto entries = render::PrepareHandout(*sources, options, catalogue, QString());
    ASSERT_TRUE(entries) << entries.error().toStdString();
    ASSERT_EQ(entries->size(), 2U);
    const auto again = render::PrepareHandout(*sources, options, catalogue, QString());
    ASSERT_TRUE(again);
    QTemporaryDir dir;
    for (size_t i = 0; i < entries->size(); ++i) {
        const render::HandoutEntry& entry = (*entries)[i];
        EXPECT_FALSE(entry.emptyBoxes);
        const print::PageLayout layout =
            print::LayOutPage(entry.input.exercise, 900, print::PageVariant::Normal);
        const print::PageElements placed = print::PlaceElements(layout, entry.input.collection);
        // Four voices to every chord, all of them placed on the page.
        int given = 0;
        int notes = 0;
        for (const document::Element& e : entry.input.collection) {
            notes += e.LabelType == document::kNoteElement ? 1 : 0;
            given += e.LabelType == document::kNoteElement && score::IsGivenNote(e) ? 1 : 0;
        }
        EXPECT_GT(given, 0);
        // Every given note has three drawn notes beside it, so notes are four times the given
        // ones.
        EXPECT_EQ(notes, 4 * given);
        EXPECT_EQ(placed.notes.size(), static_cast<size_t>(notes));
        // One chord name is placed per given note, that is one per chord.
        EXPECT_EQ(placed.chordNames.size(), static_cast<size_t>(given));
        // The same seed draws the same notes.
        std::multiset<std::pair<int, int>> drawn;
        std::multiset<std::pair<int, int>> redrawn;
        for (const document::Element& e : entry.input.collection) {
            if (e.LabelType == document::kNoteElement) {
                drawn.insert({e.AbsTime, e.StdNoteNum});
            }
        }
        for (const document::Element& e : (*again)[i].input.collection) {
            if (e.LabelType == document::kNoteElement) {
                redrawn.insert({e.AbsTime, e.StdNoteNum});
            }
        }
        EXPECT_EQ(drawn, redrawn);

        // Saved as a student's answer, the correction finds nothing (headline 39).
        document::HarmonyFile file;
        // Only the exercise record and the elements are set, and they are saved the way a
        // student's answer file would be.
        file.Exercise = entry.input.exercise;
        file.Elements = entry.input.collection;
        const QString path = dir.filePath(QStringLiteral("answer%1.hm").arg(i));
        ASSERT_TRUE(document::WriteHarmonyFile(path, file));
        const Finished check =
            RunTool(QStringLiteral(QUILLANE_CLI), {QStringLiteral("check"), path});
        ASSERT_EQ(check.status, 0) << check.out.toStdString() << check.err.toStdString();
        const QJsonObject report = QJsonDocument::fromJson(check.out).object();
        // toInt(-1) makes a missing key fail instead of reading as 0.
        EXPECT_EQ(report.value(QStringLiteral("extraction")).toInt(-1), 0);
        EXPECT_EQ(report.value(QStringLiteral("verdict"))
                      .toObject()
                      .value(QStringLiteral("headline"))
                      .toArray(),
                  QJsonArray{39})
            << check.out.toStdString();
    }
}

TEST(HandoutAnswers, WithoutAnswersOnlyTheGivenLineAndEmptyBoxesAreDrawn) {
    core::ChordCatalogue catalogue;
    ASSERT_TRUE(catalogue.Load(kData + QStringLiteral("Chord2.crd")));
    core::MessageTable messages;
    ASSERT_EQ(messages.Load(kData + QStringLiteral("Message1.mgt")),
              core::MessageTable::LoadStatus::Ok);
    score::LoadContext context{&messages, catalogue.Count()};
    // An answered exercise: one drawn with a seed, its student notes then taken off again.
    const auto sources = render::LoadHandoutSources({Exercise(2)}, context);
    ASSERT_TRUE(sources);
    print::HandoutOptions options;
    options.answers = true;
    // Drawn with a seed and then reduced by GivenLineOf, so the test compares that removal with a
    // sheet prepared without answers.
    options.seed = 5;
    const auto answered = render::PrepareHandout(*sources, options, catalogue, QString());
    ASSERT_TRUE(answered);
    const std::vector<document::Element> given =
        render::GivenLineOf((*answered)[0].input.collection);
    const auto plain =
        render::PrepareHandout(*sources, print::HandoutOptions{}, catalogue, QString());
    ASSERT_TRUE(plain);
    const render::HandoutEntry& entry = (*plain)[0];
    EXPECT_TRUE(entry.emptyBoxes);
    // Both lists must hold only given notes and at least one chord box, each captioned "Click".
    // When placed, neither may show a chord name.
    for (const std::vector<document::Element>* elements : {&given, &entry.input.collection}) {
        int boxes = 0;
        for (const document::Element& e : *elements) {
            if (e.LabelType == document::kNoteElement) {
                EXPECT_TRUE(score::IsGivenNote(e)) << e.Tag.toStdString();
            } else if (e.LabelType == document::kChordBox) {
                ++boxes;
                EXPECT_EQ(e.Caption, QStringLiteral("Click"));
            }
        }
        EXPECT_GT(boxes, 0);
        // Both lists belong to the same exercise, so the plain entry's layout serves for both.
        const print::PageLayout layout =
            print::LayOutPage(entry.input.exercise, 900, print::PageVariant::Normal);
        EXPECT_TRUE(print::PlaceElements(layout, *elements).chordNames.empty());
    }
}

TEST(HandoutAnswers, AnOpenAnswerLosesTheStudentsNotesAndTheirSigns) {
    core::ChordCatalogue catalogue;
    ASSERT_TRUE(catalogue.Load(kData + QStringLiteral("Chord2.crd")));
    core::MessageTable messages;
    ASSERT_EQ(messages.Load(kData + QStringLiteral("Message1.mgt")),
              core::MessageTable::LoadStatus::Ok);
    const score::LoadContext context{&messages, catalogue.Count()};
    // A student's finished answer to q05 (one the generator drew), saved and opened again.
    const auto sources = render::LoadHandoutSources({Exercise(5)}, context);
    ASSERT_TRUE(sources);
    // Seed 1 draws the answer that stands in for a student's finished work.
    const auto first = render::DrawAnswer((*sources)[0].score, catalogue, 1);
    ASSERT_TRUE(first) << first.error().toStdString();
    QTemporaryDir dir;
    document::HarmonyFile file;
    file.Exercise = (*sources)[0].score.Exercise;
    file.Elements = *first;
    const QString saved = dir.filePath(QStringLiteral("answer.hm"));
    ASSERT_TRUE(document::WriteHarmonyFile(saved, file));
    // Read back through the same loading path the program uses for a saved file.
    const auto answer = score::LoadHarmonyScore(saved, context);
    ASSERT_TRUE(answer);
    int given = 0;
    for (const int i : answer->Notes.Indices()) {
        given += score::IsGivenNote(*answer->Notes.Find(i)) ? 1 : 0;
    }
    // The saved answer must hold notes besides the given ones, or the reduction below would prove
    // nothing.
    ASSERT_LT(given, answer->Notes.Size());  // the fixture has the student's notes

    // ExerciseOnly must keep exactly the given notes and every chord box.
    const document::Score exercise = render::ExerciseOnly(*answer);
    EXPECT_EQ(exercise.Notes.Size(), given);
    for (const int i : exercise.Notes.Indices()) {
        EXPECT_TRUE(score::IsGivenNote(*exercise.Notes.Find(i)));
    }
    for (const int i : exercise.Symbols.Indices()) {
        bool ok = false;
        // A sign whose tag is a number refers to a note and must point at one that survived. Signs
        // with other tags are not checked.
        const int note = exercise.Symbols.Find(i)->Tag.toInt(&ok);
        EXPECT_TRUE(!ok || exercise.Notes.Exists(note)) << "sign of note " << note;
    }
    EXPECT_EQ(exercise.Chords.Size(), answer->Chords.Size());
    // A new answer can be drawn over what is left.
    const auto drawn = render::DrawAnswer(*answer, catalogue, 11);
    EXPECT_TRUE(drawn) << drawn.error().toStdString();
}

}  // namespace
}  // namespace quillane
