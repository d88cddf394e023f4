// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/progress_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <unordered_map>
#include <utility>

namespace quillane::record {

namespace {

// The tables of the current layout. Times are UTC in ISO 8601 with milliseconds; a fault's
// voices are its voice numbers joined by commas, from the top.
const char* const kCreateTables[] = {
    "CREATE TABLE attempts("
    " id INTEGER PRIMARY KEY,"
    " time TEXT NOT NULL,"
    " code TEXT NOT NULL,"
    " exercise_id TEXT NOT NULL,"
    " file TEXT NOT NULL,"
    " headline INTEGER NOT NULL,"
    " headline_text TEXT NOT NULL,"
    " solved INTEGER NOT NULL,"
    " minutes REAL NOT NULL)",
    "CREATE INDEX attempts_by_code ON attempts(code)",
    "CREATE TABLE faults("
    " attempt INTEGER NOT NULL REFERENCES attempts(id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL,"
    " family TEXT NOT NULL,"
    " measure INTEGER NOT NULL,"
    " beat INTEGER NOT NULL,"
    " voices TEXT NOT NULL,"
    " PRIMARY KEY(attempt, position))",
};

// Ok lets recording proceed. Damaged makes Run move the file aside and start anew. Newer leaves
// the file untouched and stops all recording.
enum class Opened { Ok, Damaged, Newer };

// A default-constructed outcome is Ok with an empty detail, so `return {}` in OpenRecord means
// success.
struct OpenOutcome {
    Opened kind = Opened::Ok;
    QString detail;  // why the file is taken for damaged
};

// completeBaseName drops the folder and only the last extension: "contents/ex/q05.hm" gives "q05",
// and "a.b.hm" gives "a.b".
QString ExerciseIdOfFile(const QString& file) {
    return QFileInfo(file).completeBaseName();
}

// Voices {1, 3} become "1,3"; no voices give an empty text.
QString VoicesText(const std::vector<int>& voices) {
    QStringList parts;
    for (const int voice : voices) {
        parts << QString::number(voice);
    }
    return parts.join(QLatin1Char(','));
}

// The inverse of VoicesText. SkipEmptyParts turns "" into no voices, and a part that is not a
// number becomes 0 through toInt.
std::vector<int> VoicesOfText(const QString& text) {
    std::vector<int> voices;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        voices.push_back(part.toInt());
    }
    return voices;
}

// A text for a NOT NULL column: a null string is written as an empty one.
QString NotNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// Every time is converted to UTC in one fixed format with milliseconds, so text order matches time
// order; the ORDER BY time in Attempts relies on this.
QString TimeText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Runs each statement; false with the error in *error at the first that fails.
bool ExecAll(QSqlDatabase& db, std::initializer_list<const char*> statements, QString* error) {
    // Statements that already ran are not undone here; Migrate's transaction rolls them back when
    // a later one fails.
    for (const char* sql : statements) {
        QSqlQuery query(db);
        if (!query.exec(QString::fromUtf8(sql))) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

// attempts is created before faults because faults references it.
bool CreateTables(QSqlDatabase& db, QString* error) {
    for (const char* sql : kCreateTables) {
        QSqlQuery query(db);
        if (!query.exec(QString::fromUtf8(sql))) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

// From the first layout: times in whole seconds since 1970, no exercise ID, faults kept in
// the order of their rows without a position.
bool MigrateFrom1(QSqlDatabase& db, QString* error) {
    // The old tables are renamed and new ones created, then the rows are copied. Seconds become
    // ISO text through strftime, and NULL columns take the defaults the new NOT NULL columns need.
    // A fault's position is the count of earlier rows of the same attempt: rowids 10, 12 and 15 of
    // attempt 3 get 0, 1 and 2. Faults whose attempt no longer exists are dropped. exercise_id is
    // left '' and filled in below.
    if (!ExecAll(db,
                 {"ALTER TABLE attempts RENAME TO attempts_v1",
                  "ALTER TABLE faults RENAME TO faults_v1"},
                 error) ||
        !CreateTables(db, error) ||
        !ExecAll(db,
                 {"INSERT INTO attempts(id, time, code, exercise_id, file, headline, "
                  "headline_text, solved, minutes) "
                  "SELECT id, strftime('%Y-%m-%dT%H:%M:%fZ', time, 'unixepoch'), "
                  "ifnull(code, ''), '', ifnull(file, ''), ifnull(headline, 0), "
                  "ifnull(headline_text, ''), ifnull(solved, 0), ifnull(minutes, 0) "
                  "FROM attempts_v1",
                  "INSERT INTO faults(attempt, position, family, measure, beat, voices) "
                  "SELECT f.attempt, (SELECT count(*) FROM faults_v1 g WHERE g.attempt = "
                  "f.attempt AND g.rowid < f.rowid), ifnull(f.family, ''), "
                  "ifnull(f.measure, 0), ifnull(f.beat, 0), ifnull(f.voices, '') "
                  "FROM faults_v1 f WHERE f.attempt IN (SELECT id FROM attempts)"},
                 error)) {
        return false;
    }
    // The exercise ID is the harmony file's name without its folder and extension.
    std::vector<std::pair<qint64, QString>> ids;
    {
        QSqlQuery files(db);
        if (!files.exec(QStringLiteral("SELECT id, file FROM attempts"))) {
            *error = files.lastError().text();
            return false;
        }
        while (files.next()) {
            ids.emplace_back(files.value(0).toLongLong(),
                             ExerciseIdOfFile(files.value(1).toString()));
        }
    }
    QSqlQuery update(db);
    // One prepared statement is reused; each exec consumes the two values bound positionally for
    // it.
    update.prepare(QStringLiteral("UPDATE attempts SET exercise_id = ? WHERE id = ?"));
    for (const auto& [id, exerciseId] : ids) {
        update.addBindValue(exerciseId);
        update.addBindValue(id);
        if (!update.exec()) {
            *error = update.lastError().text();
            return false;
        }
    }
    // faults_v1 is dropped before attempts_v1, which it references.
    return ExecAll(db, {"DROP TABLE faults_v1", "DROP TABLE attempts_v1"}, error);
}

// Brings the tables from `version` to the current layout in one transaction.
bool Migrate(QSqlDatabase& db, int version, QString* error) {
    // The table changes and the new user_version commit together. On any failure the rollback
    // leaves the old tables and the old version in place, and OpenRecord then reports the file as
    // damaged.
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    bool ok = true;
    if (version == 0) {
        ok = CreateTables(db, error);
    } else if (version == 1) {
        ok = MigrateFrom1(db, error);
    }
    if (ok) {
        QSqlQuery query(db);
        // Stamping the version inside the same transaction means a file never claims the current
        // layout without having its tables.
        ok = query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kProgressSchemaVersion));
        if (!ok) {
            *error = query.lastError().text();
        }
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

// Each caller gets its own named connection, so the writer and every reader are separate. The busy
// timeout lets a locked database wait up to 5000 ms before a statement fails. An open failure is
// not reported here; callers check isOpen.
QSqlDatabase OpenConnection(const QString& name, const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    db.open();
    return db;
}

// The handle is scoped so that it is destroyed before removeDatabase, which expects no
// QSqlDatabase for that name to remain in use.
void CloseConnection(const QString& name) {
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Opens the record on the connection `name`: checks it, brings its tables up to date and
// turns on the write-ahead journal.
OpenOutcome OpenRecord(const QString& name, const QString& path) {
    // The checks run in order: a non-file path, opening, integrity, version, foreign tables,
    // migration, journal mode. A Newer file returns before anything is written to it.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        return {Opened::Damaged, QStringLiteral("not a file")};
    }
    // The result of mkpath is not checked; a folder that cannot be made surfaces as an open
    // failure just below.
    QDir().mkpath(info.absolutePath());
    QSqlDatabase db = OpenConnection(name, path);
    if (!db.isOpen()) {
        return {Opened::Damaged, db.lastError().text()};
    }
    // quick_check yields the single row "ok" on a sound file. Otherwise its first row describes
    // the problem and becomes the detail, unless the query itself failed.
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next() ||
        check.value(0).toString() != QStringLiteral("ok")) {
        return {Opened::Damaged,
                check.lastError().isValid() ? check.lastError().text() : check.value(0).toString()};
    }
    // finish releases each statement before the next steps, so none is still active when the
    // migration transaction and the journal change run.
    check.finish();
    QSqlQuery version(db);
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
        return {Opened::Damaged, version.lastError().text()};
    }
    const int from = version.value(0).toInt();
    version.finish();
    if (from > kProgressSchemaVersion) {
        return {Opened::Newer, {}};
    }
    if (from == 0) {
        // Version 0 is an empty file; tables of something else are no record of ours.
        QSqlQuery tables(db);
        // Any row in sqlite_master (a table or an index) means the file holds someone else's
        // schema.
        if (!tables.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !tables.next() ||
            tables.value(0).toInt() != 0) {
            return {Opened::Damaged, QStringLiteral("not a progress record")};
        }
        tables.finish();
    }
    QString error;
    // A file already at kProgressSchemaVersion skips migration.
    if (from < kProgressSchemaVersion && !Migrate(db, from, &error)) {
        return {Opened::Damaged, error};
    }
    QSqlQuery journal(db);
    if (!journal.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !journal.next() ||
        journal.value(0).toString() != QStringLiteral("wal")) {
        return {Opened::Damaged, journal.lastError().text()};
    }
    journal.finish();
    // SQLite enables foreign keys per connection, so ON DELETE CASCADE on faults acts only where
    // this is set. It comes after the migration, and the result of exec is not checked.
    QSqlQuery keys(db);
    keys.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    return {};
}

// Renames the record and its journal files to "<name>.damaged-<UTC time>"; returns the new
// path of the record, or "" when it could not be moved.
QString MoveAside(const QString& path) {
    // The stamp has whole seconds. A second move in the same second gets "-2", a third "-3", and
    // so on.
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        aside = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    }
    // If QFile::rename fails, QDir::rename is tried as well; a path that is a folder takes this
    // route, as in the "not a file" case.
    if (!QFile::rename(path, aside) && !QDir().rename(path, aside)) {
        return {};
    }
    // The journal files follow the record, so the new file started at path does not sit beside the
    // old file's -wal and -shm. Failures here are ignored.
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString journal = path + QString::fromLatin1(suffix);
        if (QFileInfo::exists(journal)) {
            QFile::rename(journal, aside + QString::fromLatin1(suffix));
        }
    }
    return aside;
}

// Writes the attempt row and all its faults in one transaction. A fault's position is its index,
// which keeps its order. The attempt's id is set only after a successful commit, and any failure
// rolls everything back.
bool WriteAttempt(QSqlDatabase& db, Attempt& attempt, QString* error) {
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO attempts(time, code, exercise_id, file, headline, headline_text, solved, "
        "minutes) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
    insert.addBindValue(TimeText(attempt.time));
    insert.addBindValue(NotNull(attempt.code));
    insert.addBindValue(NotNull(attempt.exerciseId));
    insert.addBindValue(NotNull(attempt.file));
    insert.addBindValue(attempt.headline);
    insert.addBindValue(NotNull(attempt.headlineText));
    insert.addBindValue(attempt.solved ? 1 : 0);
    insert.addBindValue(attempt.minutes);
    bool ok = insert.exec();
    if (!ok) {
        *error = insert.lastError().text();
    }
    // When the insert failed, ok is false and the fault loop below does not run, so this id is
    // never used.
    const qint64 id = insert.lastInsertId().toLongLong();
    QSqlQuery fault(db);
    fault.prepare(
        QStringLiteral("INSERT INTO faults(attempt, position, family, measure, beat, voices) "
                       "VALUES(?, ?, ?, ?, ?, ?)"));
    for (size_t i = 0; ok && i < attempt.faults.size(); ++i) {
        const RecordedFault& f = attempt.faults[i];
        fault.addBindValue(id);
        fault.addBindValue(static_cast<int>(i));
        fault.addBindValue(NotNull(f.family));
        fault.addBindValue(f.measure);
        fault.addBindValue(f.beat);
        fault.addBindValue(NotNull(VoicesText(f.voices)));
        ok = fault.exec();
        if (!ok) {
            *error = fault.lastError().text();
        }
    }
    // Earlier failures have already filled *error; only a failed commit still needs the database's
    // text.
    if (!ok || !db.commit()) {
        if (ok) {
            *error = db.lastError().text();
        }
        db.rollback();
        return false;
    }
    attempt.id = id;
    return true;
}

// Names only the aside file's name in the sentence and gives the full original path in
// parentheses.
QString DamagedNotice(const QString& path, const QString& aside) {
    return QStringLiteral(
               "学習記録のファイルが壊れていたため読み込めませんでした。"
               "壊れたファイルは「%1」として残し、新しい学習記録を始めました。\n"
               "（%2）")
        .arg(QFileInfo(aside).fileName(), path);
}

// Numbers connection names so they stay unique across stores and threads. It is atomic because the
// writer thread and reader callers draw from it concurrently; pre-increment makes the first number
// 1.
std::atomic<quint64> g_connectionCount{0};

QString NewConnectionName(const char* role) {
    return QStringLiteral("quillane-progress-%1-%2")
        .arg(QString::fromLatin1(role))
        .arg(++g_connectionCount);
}

}  // namespace

QString DefaultProgressPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillane/progress.sqlite");
}

