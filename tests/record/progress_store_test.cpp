// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/progress_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

#include "record/catalogue_marks.h"

namespace quillane::record {
namespace {

// One QCoreApplication serves all tests; it is built on the first call and never deleted. argc and
// argv are static because Qt keeps referring to them while the application lives. Each store test
// calls this first so that Deliver has an application whose events it can process.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "record_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// Collects what the store reports, notices and stored attempts, for the checks made after Deliver.
class FakePort : public IProgressPort {
public:
    void ShowNotice(const QString& text) override { notices << text; }
    void AttemptStored(const Attempt& attempt) override { stored.push_back(attempt); }
    QStringList notices;
    std::vector<Attempt> stored;
};

// Runs a query on a connection of the test's own, outside the store.
class Direct {
public:
    // Each instance gets its own connection name from the counter, since Qt keys connections by
    // name and adding a second one under the same name replaces the first.
    explicit Direct(const QString& path) : m_name(QStringLiteral("test-%1").arg(++s_count)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
    }
    // The handle from database() is a temporary, so no QSqlDatabase object for this name is alive
    // when removeDatabase runs, as Qt expects when a connection is dropped.
    ~Direct() {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    void Exec(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(m_name));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    }
    // Returns the first column of the first row; a query with no row fails the check and returns
    // an invalid QVariant.
    QVariant Value(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(m_name));
        EXPECT_TRUE(query.exec(sql) && query.next()) << sql.toStdString();
        return query.value(0);
    }
    // Collects the first column of every row, in the order the query yields them.
    QStringList Column(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(m_name));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        QStringList values;
        while (query.next()) {
            values << query.value(0).toString();
        }
        return values;
    }

private:
    // Inline static, so the counter is defined here and shared by every Direct across tests.
    static inline int s_count = 0;
    QString m_name;
};

QDateTime Utc(const char* text) {
    // ISODateWithMs with a trailing Z yields a UTC time, which the read-back test compares
    // together with its time spec.
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

// An attempt with three faults, each given as family, measure, beat and voice list, the last list
// empty. The non-ASCII path and text and the fractional minutes check that every field survives
// the round trip.
Attempt Faulty() {
    Attempt a;
    a.time = Utc("2026-12-01T10:15:30.250Z");
    a.code = "L1-05";
    a.exerciseId = "q05";
    a.file = "/home/student/課題/q05.hm";
    a.headline = 21;
    a.headlineText = "連続５度があります。";
    a.minutes = 12.75;
    a.faults = {{"fifth", 3, 2, {4, 1}}, {"octave", 4, 1, {3, 1}}, {"progression", 5, 1, {}}};
    return a;
}

// A later success on the same exercise, with no faults, at 10:20, after Faulty's 10:15:30.250.
Attempt Solved() {
    Attempt a;
    a.time = Utc("2026-12-01T10:20:00.000Z");
    a.code = "L1-05";
    a.exerciseId = "q05";
    a.file = "/home/student/課題/q05.hm";
    a.headline = 39;
    a.headlineText = "よくできました。";
    a.solved = true;
    a.minutes = 17.5;
    return a;
}

// Pumps the event loop until the store's reports have arrived.
void Deliver() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    // A path that cannot be opened, such as a folder, gives an empty array rather than failing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProgressStore, NewRecordHasTheCurrentTablesAndTheWriteAheadJournal) {
    App();
    QTemporaryDir dir;
    // The path lies in folders that do not exist yet, so the store must create them.
    const QString path = dir.filePath("sub/Quillane/progress.sqlite");
    FakePort port;
    {
        // The store lives in its own block, so it is closed before the direct connection inspects
        // the file.
        ProgressStore store(path, port);
        EXPECT_TRUE(store.Usable());
        EXPECT_TRUE(store.Attempts().empty());
    }
    Direct db(path);
    EXPECT_EQ(db.Value("PRAGMA user_version").toInt(), kProgressSchemaVersion);
    // SQLite reports write-ahead journaling as "wal" in lower case.
    EXPECT_EQ(db.Value("PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(db.Column("SELECT name FROM pragma_table_info('attempts') ORDER BY cid"),
              QStringList({"id", "time", "code", "exercise_id", "file", "headline", "headline_text",
                           "solved", "minutes"}));
    EXPECT_EQ(db.Column("SELECT name FROM pragma_table_info('faults') ORDER BY cid"),
              QStringList({"attempt", "position", "family", "measure", "beat", "voices"}));
    Deliver();
    EXPECT_TRUE(port.notices.isEmpty()) << port.notices.join('\n').toStdString();
}

TEST(ProgressStore, AttemptsAreReadBackFieldByFieldOldestFirstAfterReopening) {
    App();
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    FakePort port;
    std::vector<Attempt> expected = {Faulty(), Solved()};
    {
        ProgressStore store(path, port);
        // Handed over newest first: the record still reads oldest first.
        store.Record(expected[1]);
        store.Record(expected[0]);
        // Flush writes the queue; Deliver then lets the AttemptStored reports arrive, each
        // carrying its new id.
        store.Flush();
        Deliver();
        ASSERT_EQ(port.stored.size(), 2u);
        // The first report is for the first attempt handed over, the Solved one with headline 39,
        // so reports follow the order of the Record calls.
        EXPECT_GT(port.stored[0].id, 0);
        EXPECT_EQ(port.stored[0].headline, 39);
    }
    // A new store on the same path shows that the values come from the file.
    ProgressStore reopened(path, port);
    const std::vector<Attempt> read = reopened.Attempts();
    ASSERT_EQ(read.size(), 2u);
    // Ids follow the order of writing, Solved first with id 1, yet the record reads oldest first,
    // so Faulty comes first with id 2.
    expected[0].id = 2;
    expected[1].id = 1;
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].time, expected[i].time);
        EXPECT_EQ(read[i].time.timeSpec(), Qt::UTC);
        EXPECT_EQ(read[i].code, expected[i].code);
        EXPECT_EQ(read[i].exerciseId, expected[i].exerciseId);
        EXPECT_EQ(read[i].file, expected[i].file);
        EXPECT_EQ(read[i].headline, expected[i].headline);
        EXPECT_EQ(read[i].headlineText, expected[i].headlineText);
        EXPECT_EQ(read[i].solved, expected[i].solved);
        EXPECT_DOUBLE_EQ(read[i].minutes, expected[i].minutes);
        EXPECT_EQ(read[i].faults, expected[i].faults);
        EXPECT_EQ(read[i], expected[i]);
    }
    Deliver();
    EXPECT_TRUE(port.notices.isEmpty());
}

