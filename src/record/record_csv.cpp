// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record_csv.h"

#include <QSaveFile>
#include <QStringList>

namespace quillane::record {

namespace {

// Returns the field unchanged unless it holds a comma, a double quote, a line feed or a carriage
// return. Otherwise every quote is doubled and the whole field is wrapped in quotes, so `say "hi"`
// becomes `"say ""hi"""` and `a,b` becomes `"a,b"`.
QString Quoted(const QString& field) {
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r'))) {
        return field;
    }
    QString doubled = field;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// Quotes each field on its own, joins the fields with commas and converts the row to UTF-8. The
// row ends in CRLF, so a line break inside a quoted field cannot be mistaken for the end of the
// row.
void AppendRow(QByteArray& out, const QStringList& fields) {
    QStringList quoted;
    for (const QString& f : fields) {
        quoted << Quoted(f);
    }
    out += quoted.join(QLatin1Char(',')).toUtf8();
    out += "\r\n";
}

}  // namespace

QString FaultField(const RecordedFault& fault) {
    // Builds "family measure:beat" first; the slash part is added only when voices exist, so a
    // fault without voices has no trailing slash.
    QString text = QStringLiteral("%1 %2:%3").arg(fault.family).arg(fault.measure).arg(fault.beat);
    if (!fault.voices.empty()) {
        QStringList voices;
        for (int v : fault.voices) {
            voices << QString::number(v);
        }
        text += QLatin1Char('/') + voices.join(QLatin1Char('-'));
    }
    return text;
}

QByteArray RecordCsv(const std::vector<Attempt>& attempts) {
    // The three bytes are the UTF-8 byte order mark, written once before the header row.
    QByteArray out("\xEF\xBB\xBF");
    AppendRow(out, {QStringLiteral("日時"), QStringLiteral("課題番号"), QStringLiteral("課題ID"),
                    QStringLiteral("ファイル"), QStringLiteral("結果"),
                    QStringLiteral("見出し番号"), QStringLiteral("見出し"),
                    QStringLiteral("所要時間（分）"), QStringLiteral("誤りの数"),
                    QStringLiteral("誤り")});
    for (const Attempt& a : attempts) {
        QStringList faults;
        for (const RecordedFault& f : a.faults) {
            faults << FaultField(f);
        }
        // Times are converted to UTC before ISO formatting, so every row uses one offset. Minutes
        // always get two decimals (12.5 becomes "12.50"). The fault count comes from the vector's
        // size, so it always matches the number of joined faults.
        AppendRow(out, {a.time.toUTC().toString(Qt::ISODate), a.code, a.exerciseId, a.file,
                        a.solved ? QStringLiteral("正解") : QStringLiteral("不正解"),
                        QString::number(a.headline), a.headlineText,
                        QString::number(a.minutes, 'f', 2), QString::number(a.faults.size()),
                        faults.join(QStringLiteral("; "))});
    }
    return out;
}

core::Result<void, QString> WriteRecordCsv(const QString& path,
                                           const std::vector<Attempt>& attempts) {
    QSaveFile file(path);
    const QByteArray bytes = RecordCsv(attempts);
    // The checks short-circuit in this order, so a failed open or a short write never reaches
    // commit(). QSaveFile then discards its temporary file and leaves any existing file at path as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return core::Fail(QStringLiteral("学習記録を書き出せませんでした。\n%1\n%2")
                              .arg(path, file.errorString()));
    }
    return {};
}

std::optional<QString> ExportRecord(const std::vector<Attempt>& attempts,
                                    document::IFileDialogs& dialogs, core::IPrompter& prompter,
                                    const QString& folder) {
    document::FileDialogRequest request;
    request.Title = QStringLiteral("学習記録をCSVファイルに書き出す");
    request.FileName = QStringLiteral("学習記録.csv");
    request.Folder = folder;
    request.Filter = QStringLiteral("CSVファイル (*.csv)|*.csv");
    request.OverwritePrompt = true;
    const std::optional<QString> path = dialogs.SaveFileName(request);
    // An empty path counts as a cancel, the same as no path.
    if (!path || path->isEmpty()) {
        return std::nullopt;
    }
    const auto written = WriteRecordCsv(*path, attempts);
    // A failed write is shown as a warning and then returns nullopt, the same result as a cancel,
    // so callers learn of the failure only through the prompt.
    if (!written) {
        prompter.Show(written.error(), core::IPrompter::Icon::Warning);
        return std::nullopt;
    }
    return path;
}

}  // namespace quillane::record