// Every field is guarded by mutex and is read through m_shared by both the caller threads and the
// writer thread.
struct ProgressStore::Shared {
    std::mutex mutex;
    std::condition_variable wake;     // the writer: work or the end
    std::condition_variable settled;  // Flush and Usable: the queue ran dry, the file opened
    std::deque<Attempt> queue;
    // Flush needs this count: once an attempt is popped the queue may be empty while that attempt
    // is still being written.
    int writing = 0;  // attempts taken from the queue and not yet written
    // opened is set once, after the first try at opening whatever its outcome. usable can turn
    // false later, when a failed write leads to a reopen that fails.
    bool opened = false;
    bool usable = false;
    bool stopping = false;
};

// m_writer is declared last, so the thread starts only after m_path, m_port and m_shared, which
// Run uses, are initialised.
ProgressStore::ProgressStore(QString path, IProgressPort& port, QObject* parent)
    : QObject(parent),
      m_path(std::move(path)),
      m_port(port),
      m_shared(std::make_shared<Shared>()),
      m_writer([this] { Run(); }) {}

// The writer leaves its loop only when stopping is set and the queue is empty, so join returns
// after every queued attempt has been written or dropped.
ProgressStore::~ProgressStore() {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->wake.notify_all();
    m_writer.join();
}