// The first layout, written as that program wrote it.
void WriteFirstLayout(const QString& path) {
    // Built through a direct connection. This layout has no exercise_id column and no fault
    // position, and it stores time as whole seconds.
    Direct db(path);
    db.Exec(
        "CREATE TABLE attempts(id INTEGER PRIMARY KEY, time INTEGER NOT NULL, code TEXT, "
        "file TEXT, headline INTEGER, headline_text TEXT, solved INTEGER, minutes REAL)");
    db.Exec(
        "CREATE TABLE faults(attempt INTEGER, family TEXT, measure INTEGER, beat INTEGER, "
        "voices TEXT)");
    // 2026-11-30T09:00:00Z and 2026-11-30T09:30:00Z.
    db.Exec(
        "INSERT INTO attempts VALUES(1, 1796029200, 'L2-10', '/ex/q10.hm', 27, "
        "'第３音が重複しています。', 0, 4.5)");
    db.Exec(
        "INSERT INTO attempts VALUES(2, 1796031000, 'L2-10', '/ex/q10.hm', 39, "
        "'よくできました。', 1, 30)");
    // A free score with no code, stored as NULL.
    db.Exec(
        "INSERT INTO attempts VALUES(3, 1796031060, NULL, '/tmp/free score.hm', 39, "
        "'よくできました。', 1, 0.25)");
    // The faults of attempt 1 stand apart in the table: their order is the order of rows.
    db.Exec("INSERT INTO faults VALUES(1, 'members', 2, 1, '3')");
    // Attempt 3's fault comes between attempt 1's rows, so the upgrade must keep each attempt's
    // faults in row order without mixing attempts.
    db.Exec("INSERT INTO faults VALUES(3, 'range', 1, 1, '4,3')");
    db.Exec("INSERT INTO faults VALUES(1, 'fifth', 3, 3, '4,2')");
    db.Exec("INSERT INTO faults VALUES(1, 'bass', 1, 1, '')");
    // Version 1 marks this file as the first layout, for the store to upgrade.
    db.Exec("PRAGMA user_version = 1");
}

