// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record_csv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "../scripted_dialogs.h"
#include "record_fixture.h"

namespace quillane::record {
namespace {

using testing::MakeAttempt;

// Reads CSV text as RFC 4180 describes it: fields separated by commas, records by CRLF, a
// quoted field may hold commas, CRLF and doubled quotes. Fails the test on a malformed
// quote or a bare line feed outside quotes.
std::vector<QStringList> ParseCsv(const QString& text) {
    // rows holds finished records, while row and field gather the record and field being read.
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // wasQuoted marks that the current field opened with a quote, so a second opening quote or
    // text after the closing quote is flagged; it is reset at each comma and each record end.
    bool wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one literal quote and i skips the second,
            // so "a""b" reads as a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                // A lone quote closes the quoted part, but wasQuoted stays set until the field
                // ends.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            // A quote may only open an empty field, so ab"c fails here.
            EXPECT_TRUE(field.isEmpty() && !wasQuoted) << "quote inside a field at " << i;
            quoted = wasQuoted = true;
        } else if (c == ',') {
            row << field;
            field.clear();
            wasQuoted = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row << field;
            rows.push_back(row);
            row.clear();
            field.clear();
            wasQuoted = false;
            ++i;
        } else {
            EXPECT_NE(c, QChar('\n')) << "bare line feed at " << i;
            EXPECT_FALSE(wasQuoted) << "text after a closing quote at " << i;
            field += c;
        }
    }
    EXPECT_FALSE(quoted) << "unterminated quote";
    // Every record, the last included, must end in CRLF, so nothing may be pending after the loop;
    // empty text gives zero rows.
    EXPECT_TRUE(row.isEmpty() && field.isEmpty()) << "last record without CRLF";
    return rows;
}

TEST(RecordCsv, EveryAttemptReadsBackFieldForField) {
    std::vector<Attempt> record = {
        MakeAttempt("L1-01", QDate(2026, 11, 2), 9, {"fifth", "hidden_octave"}),
        MakeAttempt("L1-01", QDate(2026, 11, 2), 10),
        MakeAttempt("L2-10", QDate(2026, 11, 3), 14, {"bass"}),
    };
    // Texts that need quoting: a comma, quotes and a line break in the headline, a comma in
    // the file name, Japanese everywhere.
    record[0].headlineText = QStringLiteral("連続５度があります、\"ソプラノ\"と\r\nアルト");
    // The comma in the file name forces quoting of the path field.
    record[0].file = QStringLiteral("/home/学生/課題,1.hm");
    // With its voices cleared, the fault is written as "bass 1:2" instead of the "/4-3" form the
    // fixture's voices 4 and 3 give.
    record[2].faults[0].voices.clear();
    // 3.25 checks the two-decimal format, beside the fixture's 12.5 written as "12.50".
    record[2].minutes = 3.25;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("記録.csv"));
    ASSERT_TRUE(WriteRecordCsv(path, record));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with these three bytes, which are stripped before decoding.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    // Decoding replaces invalid sequences, so re-encoding equals the bytes only if every byte
    // decoded cleanly.
    EXPECT_EQ(text.toUtf8(), bytes.mid(3));  // valid UTF-8 throughout

    const std::vector<QStringList> rows = ParseCsv(text);
    // One header row plus one row per attempt.
    ASSERT_EQ(rows.size(), record.size() + 1);
    EXPECT_EQ(rows[0], (QStringList{"日時", "課題番号", "課題ID", "ファイル", "結果", "見出し番号",
                                    "見出し", "所要時間（分）", "誤りの数", "誤り"}));
    const QStringList expected[] = {
        {"2026-11-02T09:00:00Z", "L1-01", "L1-01-id", "/home/学生/課題,1.hm", "不正解", "40",
         record[0].headlineText, "12.50", "2", "fifth 1:2/4-3; hidden_octave 2:2/4-3"},
        {"2026-11-02T10:00:00Z", "L1-01", "L1-01-id", "/home/student/L1-01.hm", "正解", "39",
         "正解です", "12.50", "0", ""},
        {"2026-11-03T14:00:00Z", "L2-10", "L2-10-id", "/home/student/L2-10.hm", "不正解", "40",
         "誤りがあります", "3.25", "1", "bass 1:2"},
    };
    for (size_t i = 0; i < record.size(); ++i) {
        SCOPED_TRACE(i);
        // SCOPED_TRACE labels any mismatch with the attempt index.
        EXPECT_EQ(rows[i + 1], expected[i]);
    }
}