// The notify happens after the lock is released, so the woken writer does not block at once on the
// mutex.
void ProgressStore::Record(Attempt attempt) {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->queue.push_back(std::move(attempt));
    }
    m_shared->wake.notify_one();
}

// Also waits for the first opening, so a Flush right after construction blocks until the file is
// opened. When the store is not usable, attempts are popped and dropped, so Flush still returns.
void ProgressStore::Flush() {
    std::unique_lock lock(m_shared->mutex);
    m_shared->settled.wait(lock, [this] {
        return m_shared->opened && m_shared->queue.empty() && m_shared->writing == 0;
    });
}

// Blocks until the writer's first opening is done. A later reopen after a failed write can change
// the answer.
bool ProgressStore::Usable() const {
    std::unique_lock lock(m_shared->mutex);
    m_shared->settled.wait(lock, [this] { return m_shared->opened; });
    return m_shared->usable;
}

// Queued to this object's thread, so the port is called from that thread's event loop and never
// from the writer.
void ProgressStore::Post(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

// Body of the writer thread: it opens the record once, publishes the outcome, then writes queued
// attempts until the store stops.
void ProgressStore::Run() {
    const QString name = NewConnectionName("writer");
    // Opens the file, moving a damaged one aside and starting anew; false when no record
    // can be kept.
    const auto open = [&]() -> bool {
        // A damaged file is closed, moved aside and then opened once more at the same path as a
        // new file. The notice about the move is posted before that second try, so its outcome is
        // judged by the checks below.
        OpenOutcome outcome = OpenRecord(name, m_path);
        if (outcome.kind == Opened::Damaged) {
            CloseConnection(name);
            const QString aside = MoveAside(m_path);
            if (aside.isEmpty()) {
                const QString text =
                    QStringLiteral(
                        "学習記録のファイル（%1）を読み込めず、別の名前に移すこともで"
                        "きませんでした。この間の添削は記録されません。")
                        .arg(m_path);
                Post([this, text] { m_port.ShowNotice(text); });
                return false;
            }
            const QString text = DamagedNotice(m_path, aside);
            Post([this, text] { m_port.ShowNotice(text); });
            outcome = OpenRecord(name, m_path);
        }
        if (outcome.kind == Opened::Newer) {
            const QString text =
                QStringLiteral(
                    "学習記録のファイル（%1）はこの版より新しいQuillaneで作られてい"
                    "ます。この間の添削は記録されません。")
                    .arg(m_path);
            Post([this, text] { m_port.ShowNotice(text); });
            return false;
        }
        if (outcome.kind == Opened::Damaged) {
            const QString text = QStringLiteral(
                                     "学習記録のファイル（%1）を作れませんでした（%2）。"
                                     "この間の添削は記録されません。")
                                     .arg(m_path, outcome.detail);
            Post([this, text] { m_port.ShowNotice(text); });
            return false;
        }
        return true;
    };

    // opened and usable are published under the lock, then settled wakes anyone waiting in Usable
    // or Flush.
    bool usable = open();
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->opened = true;
        m_shared->usable = usable;
    }
    m_shared->settled.notify_all();

    // Only the first failed write per thread run gets a notice, however many fail after it.
    bool told = false;  // a failed write is told once
    for (;;) {
        Attempt attempt;
        {
            std::unique_lock lock(m_shared->mutex);
            // Stopping with attempts still queued does not break; the loop keeps writing until the
            // queue is empty.
            m_shared->wake.wait(lock,
                                [this] { return m_shared->stopping || !m_shared->queue.empty(); });
            if (m_shared->queue.empty()) {
                break;
            }
            attempt = std::move(m_shared->queue.front());
            m_shared->queue.pop_front();
            // The count rises under the same lock as the pop, so Flush never sees an empty queue
            // and zero writing while an attempt is in hand.
            ++m_shared->writing;
        }
        bool written = false;
        // When the store is not usable, the attempt is dropped without a notice; open already
        // posted one.
        if (usable) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            QString error;
            written = WriteAttempt(db, attempt, &error);
            if (!written) {
                // The file may have been damaged since it was opened: check it again (moving
                // it aside if so) and write once more.
                db = QSqlDatabase();
                // The handle was released just above, so CloseConnection can remove the
                // connection.
                CloseConnection(name);
                usable = open();
                {
                    std::lock_guard lock(m_shared->mutex);
                    m_shared->usable = usable;
                }
                if (usable) {
                    db = QSqlDatabase::database(name, false);
                    written = WriteAttempt(db, attempt, &error);
                }
            }
            // When the reopen made the store unusable, open has already posted its own notice, so
            // none is added here.
            if (!written && !told && usable) {
                told = true;
                const QString text =
                    QStringLiteral(
                        "学習記録に書き込めませんでした（%1）。添削はこのまま続けら"
                        "れます。")
                        .arg(error);
                Post([this, text] { m_port.ShowNotice(text); });
            }
        }
        if (written) {
            // The lambda holds its own copy of the attempt, with the id that WriteAttempt filled
            // in.
            Post([this, attempt] { m_port.AttemptStored(attempt); });
        }
        {
            std::lock_guard lock(m_shared->mutex);
            // The count falls and settled is notified whether the attempt was written or dropped,
            // so Flush can return either way.
            --m_shared->writing;
        }
        m_shared->settled.notify_all();
    }
    CloseConnection(name);
}