TEST(ProgressStore, FirstLayoutIsBroughtUpToDateWithItsAttemptsKept) {
    App();
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    WriteFirstLayout(path);
    FakePort port;
    ProgressStore store(path, port);
    // The upgrade happens on opening, and all three old attempts must read back.
    const std::vector<Attempt> read = store.Attempts();
    ASSERT_EQ(read.size(), 3u);

    EXPECT_EQ(read[0].id, 1);
    EXPECT_EQ(read[0].time, Utc("2026-11-30T09:00:00.000Z"));
    EXPECT_EQ(read[0].code, "L2-10");
    // The old layout stored no exercise_id, and the expected values show it taken from the file's
    // base name: /ex/q10.hm gives q10, and /tmp/free score.hm gives free score.
    EXPECT_EQ(read[0].exerciseId, "q10");
    EXPECT_EQ(read[0].file, "/ex/q10.hm");
    EXPECT_EQ(read[0].headline, 27);
    EXPECT_EQ(read[0].headlineText, "第３音が重複しています。");
    EXPECT_FALSE(read[0].solved);
    EXPECT_DOUBLE_EQ(read[0].minutes, 4.5);
    // Voices text '3' becomes {3}, '4,2' becomes {4, 2}, and an empty text becomes an empty list.
    EXPECT_EQ(read[0].faults,
              (std::vector<RecordedFault>{
                  {"members", 2, 1, {3}}, {"fifth", 3, 3, {4, 2}}, {"bass", 1, 1, {}}}));
    EXPECT_EQ(read[1].time, Utc("2026-11-30T09:30:00.000Z"));
    EXPECT_TRUE(read[1].solved);
    EXPECT_TRUE(read[1].faults.empty());
    // A NULL code reads as an empty string.
    EXPECT_EQ(read[2].code, "");
    EXPECT_EQ(read[2].exerciseId, "free score");
    EXPECT_EQ(read[2].faults, (std::vector<RecordedFault>{{"range", 1, 1, {4, 3}}}));

    // New attempts go beside the old ones.
    store.Record(Solved());
    // Flush comes before counting, so the new attempt is in the file.
    store.Flush();
    EXPECT_EQ(store.Attempts().size(), 4u);
    Direct db(path);
    EXPECT_EQ(db.Value("PRAGMA user_version").toInt(), kProgressSchemaVersion);
    // In LIKE, _ matches any one character, so the count is of leftover objects whose names end in
    // v1 after at least one character, such as attempts_v1; none may remain.
    EXPECT_EQ(db.Value("SELECT count(*) FROM sqlite_master WHERE name LIKE '%_v1'").toInt(), 0);
    Deliver();
    EXPECT_TRUE(port.notices.isEmpty()) << port.notices.join('\n').toStdString();
}

// Damaged or unreadable things at the record's path; each leaves the original aside.
struct Damage {
    const char* name;
    std::function<void(const QString& path)> make;
};

// Four things the store cannot use at the record's path: a plain text file, a SQLite file with a
// page overwritten, a valid database without the store's tables, and a folder.
const Damage kDamages[] = {
    {"text",
     [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("これはデータベースではありません。\n");
     }},
    {"pages overwritten",
     [](const QString& path) {
         {
             Direct db(path);
             // Rollback journal mode keeps all data in the main file, so overwriting its bytes is
             // enough to damage it.
             db.Exec("PRAGMA journal_mode = DELETE");
             db.Exec("CREATE TABLE attempts(id INTEGER PRIMARY KEY, time TEXT)");
             // 200 rows of 100 hex characters each make the file larger than two 4096-byte pages,
             // which the size check confirms before a page is overwritten.
             db.Exec(
                 "INSERT INTO attempts(time) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                 "SELECT i + 1 FROM n WHERE i < 200) SELECT hex(randomblob(50)) FROM n");
             db.Exec("PRAGMA user_version = 2");
         }
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         ASSERT_GT(file.size(), 8192);
         file.seek(4096);
         // Bytes 4096 to 8191 are replaced with one repeated byte, which covers the whole second
         // page if the page size is 4096.
         file.write(QByteArray(4096, '\x5a'));
     }},
    {"someone else's database",
     [](const QString& path) {
         Direct db(path);
         db.Exec("CREATE TABLE notes(text TEXT)");
     }},
    {"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path + "/inside")); }},
};

TEST(ProgressStore, DamagedRecordIsMovedAsideWithAMessageAndANewOneStarted) {
    App();
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("progress.sqlite");
        damage.make(path);
        // Noted before the store runs, because a moved folder is checked by its contents and a
        // moved file by its bytes.
        const bool folder = QFileInfo(path).isDir();
        // For a folder Bytes returns an empty array; it is only compared in the file branch.
        const QByteArray before = Bytes(path);

        FakePort port;
        ProgressStore store(path, port);
        EXPECT_TRUE(store.Usable());
        // The record started in place of the damaged one must accept and keep a new attempt.
        store.Record(Faulty());
        store.Flush();
        Deliver();

        const QStringList aside =
            QDir(dir.path()).entryList({"progress.sqlite.damaged-*"}, QDir::AllEntries);
        ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
        EXPECT_TRUE(QRegularExpression("^progress\\.sqlite\\.damaged-\\d{8}-\\d{6}$")
                        .match(aside[0])
                        .hasMatch())
            << aside[0].toStdString();
        if (folder) {
            EXPECT_TRUE(QFileInfo(dir.filePath(aside[0] + "/inside")).isDir());
        } else {
            // The file moved aside must be byte for byte what was there before the store opened.
            EXPECT_EQ(Bytes(dir.filePath(aside[0])), before);
        }
        ASSERT_EQ(port.notices.size(), 1) << port.notices.join('\n').toStdString();
        // The one notice must name the entry moved aside and say that a new record was started.
        EXPECT_TRUE(port.notices[0].startsWith("学習記録のファイルが壊れていたため"));
        EXPECT_TRUE(port.notices[0].contains(aside[0])) << port.notices[0].toStdString();
        EXPECT_TRUE(port.notices[0].contains("新しい学習記録を始めました"));

        const std::vector<Attempt> read = store.Attempts();
        ASSERT_EQ(read.size(), 1u);
        Attempt expected = Faulty();
        // The store assigns the id, so it is copied before the whole attempt is compared.
        expected.id = read[0].id;
        EXPECT_EQ(read[0], expected);
        Direct db(path);
        EXPECT_EQ(db.Value("PRAGMA user_version").toInt(), kProgressSchemaVersion);
    }
}

