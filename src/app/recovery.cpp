// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>

#include "editor/file_commands.h"

namespace quillane::app {

namespace {

// A recovery info file is a few hundred bytes; anything much larger is not ours.
constexpr qint64 kMaxInfoBytes = 64 * 1024;

bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error) {
    // QSaveFile writes a temporary file beside the target, flushes it to disk on commit and
    // renames it over the target.
    QSaveFile file(path);
    // A short write counts as a failure too, and in every failure case the target is left as it
    // was, because commit never ran.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) {
            *error = path + QStringLiteral(": ") + file.errorString();
        }
        return false;
    }
    return true;
}

// A lock that only the death of its holder makes stale: a running instance keeps its copy
// however long it runs.
std::unique_ptr<QLockFile> MakeLock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    // A stale lock time of zero means age never makes the lock stale; only a dead holder process
    // does.
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

QString DefaultRecoveryFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillane/recovery");
}

QString RecoveryInfoPath(const QString& harmonyPath) {
    QString path = harmonyPath;
    // Only a trailing ".hm" is replaced. For example, "x/a.hm" gives "x/a.json" and "x/a.txt"
    // gives "x/a.txt.json".
    if (path.endsWith(QStringLiteral(".hm"))) {
        path.chop(3);
    }
    return path + QStringLiteral(".json");
}

bool WriteRecoveryCopy(const QString& harmonyPath, const QByteArray& harmony,
                       const RecoveryInfo& info, QString* error) {
    QJsonObject object;
    object.insert(QStringLiteral("file"), info.FilePath);
    object.insert(QStringLiteral("exercise"), info.ExerciseCode);
    // The time is stored in UTC with milliseconds, which is the same format ReadRecoveryInfo
    // parses.
    object.insert(QStringLiteral("time"), info.SavedAt.toUTC().toString(Qt::ISODateWithMs));
    // The info first: a copy is found by its harmony file, which must never stand beside the
    // info of an older copy of another score.
    return WriteWhole(RecoveryInfoPath(harmonyPath), QJsonDocument(object).toJson(), error) &&
           WriteWhole(harmonyPath, harmony, error);
}

std::optional<RecoveryInfo> ReadRecoveryInfo(const QString& infoPath) {
    QFile file(infoPath);
    // The size is checked before the file is read, so an oversized file is never loaded into
    // memory.
    if (!QFileInfo(infoPath).isFile() || file.size() > kMaxInfoBytes ||
        !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Unparsable JSON, or JSON whose top level is not an object, yields nullopt.
    if (!document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    RecoveryInfo info;
    // Missing keys give empty strings, and a missing or malformed time gives an invalid QDateTime,
    // which Orphans replaces with the file's modification time.
    info.FilePath = object.value(QStringLiteral("file")).toString();
    info.ExerciseCode = object.value(QStringLiteral("exercise")).toString();
    info.SavedAt =
        QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    return info;
}

// --- the store ------------------------------------------------------------------------------

RecoveryStore::RecoveryStore(QString folder) : m_folder(std::move(folder)) {}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::PathOf(const QString& id, const char* suffix) const {
    return m_folder + QLatin1Char('/') + id + QLatin1String(suffix);
}

bool RecoveryStore::Claim(QString* error) {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_folder)) {
        if (error) {
            *error = m_folder + QStringLiteral(": フォルダを作成できません。");
        }
        return false;
    }
    // A fresh UUID for each claim gives each instance its own name, so no two instances write the
    // same copy.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto lock = MakeLock(PathOf(id, ".lock"));
    // tryLock(0) fails at once instead of waiting.
    if (!lock->tryLock(0)) {
        if (error) {
            *error = PathOf(id, ".lock") + QStringLiteral(": ロックできません。");
        }
        return false;
    }
    // The id is set only after the lock is held, so Claimed() being true means the lock is held
    // too.
    m_id = id;
    m_lock = std::move(lock);
    return true;
}

QString RecoveryStore::OwnHarmonyPath() const {
    return m_id.isEmpty() ? QString() : PathOf(m_id, ".hm");
}

QString RecoveryStore::OwnInfoPath() const {
    return m_id.isEmpty() ? QString() : PathOf(m_id, ".json");
}

void RecoveryStore::RemoveOwn() const {
    // An unclaimed store has no copy, so nothing is removed.
    if (!m_id.isEmpty()) {
        QFile::remove(OwnHarmonyPath());
        QFile::remove(OwnInfoPath());
    }
}

