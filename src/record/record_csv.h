// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "core/prompter.h"
#include "core/result.h"
#include "document/file_ports.h"
#include "record/attempt.h"

namespace quillane::record {

// The record as a CSV table: a header row, then one row per attempt, oldest first, with the
// columns 日時 (ISO 8601, UTC), 課題番号, 課題ID, ファイル, 結果 (正解 or 不正解), 見出し番号,
// 見出し, 所要時間（分）, 誤りの数, 誤り. The faults of an attempt are joined in one field,
// each "family measure:beat" with the voices after a slash ("fifth 3:2/4-3"), separated by
// "; ". Fields are quoted as RFC 4180 asks (a field holding a comma, a quote or a line break
// is put in quotes, its quotes doubled), rows end in CRLF, the text is UTF-8 after a byte
// order mark, so that spreadsheet programs read the Japanese correctly.
QByteArray RecordCsv(const std::vector<Attempt>& attempts);

// One fault as the CSV joins it: "fifth 3:2/4-3", or "bass 2:1" without voices.
QString FaultField(const RecordedFault& fault);

// Writes RecordCsv to path (the whole file or nothing); the error is the text a user is shown.
core::Result<void, QString> WriteRecordCsv(const QString& path,
                                           const std::vector<Attempt>& attempts);

// The export command: the save dialog (proposing "学習記録.csv" in `folder`, asking before
// it replaces a file), then the record written there; a failure is shown with its reason.
// Returns the path written, nothing when the user cancelled or the file could not be written.
std::optional<QString> ExportRecord(const std::vector<Attempt>& attempts,
                                    document::IFileDialogs& dialogs, core::IPrompter& prompter,
                                    const QString& folder);

}  // namespace quillane::record