TEST(ProgressStore, RecordOfANewerProgramIsLeftAloneAndNothingIsWritten) {
    // A record with user_version 3, which the store treats as the work of a newer program, is not
    // damaged: it must stay untouched and not be moved aside, and the store refuses it with one
    // notice.
    App();
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    {
        Direct db(path);
        db.Exec("CREATE TABLE attempts(id INTEGER PRIMARY KEY, later TEXT)");
        db.Exec("PRAGMA user_version = 3");
    }
    const QByteArray before = Bytes(path);
    FakePort port;
    {
        ProgressStore store(path, port);
        EXPECT_FALSE(store.Usable());
        // Record and Flush on an unusable store must write nothing and report nothing as stored.
        store.Record(Faulty());
        store.Flush();
        EXPECT_TRUE(store.Attempts().empty());
        Deliver();
    }
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList({"*.damaged-*"}, QDir::AllEntries).size(), 0);
    ASSERT_EQ(port.notices.size(), 1);
    EXPECT_TRUE(port.notices[0].contains("新しいQuillane")) << port.notices[0].toStdString();
    EXPECT_TRUE(port.stored.empty());
}

TEST(ProgressStore, AttemptsStillQueuedAreWrittenBeforeTheStoreCloses) {
    App();
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    FakePort port;
    {
        // Twenty attempts are queued without Flush. Leaving the block destroys the store, which
        // must still write all of them.
        ProgressStore store(path, port);
        for (int i = 0; i < 20; ++i) {
            store.Record(Faulty());
        }
    }
    Direct db(path);
    EXPECT_EQ(db.Value("SELECT count(*) FROM attempts").toInt(), 20);
    // Each Faulty attempt has three faults, so 20 attempts give 60 fault rows.
    EXPECT_EQ(db.Value("SELECT count(*) FROM faults").toInt(), 60);
}

TEST(CatalogueMarks, ProgressCountsAttemptsPerCodeAndRemembersASolution) {
    const auto attempt = [](const char* code, bool solved) {
        Attempt a;
        a.code = QString::fromUtf8(code);
        a.solved = solved;
        return a;
    };
    const std::vector<Attempt> attempts = {
        attempt("L2-10", false),  attempt("L1-05", false), attempt("L1-05", true),
        attempt("L1-05", false),  attempt("", true),       attempt("L2-10", false),
        attempt(" L1-01 ", true),
    };
    // Results are sorted by code with blanks trimmed, and the attempt with an empty code is left
    // out. L1-05 counts 3 attempts and stays solved though its last attempt failed, so one success
    // is remembered.
    EXPECT_EQ(ProgressByExercise(attempts),
              (std::vector<ExerciseProgress>{
                  {"L1-01", 1, true}, {"L1-05", 3, true}, {"L2-10", 2, false}}));
    // An exercise never tried gets an empty mark, and one tried but not solved shows the
    // in-progress mark.
    const struct {
        ExerciseProgress progress;
        const char* mark;
    } marks[] = {
        {{"L1-01", 1, true}, "正解済 ✓"},
        {{"L1-05", 3, false}, "挑戦中"},
        {{"L1-06", 0, false}, ""},
    };
    for (const auto& m : marks) {
        EXPECT_EQ(MarkText(m.progress), QString::fromUtf8(m.mark)) << m.progress.code.toStdString();
    }
}

}  // namespace
}  // namespace quillane::record