std::vector<RecoveryEntry> RecoveryStore::Orphans() {
    // The lock of an instance that was killed before it wrote any copy is taken and let go,
    // which removes it, so such locks do not gather in the folder.
    for (const QFileInfo& lockFile :
         QDir(m_folder).entryInfoList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden)) {
        const QString id = lockFile.completeBaseName();
        // Only locks of other instances that hold no copy are touched. This instance's own lock
        // and locks already held by this store are skipped.
        if (id != m_id && m_held.count(id) == 0 && !QFileInfo::exists(PathOf(id, ".hm"))) {
            // tryLock succeeds only on a stale lock, and the temporary QLockFile is destroyed at
            // once, which unlocks it and deletes the file. A live holder's lock is left as it is.
            MakeLock(lockFile.absoluteFilePath())->tryLock(0);
        }
    }
    std::vector<RecoveryEntry> entries;
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QStringLiteral("*.hm")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
        const QString id = file.completeBaseName();
        // This instance's own copy, and copies already held from an earlier call, are never
        // offered again.
        if (id == m_id || m_held.count(id) != 0) {
            continue;
        }
        // When a copy has no lock file at all, tryLock creates one, so such a copy is treated as
        // left behind.
        auto lock = MakeLock(PathOf(id, ".lock"));
        // Held by a running instance: its copy is none of our business.
        if (!lock->tryLock(0)) {
            continue;
        }
        RecoveryEntry entry;
        entry.Id = id;
        entry.HarmonyPath = file.absoluteFilePath();
        entry.InfoPath = PathOf(id, ".json");
        if (const std::optional<RecoveryInfo> info = ReadRecoveryInfo(entry.InfoPath)) {
            entry.Info = *info;
        }
        // When the info file is missing or its time is invalid, the harmony file's modification
        // time is used instead.
        if (!entry.Info.SavedAt.isValid()) {
            entry.Info.SavedAt = file.lastModified().toUTC();
        }
        // The lock moves into m_held and stays held until Release, Discard or MoveAside erases it.
        m_held.emplace(id, std::move(lock));
        entries.push_back(std::move(entry));
    }
    // The stable sort puts the newest copies first; copies with equal times keep their directory
    // order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RecoveryEntry& a, const RecoveryEntry& b) {
                         return a.Info.SavedAt > b.Info.SavedAt;
                     });
    return entries;
}

void RecoveryStore::Release(const RecoveryEntry& entry) {
    // Erasing the entry destroys its QLockFile, which unlocks it and removes the lock file.
    m_held.erase(entry.Id);
}

void RecoveryStore::Discard(const RecoveryEntry& entry) {
    QFile::remove(entry.HarmonyPath);
    QFile::remove(entry.InfoPath);
    m_held.erase(entry.Id);
}

bool RecoveryStore::MoveAside(const RecoveryEntry& entry, QString* error) {
    bool ok = true;
    for (const QString& path : {entry.HarmonyPath, entry.InfoPath}) {
        if (!QFileInfo::exists(path)) {
            continue;
        }
        const QString aside = path + QStringLiteral(".bad");
        // QFile::rename does not overwrite an existing file, so an older ".bad" is removed first.
        QFile::remove(aside);
        if (!QFile::rename(path, aside)) {
            // After a failed rename the loop moves on to the next file; `error` holds the most
            // recent failure.
            ok = false;
            if (error) {
                *error = path + QStringLiteral(" → ") + aside;
            }
        }
    }
    // The lock is released whether or not the renames succeeded.
    m_held.erase(entry.Id);
    return ok;
}

// --- the writer -----------------------------------------------------------------------------

RecoveryWriter::RecoveryWriter() : m_thread([this] { Run(); }) {}

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_stop is set under the mutex so Run cannot miss it between testing its wait predicate
        // and going to sleep.
        m_stop = true;
    }
    m_wake.notify_all();
    // Run handles any request still pending before it sees m_stop, so join also waits for that
    // request to finish.
    m_thread.join();
}

void RecoveryWriter::PostCopy(const QString& harmonyPath, document::HarmonyFile file,
                              RecoveryInfo info) {
    Request request;
    request.harmonyPath = harmonyPath;
    request.file = std::move(file);
    request.info = std::move(info);
    Post(std::move(request));
}

void RecoveryWriter::PostCopy(const QString& harmonyPath, document::Score score,
                              RecoveryInfo info) {
    Request request;
    request.harmonyPath = harmonyPath;
    // Only the score is copied here; SavedImage runs later on the writer thread, inside Handle.
    request.score = std::move(score);
    request.info = std::move(info);
    Post(std::move(request));
}

void RecoveryWriter::PostRemove(const QString& harmonyPath) {
    Request request;
    request.remove = true;
    request.harmonyPath = harmonyPath;
    Post(std::move(request));
}

void RecoveryWriter::Post(Request request) {
    // A newer request replaces one the thread has not taken yet: only the latest state of
    // the work matters.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Any request not yet taken by the thread is overwritten. For example, two copies posted
        // during one write leave only the second to be done.
        m_pending = std::move(request);
    }
    m_wake.notify_all();
}

void RecoveryWriter::Flush() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The wait ends only when no request is queued and none is being handled, which is the state
    // Run signals through m_idle.
    m_idle.wait(lock, [this] { return !m_pending && !m_busy; });
}