TEST(RecordCsv, AnEmptyRecordIsTheHeaderAlone) {
    // Even with no attempts the output has its prefix and the header row.
    const QByteArray csv = RecordCsv({});
    EXPECT_EQ(ParseCsv(QString::fromUtf8(csv.mid(3))).size(), 1u);
}

TEST(RecordCsv, AFolderThatCannotBeWrittenIsReportedAndLeavesNoFile) {
    QTemporaryDir dir;
    // The subfolder is never created, so opening the file fails.
    const QString path = dir.filePath(QStringLiteral("missing/record.csv"));
    const auto written = WriteRecordCsv(path, {MakeAttempt("L1-01", QDate(2026, 11, 2), 9)});
    ASSERT_FALSE(written);
    // The error text must name the path it could not write.
    EXPECT_TRUE(written.error().contains(path));
    EXPECT_FALSE(QFile::exists(path));
}

// Remembers what the export shows.
class RecordingPrompter : public core::IPrompter {
public:
    // Records the text and icon, ignores the buttons and the last argument, and always answers Ok.
    Answer Show(const QString& text, Icon icon, Buttons, const QString&) override {
        shown.emplace_back(text, icon);
        return Answer::Ok;
    }
    void Beep() override {}
    std::vector<std::pair<QString, Icon>> shown;
};

TEST(ExportRecord, WritesWhereTheUserChoseAndReportsWhatCannotBeWritten) {
    const std::vector<Attempt> record = {MakeAttempt("L1-01", QDate(2026, 11, 2), 9, {"fifth"})};
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("term.csv"));
    const QString unwritable = dir.filePath(QStringLiteral("missing/term.csv"));
    // answer is what the scripted save dialog returns (nullopt means cancelled), written is the
    // path ExportRecord should return, warned says whether one warning is shown.
    const struct {
        const char* name;
        std::optional<QString> answer;
        std::optional<QString> written;
        bool warned;
    } cases[] = {
        {"saved", chosen, chosen, false},
        {"cancelled", std::nullopt, std::nullopt, false},
        {"unwritable", unwritable, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The saved case runs first, so without this removal the later cases would find its file.
        QFile::remove(chosen);
        testfakes::ScriptedDialogs dialogs;
        dialogs.answers.push_back(c.answer);
        RecordingPrompter prompter;
        EXPECT_EQ(ExportRecord(record, dialogs, prompter, dir.path()), c.written);
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].FileName, QStringLiteral("学習記録.csv"));
        EXPECT_EQ(dialogs.requests[0].Folder, dir.path());
        EXPECT_TRUE(dialogs.requests[0].OverwritePrompt);
        ASSERT_EQ(prompter.shown.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_TRUE(prompter.shown[0].first.contains(unwritable));
            EXPECT_EQ(prompter.shown[0].second, core::IPrompter::Icon::Warning);
        }
        QFile file(chosen);
        // In the unwritable case the chosen path stays absent because the answer pointed
        // elsewhere.
        ASSERT_EQ(file.exists(), c.written.has_value());
        if (c.written) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The exported bytes equal RecordCsv's output exactly.
            EXPECT_EQ(file.readAll(), RecordCsv(record));
        }
    }
}

}  // namespace
}  // namespace quillane::record