// Calling Usable waits for the writer's opening and any migration before reading. The read uses a
// separate connection on the caller's thread, next to the writer's WAL connection.
std::vector<Attempt> ProgressStore::Attempts() const {
    std::vector<Attempt> attempts;
    if (!Usable()) {
        return attempts;
    }
    const QString name = NewConnectionName("reader");
    {
        QSqlDatabase db = OpenConnection(name, m_path);
        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        if (db.isOpen() &&
            rows.exec(QStringLiteral(
                "SELECT id, time, code, exercise_id, file, headline, headline_text, solved, "
                "minutes FROM attempts ORDER BY time, id"))) {
            while (rows.next()) {
                Attempt a;
                a.id = rows.value(0).toLongLong();
                // A text that does not parse gives an invalid QDateTime, and FaultsPerWeek leaves
                // such an attempt out.
                a.time = QDateTime::fromString(rows.value(1).toString(), Qt::ISODateWithMs);
                a.code = rows.value(2).toString();
                a.exerciseId = rows.value(3).toString();
                a.file = rows.value(4).toString();
                a.headline = rows.value(5).toInt();
                a.headlineText = rows.value(6).toString();
                a.solved = rows.value(7).toInt() != 0;
                a.minutes = rows.value(8).toDouble();
                attempts.push_back(std::move(a));
            }
            QSqlQuery faults(db);
            faults.setForwardOnly(true);
            // Faults come in attempt and position order, so each attempt's list is rebuilt in its
            // stored order. If this query fails, the attempts are returned without faults.
            if (faults.exec(QStringLiteral("SELECT attempt, family, measure, beat, voices FROM "
                                           "faults ORDER BY attempt, position"))) {
                // The pointers stay valid because attempts is not resized after this map is built.
                std::unordered_map<qint64, Attempt*> byId;
                for (Attempt& a : attempts) {
                    byId.emplace(a.id, &a);
                }
                while (faults.next()) {
                    const auto it = byId.find(faults.value(0).toLongLong());
                    // A fault whose attempt id was not read is skipped.
                    if (it == byId.end()) {
                        continue;
                    }
                    it->second->faults.push_back({faults.value(1).toString(),
                                                  faults.value(2).toInt(), faults.value(3).toInt(),
                                                  VoicesOfText(faults.value(4).toString())});
                }
            }
        }
    }
    // Runs after the scope has destroyed db and the queries, so the connection can be removed.
    CloseConnection(name);
    return attempts;
}

}  // namespace quillane::record
