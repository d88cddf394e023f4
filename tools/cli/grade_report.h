// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "correction/fault_list.h"

namespace quillane::cli {

// One harmony file of a class report: what the correction found, or why it could not check.
struct GradeRow {
    QString file;          // the path as the report shows it
    QString code;          // the exercise's classification code
    QString exercise;      // the exercise's name
    bool checked = false;  // the correction ran to its verdict
    bool correct = false;  // ... and found nothing
    QString verdict;       // "correct" or the headline message, on one line
    std::array<int, correction::kFaultFamilyCount> faults{};  // faults per family
    QString firstFault;  // the first fault's place, empty when there is none
    QString error;       // why the file was not checked (unreadable, extraction stopped)
};

// How many files of one exercise were correct, faulty or not checked.
struct GradeSummaryLine {
    QString code;
    QString exercise;
    int files = 0;
    int correct = 0;
    int faulty = 0;
    int unchecked = 0;
};

// The report's header row: file, code, exercise, verdict, error, one key per fault family
// (most important first), first_fault.
QStringList GradeColumns();

// A row's cells in the order of GradeColumns(). The fault counts of a file that was not
// checked are empty rather than 0.
QStringList GradeCells(const GradeRow& row);

// One line per exercise (classification code and name), in order of code then name; files
// whose exercise is unknown (unreadable files) share one line with an empty code.
std::vector<GradeSummaryLine> SummarizeGrades(const std::vector<GradeRow>& rows);

// One CSV field as RFC 4180 writes it: quoted when it holds a comma, a double quote, CR or
// LF (or starts or ends with a space), with inner quotes doubled.
QString CsvField(const QString& text);

// The report as CSV in UTF-8: the header row and one record per row, lines ended by CR LF.
QByteArray GradeCsv(const std::vector<GradeRow>& rows);

// The report as one self-contained HTML page in UTF-8 (inline style and script, nothing
// fetched): the summary per exercise and the rows, each table sortable by clicking a column
// header. The page is well-formed XML as well.
QByteArray GradeHtml(const std::vector<GradeRow>& rows, const QString& title);

}  // namespace quillane::cli
