// SPDX-License-Identifier: GPL-3.0-or-later
#include "grade_report.h"

#include <map>
#include <utility>

namespace quillane::cli {

namespace {

using correction::AllFaultFamilies;

// Records end in CR LF, as RFC 4180 requires.
const QString kCsvLineEnd = QStringLiteral("\r\n");

// toHtmlEscaped turns <, >, & and " into entities; cell texts, titles and column keys placed in
// the page pass through here.
QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The page's look: plain tables, a pointer over the headers that sort, the sorted column
// marked with an arrow.
const char kStyle[] = R"(
body { font-family: sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.4em; }
h2 { font-size: 1.1em; margin-top: 1.5em; }
table { border-collapse: collapse; margin-bottom: 1em; }
th, td { border: 1px solid #bbb; padding: 0.2em 0.5em; font-size: 0.9em; }
th { background: #eef; cursor: pointer; user-select: none; white-space: nowrap; }
th[aria-sort=ascending]::after { content: " \25B2"; }
th[aria-sort=descending]::after { content: " \25BC"; }
th.family { writing-mode: vertical-rl; vertical-align: bottom; padding: 0.4em 0.2em; }
td.number { text-align: right; }
td.file, td.exercise, td.first_fault { white-space: nowrap; }
td.verdict, td.error { min-width: 16em; }
td.zero { color: #bbb; }
tr.correct td.verdict { color: #060; font-weight: bold; }
tr.faulty td.verdict { color: #a00; }
tr.unchecked td { background: #f6f6f6; }
td.error { color: #a00; }
)";

// Sorting by column: a click on a header sorts the table's body by that column, a second
// click reverses it; number columns compare as numbers (an empty cell before 0). The
// script holds no "<" or "&" so that the page stays well-formed XML.
const char kScript[] = R"(
document.querySelectorAll("table.sortable").forEach(function (table) {
  var headers = table.querySelectorAll("thead th");
  headers.forEach(function (th, column) {
    th.addEventListener("click", function () {
      var up = th.getAttribute("aria-sort") !== "ascending";
      headers.forEach(function (other) { other.removeAttribute("aria-sort"); });
      th.setAttribute("aria-sort", up ? "ascending" : "descending");
      var numeric = th.getAttribute("data-type") === "number";
      var body = table.tBodies[0];
      var rows = Array.prototype.slice.call(body.rows);
      rows.sort(function (a, b) {
        var x = a.cells[column].textContent, y = b.cells[column].textContent;
        var d = numeric ? (x === "" ? -1 : Number(x)) - (y === "" ? -1 : Number(y))
                        : x.localeCompare(y, "ja");
        return up ? d : -d;
      });
      rows.forEach(function (row) { body.appendChild(row); });
    });
  });
});
)";

// One column of a page table: key becomes the header's data-key and, for text cells, the cell's
// class; number makes the script compare the column as numbers.
struct HtmlColumn {
    QString key;
    QString title;
    bool number = false;
    bool family = false;  // a fault family: its name stands upright to keep the column narrow
};

// The order must match GradeColumns and GradeCells: RowsTable pairs each cell with the column at
// the same index, so adding a column means changing all three.
std::vector<HtmlColumn> RowColumns() {
    std::vector<HtmlColumn> columns{
        {QStringLiteral("file"), QStringLiteral("ファイル")},
        {QStringLiteral("code"), QStringLiteral("分類コード")},
        {QStringLiteral("exercise"), QStringLiteral("課題名")},
        {QStringLiteral("verdict"), QStringLiteral("判定")},
        {QStringLiteral("error"), QStringLiteral("採点できなかった理由")}};
    for (correction::FaultFamily family : AllFaultFamilies()) {
        columns.push_back(
            {correction::FamilyKey(family), correction::FamilyName(family), true, true});
    }
    columns.push_back({QStringLiteral("first_fault"), QStringLiteral("最初の誤り")});
    return columns;
}

// A number column's header gets data-type="number", which the script's click handler reads to
// choose numeric comparison.
QString HeaderRow(const std::vector<HtmlColumn>& columns) {
    QString html = QStringLiteral("<thead><tr>");
    for (const HtmlColumn& c : columns) {
        html +=
            QStringLiteral("<th data-key=\"%1\"%2%3>%4</th>")
                .arg(Escaped(c.key), c.number ? QStringLiteral(" data-type=\"number\"") : QString(),
                     c.family ? QStringLiteral(" class=\"family\"") : QString(), Escaped(c.title));
    }
    return html + QStringLiteral("</tr></thead>\n");
}

// The class is inserted as is, while the text is escaped; callers pass fixed words or the fixed
// column keys as classes.
QString Cell(const QString& text, const QString& cls) {
    return cls.isEmpty() ? QStringLiteral("<td>%1</td>").arg(Escaped(text))
                         : QStringLiteral("<td class=\"%1\">%2</td>").arg(cls, Escaped(text));
}

// One row per code and exercise pair, in SummarizeGrades order, with its four counts.
QString SummaryTable(const std::vector<GradeRow>& rows) {
    const std::vector<HtmlColumn> columns{
        {QStringLiteral("code"), QStringLiteral("分類コード")},
        {QStringLiteral("exercise"), QStringLiteral("課題名")},
        {QStringLiteral("files"), QStringLiteral("ファイル数"), true},
        {QStringLiteral("correct"), QStringLiteral("正解"), true},
        {QStringLiteral("faulty"), QStringLiteral("誤りあり"), true},
        {QStringLiteral("unchecked"), QStringLiteral("採点できず"), true}};
    QString html = QStringLiteral("<table id=\"summary\" class=\"sortable\">\n") +
                   HeaderRow(columns) + QStringLiteral("<tbody>\n");
    for (const GradeSummaryLine& line : SummarizeGrades(rows)) {
        html += QStringLiteral("<tr>") + Cell(line.code, {}) + Cell(line.exercise, {});
        // The four numbers follow the last four header columns: files, correct, faulty, unchecked.
        for (int n : {line.files, line.correct, line.faulty, line.unchecked}) {
            html += Cell(QString::number(n), QStringLiteral("number"));
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</tbody>\n</table>\n");
}

QString RowsTable(const std::vector<GradeRow>& rows) {
    const std::vector<HtmlColumn> columns = RowColumns();
    QString html = QStringLiteral("<table id=\"rows\" class=\"sortable\">\n") + HeaderRow(columns) +
                   QStringLiteral("<tbody>\n");
    for (const GradeRow& row : rows) {
        const QStringList cells = GradeCells(row);
        // The row's class picks its look: unchecked takes precedence over correct, and a checked
        // row that is not correct is faulty.
        const QString state = !row.checked  ? QStringLiteral("unchecked")
                              : row.correct ? QStringLiteral("correct")
                                            : QStringLiteral("faulty");
        html += QStringLiteral("<tr class=\"%1\">").arg(state);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const HtmlColumn& column = columns[static_cast<size_t>(i)];
            QString cls;
            // A count of "0" also gets "zero" to be greyed, while the empty family cells of an
            // unchecked row keep plain "number"; text cells take their key as class, e.g.
            // "verdict", matching td.verdict in the style.
            if (column.number) {
                cls = cells[i] == QStringLiteral("0") ? QStringLiteral("number zero")
                                                      : QStringLiteral("number");
            } else {
                cls = column.key;
            }
            html += Cell(cells[i], cls);
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</tbody>\n</table>\n");
}

}  // namespace

// The CSV header: five text columns, one per fault family by its key, then first_fault.
QStringList GradeColumns() {
    QStringList columns{QStringLiteral("file"), QStringLiteral("code"), QStringLiteral("exercise"),
                        QStringLiteral("verdict"), QStringLiteral("error")};
    for (correction::FaultFamily family : AllFaultFamilies()) {
        columns << correction::FamilyKey(family);
    }
    columns << QStringLiteral("first_fault");
    return columns;
}

QStringList GradeCells(const GradeRow& row) {
    QStringList cells{row.file, row.code, row.exercise, row.verdict, row.error};
    for (int n : row.faults) {
        // An unchecked row leaves its family cells empty, so a file that could not be checked does
        // not read as having no faults; the script sorts such empty cells before 0.
        cells << (row.checked ? QString::number(n) : QString());
    }
    cells << row.firstFault;
    return cells;
}

// The map keyed by (code, exercise) merges rows of the same exercise and yields lines sorted by
// code, then exercise name; rows that failed to load carry empty code and exercise and so share
// one line, which sorts first.
std::vector<GradeSummaryLine> SummarizeGrades(const std::vector<GradeRow>& rows) {
    std::map<std::pair<QString, QString>, GradeSummaryLine> lines;
    for (const GradeRow& row : rows) {
        GradeSummaryLine& line = lines[{row.code, row.exercise}];
        line.code = row.code;
        line.exercise = row.exercise;
        // For example, three rows of one exercise, one correct, one faulty and one unchecked, give
        // files 3, correct 1, faulty 1, unchecked 1.
        ++line.files;
        if (!row.checked) {
            ++line.unchecked;
        } else if (row.correct) {
            ++line.correct;
        } else {
            ++line.faulty;
        }
    }
    std::vector<GradeSummaryLine> out;
    out.reserve(lines.size());
    // Lines are moved out since the map is dropped on return.
    for (auto& [key, line] : lines) {
        out.push_back(std::move(line));
    }
    return out;
}

QString CsvField(const QString& text) {
    // A field is quoted when it holds a comma, a quote, CR or LF, or begins or ends with a space,
    // so those spaces survive readers that trim; inner quotes are doubled, e.g. say "hi" becomes
    // "say ""hi""" inside quotes.
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\r') ||
                       text.contains(u'\n') || text.startsWith(u' ') || text.endsWith(u' ');
    if (!quote) {
        return text;
    }
    QString inner = text;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

// The header record comes first, then one record per row; the whole text is encoded to UTF-8 once
// at the end.
QByteArray GradeCsv(const std::vector<GradeRow>& rows) {
    auto record = [](const QStringList& cells) {
        QStringList fields;
        fields.reserve(cells.size());
        for (const QString& cell : cells) {
            fields << CsvField(cell);
        }
        return fields.join(u',') + kCsvLineEnd;
    };
    QString csv = record(GradeColumns());
    for (const GradeRow& row : rows) {
        csv += record(GradeCells(row));
    }
    return csv.toUtf8();
}

QByteArray GradeHtml(const std::vector<GradeRow>& rows, const QString& title) {
    // The totals use the same split as SummarizeGrades, with faulty as the remainder: 10 rows with
    // 6 correct and 1 unchecked give 3 faulty.
    int correct = 0;
    int unchecked = 0;
    for (const GradeRow& row : rows) {
        correct += row.checked && row.correct ? 1 : 0;
        unchecked += row.checked ? 0 : 1;
    }
    // The style and script are inlined so the page needs no other file; the title is escaped both
    // here and in the heading.
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n"
                       "<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                       "<title>%1</title>\n<style>")
                       .arg(Escaped(title)) +
                   QString::fromUtf8(kStyle) + QStringLiteral("</style>\n</head>\n<body>\n");
    html += QStringLiteral("<h1>%1</h1>\n").arg(Escaped(title));
    html += QStringLiteral(
                "<p id=\"totals\">ファイル %1 件：正解 %2 件、誤りあり %3 件、採点できず %4 件"
                "</p>\n")
                .arg(rows.size())
                .arg(correct)
                .arg(static_cast<int>(rows.size()) - correct - unchecked)
                .arg(unchecked);
    html += QStringLiteral("<h2>課題ごとの正解数</h2>\n") + SummaryTable(rows);
    html += QStringLiteral("<h2>ファイルごとの結果</h2>\n") + RowsTable(rows);
    // The script comes last in the body so both tables already exist when it looks them up.
    html += QStringLiteral("<script>") + QString::fromUtf8(kScript) +
            QStringLiteral("</script>\n</body>\n</html>\n");
    return html.toUtf8();
}

}  // namespace quillane::cli