QString RecoveryWriter::TakeError() {
    std::lock_guard<std::mutex> lock(m_mutex);
    QString error;
    // Swapping with an empty string hands the error to the caller and clears it, so each error is
    // reported once.
    std::swap(error, m_error);
    return error;
}

int RecoveryWriter::WrittenCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
}

void RecoveryWriter::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_pending.has_value(); });
        if (!m_pending) {
            return;  // stopping with nothing left to do
        }
        // The request is moved out and m_pending is cleared while the mutex is held, so a Post
        // made during Handle queues a new request.
        const Request request = std::move(*m_pending);
        m_pending.reset();
        m_busy = true;
        // The mutex is released during the slow encode and write, so Post, TakeError and
        // WrittenCount never block on disk work.
        lock.unlock();
        Handle(request);
        lock.lock();
        m_busy = false;
        // Idle is signalled only when nothing new was posted during the write; otherwise the loop
        // takes the next request first.
        if (!m_pending) {
            m_idle.notify_all();
        }
    }
}

void RecoveryWriter::Handle(const Request& request) {
    if (request.remove) {
        QFile::remove(request.harmonyPath);
        QFile::remove(RecoveryInfoPath(request.harmonyPath));
        // Forgetting the last bytes written makes the next copy be written even when it matches
        // the removed one.
        m_lastWritten.clear();
        return;
    }
    const auto encoded = document::EncodeHarmonyFile(
        request.score ? editor::SavedImage(*request.score) : request.file);
    const QByteArray bytes = encoded.value_or(QByteArray());
    QString error;
    if (!encoded) {
        error = encoded.error().text;
    } else if (bytes == m_lastWritten && QFileInfo::exists(request.harmonyPath)) {
        return;  // the score has not changed since the last copy
    } else if (WriteRecoveryCopy(request.harmonyPath, bytes, request.info, &error)) {
        // m_lastWritten changes only after a successful write, so a failed write is retried the
        // next time, even with the same bytes.
        m_lastWritten = bytes;
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_written;
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // A newer failure overwrites an earlier one that has not been taken yet.
    m_error = error;
}

// --- the offer at start ----------------------------------------------------------------------

QString RecoveryQuestion(const RecoveryInfo& info) {
    QString name = info.ExerciseCode;
    // The name falls back from the exercise code to the original file's name, then to fixed text
    // when both are empty.
    if (name.isEmpty()) {
        name = QFileInfo(info.FilePath).fileName();
    }
    if (name.isEmpty()) {
        name = QStringLiteral("課題名不明");
    }
    const QString time = info.SavedAt.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    return QStringLiteral("保存されていない解答が見つかりました（") + name + QStringLiteral("、") +
           time + QStringLiteral("）。復元しますか？");
}

bool OfferRecoveries(RecoveryStore& store, IRecoveryHost& host, core::IPrompter& prompter) {
    // Orphans leaves every returned copy locked by this store, so each entry must end with
    // Release, Discard or MoveAside.
    std::vector<RecoveryEntry> entries = store.Orphans();
    bool restored = false;
    for (const RecoveryEntry& entry : entries) {
        if (restored) {
            // Once a copy has been restored, the remaining copies are only unlocked, so they are
            // neither deleted nor lost.
            store.Release(entry);  // asked about at the next start
            continue;
        }
        const core::IPrompter::Answer answer =
            prompter.Show(RecoveryQuestion(entry.Info), core::IPrompter::Icon::Question,
                          core::IPrompter::Buttons::YesNo);
        // Any answer other than Yes, including a dismissed dialog, counts as No.
        if (answer != core::IPrompter::Answer::Yes) {
            // When the session is ending, a dismissed question is no answer, so the copy is kept
            // for the next start.
            if (host.SessionEnding()) {
                store.Release(entry);
            } else {
                store.Discard(entry);
            }
            continue;
        }
        if (host.RestoreRecovery(entry.HarmonyPath, entry.Info.FilePath)) {
            // This instance's own copy is written, and the write waited for, before the left copy
            // is deleted, so the work always has a copy on disk.
            host.WriteOwnCopyNow();
            store.Discard(entry);
            restored = true;
            continue;
        }
        QString error;
        // A copy that was refused is moved aside, and a message is shown whether or not the move
        // succeeded.
        const bool moved = store.MoveAside(entry, &error);
        prompter.Show(QStringLiteral("保存されていない解答を復元できませんでした。") +
                          (moved ? entry.HarmonyPath + QStringLiteral(" を ") + entry.HarmonyPath +
                                       QStringLiteral(".bad に移しました。")
                                 : QStringLiteral("ファイルを移せませんでした: ") + error),
                      core::IPrompter::Icon::Warning);
    }
    return restored;
}

}  // namespace quillane::app
