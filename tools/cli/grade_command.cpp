// SPDX-License-Identifier: GPL-3.0-or-later
#include "grade_command.h"

#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <exception>
#include <set>
#include <thread>

#include "correction/correction.h"
#include "data_files.h"

namespace quillane::cli {

namespace {

// The upper bound --jobs accepts; values above it are refused rather than clamped.
constexpr int kMostJobs = 256;

// Only files whose suffix is "hm" in any case, such as "a.HM", are picked up from folders; files
// named directly skip this test.
bool IsHarmonyFile(const QFileInfo& info) {
    return info.isFile() && info.suffix().compare(QStringLiteral("hm"), Qt::CaseInsensitive) == 0;
}

// A report cell holds one line: the message texts break lines with CR, CR LF or LF.
QString OneLine(const QString& text) {
    QString line = text;
    // CR LF is replaced first so each line break becomes one space; simplified then trims the ends
    // and folds any run of whitespace, so "a\r\n  b" becomes "a b".
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line.simplified();
}

// Fills one report row, stopping at the first stage that fails: load, extraction or check. Any
// stop leaves checked false, so the row's family counts print as empty cells rather than zeros.
GradeRow GradeOne(const GradeFile& file, const DataFiles& data,
                  const correction::Correction& correction) {
    GradeRow row;
    row.file = file.shown;
    auto loaded = data.LoadHarmony(file.path);
    if (!loaded) {
        QString reason = loaded.error().texts.join(QStringLiteral(" "));
        if (reason.isEmpty()) {
            reason = loaded.error().detail;
        }
        // The texts name the file by its absolute path; the report names it as shown.
        reason.replace(file.path, file.shown);
        // The loader's code is appended, e.g. reason text T with code 3 gives "T (load error 3)".
        row.error = OneLine(reason) + QStringLiteral(" (load error %1)").arg(loaded.error().code);
        return row;
    }
    document::Score& score = *loaded;
    row.code = score.Exercise.ClassificationCode;
    row.exercise = score.Exercise.ExerciseName;

    const correction::ExtractionResult extraction =
        correction::ExtractChords(score, correction::ExtractMode::Correct);
    if (extraction.failed) {
        row.error = OneLine(extraction.failure);
        return row;
    }
    // A positive code means extraction stopped on a numbered error: the cell holds that error's
    // message text, then " Error No. " and the code, e.g. "... Error No. 12".
    if (extraction.code > 0) {
        row.error = OneLine(data.messages.Text(correction::MessageOfExtractCode(extraction.code))) +
                    QStringLiteral(" Error No. ") + QString::number(extraction.code);
        return row;
    }
    const correction::CheckOutcome checked = correction.Check(score.Exercise, extraction.tables);
    if (!checked.ok) {
        row.error = OneLine(checked.failure);
        return row;
    }
    row.checked = true;
    // Only here is checked set; correct follows the verdict's congratulation flag, and the verdict
    // cell reads "correct" or the one-line headline.
    row.correct = checked.verdict.congratulation;
    row.verdict = row.correct ? QStringLiteral("correct")
                              : OneLine(checked.verdict.HeadlineText(data.messages));
    const std::vector<correction::Fault> faults =
        correction::ListFaults(checked.findings, score, extraction.tables, data.messages);
    const std::vector<correction::FaultFamily>& families = correction::AllFaultFamilies();
    // Each fault adds one to the slot whose index is its family's position in AllFaultFamilies,
    // the same order as the family columns; a fault whose family is not in that list is not
    // counted.
    for (const correction::Fault& fault : faults) {
        const auto at = std::find(families.begin(), families.end(), fault.family);
        if (at != families.end()) {
            ++row.faults[static_cast<size_t>(at - families.begin())];
        }
    }
    if (!faults.empty()) {
        row.firstFault = faults.front().Place();
    }
    return row;
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString* error) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing report untouched; a short write is caught by comparing the byte
    // count.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace

// Files are keyed by absolute path, so a file named twice, or named and also found in a folder,
// appears once under the first name it was reached by.
std::vector<GradeFile> CollectGradeFiles(const QStringList& paths) {
    std::vector<GradeFile> files;
    std::set<QString> seen;
    auto add = [&](const QString& shown, const QString& path) {
        if (seen.insert(path).second) {
            files.push_back({QDir::cleanPath(shown), path});
        }
    };
    for (const QString& given : paths) {
        const QFileInfo info(given);
        // A path that does not exist is not a folder either, so it lands here and later gets a
        // load error row instead of vanishing.
        if (!info.isDir()) {
            // A file given by name is checked whatever its name; one that is missing is
            // listed with the loader's reason.
            add(given, info.absoluteFilePath());
            continue;
        }
        const QDir folder(info.absoluteFilePath());
        QDirIterator it(folder.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo found(it.next());
            if (IsHarmonyFile(found)) {
                // The shown name keeps the folder as given: given "class" and a file at
                // class/week1/a.hm, it reads "class/week1/a.hm"; cleanPath folds a doubled slash
                // from a given "class/".
                add(given + u'/' + folder.relativeFilePath(found.absoluteFilePath()),
                    found.absoluteFilePath());
            }
        }
    }
    // QString's operator< orders by UTF-16 code units, so "B.hm" sorts before "a.hm".
    std::sort(files.begin(), files.end(),
              [](const GradeFile& a, const GradeFile& b) { return a.shown < b.shown; });
    return files;
}

std::vector<GradeRow> GradeFiles(const std::vector<GradeFile>& files, const QString& appFolder,
                                 int jobs, QString* error) {
    DataFiles data;
    // The data files are read once and shared by every worker; if they fail, error is set and no
    // rows come back, which RunGrade reports as bad data files.
    if (const auto loaded = data.Load(appFolder); !loaded) {
        *error = loaded.error();
        return {};
    }
    const correction::Correction correction(data.catalogue);
    std::vector<GradeRow> rows(files.size());
    // Each worker takes the next file not yet taken and writes its row in that file's place,
    // so the rows keep the order of the files whatever the threads do.
    std::atomic<size_t> next{0};
    auto work = [&] {
        // next++ is an atomic fetch-and-add, so each index goes to one worker only. With 5 files
        // and 2 threads each index 0 to 4 is drawn once, then the workers draw 5 and 6 and stop.
        for (size_t i = next++; i < files.size(); i = next++) {
            try {
                rows[i] = GradeOne(files[i], data, correction);
            } catch (const std::exception& e) {
                // One file that breaks the correction must not end the class's report.
                rows[i] = GradeRow{};
                rows[i].file = files[i].shown;
                rows[i].error =
                    QStringLiteral("internal error: %1").arg(QString::fromUtf8(e.what()));
            }
        }
    };
    // The count is --jobs or the core count, kept between 1 and the number of files: with jobs 0,
    // 8 cores and 3 files, 3 threads run; with no files, 1 runs and finds nothing.
    const int threads = std::clamp(jobs > 0 ? jobs : QThread::idealThreadCount(), 1,
                                   std::max(1, static_cast<int>(files.size())));
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads - 1));
    for (int t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    // The calling thread is one of the workers, so only threads - 1 are started; all are joined
    // before return because work holds references to this function's locals.
    work();
    for (std::thread& worker : workers) {
        worker.join();
    }
    return rows;
}

CommandOutput RunGrade(const GradeOptions& options, const QString& appFolder) {
    QString error;
    const std::vector<GradeFile> files = CollectGradeFiles(options.paths);
    const std::vector<GradeRow> rows = GradeFiles(files, appFolder, options.jobs, &error);
    if (!error.isEmpty()) {
        return {kExitUsage, {}, (QStringLiteral("quillane-cli: ") + error + u'\n').toUtf8()};
    }
    CommandOutput output;
    // With neither report file the CSV goes to standard output; with either, standard output stays
    // empty.
    if (options.csv.isEmpty() && options.html.isEmpty()) {
        output.out = GradeCsv(rows);
        return output;
    }
    // The CSV is written before the HTML: a CSV failure stops before the HTML is tried, and an
    // HTML failure leaves the CSV already written.
    if (!options.csv.isEmpty() && !WriteFile(options.csv, GradeCsv(rows), &error)) {
        return {kExitRunFailure, {}, (QStringLiteral("quillane-cli: ") + error + u'\n').toUtf8()};
    }
    if (!options.html.isEmpty() &&
        !WriteFile(options.html, GradeHtml(rows, QStringLiteral("採点結果")), &error)) {
        return {kExitRunFailure, {}, (QStringLiteral("quillane-cli: ") + error + u'\n').toUtf8()};
    }
    return output;
}

QString GradeUsage() {
    return QStringLiteral(
        "Usage: quillane-cli grade FILES_OR_FOLDERS... [--csv OUT] [--html OUT] [--jobs N]\n"
        "\n"
        "Checks every harmony file given, and every *.hm file below every folder given, as\n"
        "\"check\" does, and writes one row per file, sorted by path: file, code, exercise,\n"
        "verdict (\"correct\" or the headline message), error (why a file could not be\n"
        "checked: unreadable, or the extraction stopped; such files never stop the run), the\n"
        "number of faults of each rule family and first_fault (the first fault's place).\n"
        "\n"
        "  --csv OUT   write the rows as CSV (RFC 4180, UTF-8)\n"
        "  --html OUT  write one self-contained HTML page: how many answers of each exercise\n"
        "              are correct, and the rows; click a column header to sort\n"
        "  --jobs N    check on N threads (default: one per core)\n"
        "Without --csv and --html the CSV goes to standard output.\n"
        "\n"
        "Exit status: 0 the run completed (whatever the files held), 1 a report could not be\n"
        "written, 2 bad arguments or data files.\n");
}

int RunGradeCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption csv(QStringLiteral("csv"), QString(), QStringLiteral("OUT"));
    const QCommandLineOption html(QStringLiteral("html"), QString(), QStringLiteral("OUT"));
    const QCommandLineOption jobs(QStringLiteral("jobs"), QString(), QStringLiteral("N"));
    parser.addOption(csv);
    parser.addOption(html);
    parser.addOption(jobs);
    if (!ParseArguments(parser, arguments, GradeUsage)) {
        return kExitUsage;
    }
    GradeOptions options;
    options.paths = parser.positionalArguments();
    if (options.paths.isEmpty()) {
        return RefuseArguments(QStringLiteral("no harmony file or folder given"), GradeUsage);
    }
    // QCommandLineParser::value returns the last of repeated values, so a repeat is refused here
    // rather than silently dropping the earlier one.
    for (const QCommandLineOption* option : {&csv, &html, &jobs}) {
        if (parser.values(*option).size() > 1) {
            return RefuseArguments(
                QStringLiteral("--%1 given more than once").arg(option->names().constFirst()),
                GradeUsage);
        }
    }
    options.csv = parser.value(csv);
    options.html = parser.value(html);
    if (parser.isSet(csv) && options.csv.isEmpty()) {
        return RefuseArguments(QStringLiteral("--csv needs a file name"), GradeUsage);
    }
    if (parser.isSet(html) && options.html.isEmpty()) {
        return RefuseArguments(QStringLiteral("--html needs a file name"), GradeUsage);
    }
    if (parser.isSet(jobs)) {
        bool ok = false;
        options.jobs = parser.value(jobs).toInt(&ok);
        // toInt fails on anything but an integer; "0", "300" and "four" are all refused, so 0
        // meaning one per core is reachable only by leaving --jobs out.
        if (!ok || options.jobs < 1 || options.jobs > kMostJobs) {
            return RefuseArguments(
                QStringLiteral("--jobs must be a number from 1 to %1, not \"%2\"")
                    .arg(kMostJobs)
                    .arg(parser.value(jobs)),
                GradeUsage);
        }
    }
    return Emit(RunGrade(options, AppFolder()));
}

}  // namespace quillane::cli
