// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/message_table.h"
#include "core/prompter.h"
#include "document/harmony_file.h"
#include "document/score.h"

class QLockFile;

namespace quillane::app {

// What is kept beside a recovery copy: the harmony file the score belongs to, the exercise's
// classification code and when the copy was written.
struct RecoveryInfo {
    QString FilePath;      // "" when the score had no file
    QString ExerciseCode;  // ClassificationCode of the exercise
    QDateTime SavedAt;     // UTC
};

// The folder of the recovery copies: $XDG_DATA_HOME/Quillane/recovery
// (~/.local/share/Quillane/recovery by default).
QString DefaultRecoveryFolder();

// Writes a recovery copy: the info file (JSON) and the harmony bytes, each through a
// temporary file in the same folder that is flushed to disk and renamed over the target, so
// a crash in the middle leaves the previous copy or the new one, never a partial file.
// Returns false with `error` set when either file cannot be written.
bool WriteRecoveryCopy(const QString& harmonyPath, const QByteArray& harmony,
                       const RecoveryInfo& info, QString* error);

// Reads the info file of a recovery copy; nullopt when it is missing or not ours.
std::optional<RecoveryInfo> ReadRecoveryInfo(const QString& infoPath);

// A recovery copy left by an instance that no longer runs.
struct RecoveryEntry {
    QString Id;
    QString HarmonyPath;  // <folder>/<id>.hm
    QString InfoPath;     // <folder>/<id>.json
    RecoveryInfo Info;    // from the info file; SavedAt falls back to the harmony file's time
};

// The recovery folder as one running instance sees it. Each instance writes its copy under a
// name of its own and holds a lock file (<id>.lock) beside it for as long as it runs, so a
// second instance never offers, moves or deletes the copy of a running one; the lock of an
// instance that was killed or crashed is stale (its process is gone) and can be taken over.
class RecoveryStore {
public:
    explicit RecoveryStore(QString folder);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    const QString& Folder() const { return m_folder; }
    // Creates the folder and takes this instance's own name under a held lock. Returns false
    // with `error` set when the folder cannot be made or the lock cannot be taken; the
    // instance then keeps no recovery copies.
    bool Claim(QString* error);
    bool Claimed() const { return !m_id.isEmpty(); }
    QString OwnHarmonyPath() const;
    QString OwnInfoPath() const;
    // Removes this instance's copy (both files); nothing when there is none.
    void RemoveOwn() const;

    // The copies that no running instance holds, newest first. Their locks are held by this
    // store from now until Release, Discard or MoveAside.
    std::vector<RecoveryEntry> Orphans();
    // Lets another instance see the copy again.
    void Release(const RecoveryEntry& entry);
    // Deletes the copy (both files) and its lock.
    void Discard(const RecoveryEntry& entry);
    // Renames the copy's files to <name>.bad so it is neither offered again nor lost. Returns
    // false with `error` set when a file cannot be renamed.
    bool MoveAside(const RecoveryEntry& entry, QString* error);

private:
    QString PathOf(const QString& id, const char* suffix) const;

    QString m_folder;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    std::map<QString, std::unique_ptr<QLockFile>> m_held;
};

// Writes recovery copies on a thread of its own, so encoding and writing a long score never
// stall the window. Only the newest request counts: a copy still waiting is replaced by a
// newer one, and a removal replaces a waiting copy (and is done after one being written).
class RecoveryWriter {
public:
    RecoveryWriter();
    ~RecoveryWriter();  // finishes the request in hand and ends the thread
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // Encodes `file` and writes it with its info to harmonyPath (and harmonyPath with ".hm"
    // replaced by ".json"). A copy equal to the last one written is not written again.
    void PostCopy(const QString& harmonyPath, document::HarmonyFile file, RecoveryInfo info);
    // The same for a copy of the live score: the file Save would write is made from it on
    // the writer's thread (rebuilding the element collection of a long score takes far longer
    // than copying it).
    void PostCopy(const QString& harmonyPath, document::Score score, RecoveryInfo info);
    // Removes the copy at harmonyPath and its info file.
    void PostRemove(const QString& harmonyPath);
    // Waits until every request posted so far is done.
    void Flush();
    // The error of the newest failed write since the last call, "" for none.
    QString TakeError();
    // Copies written so far (unchanged copies that were skipped do not count).
    int WrittenCount() const;

private:
    struct Request {
        bool remove = false;
        QString harmonyPath;
        std::optional<document::Score> score;  // the file is made from it when set
        document::HarmonyFile file;
        RecoveryInfo info;
    };
    void Post(Request request);
    void Run();
    void Handle(const Request& request);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<Request> m_pending;
    bool m_busy = false;
    bool m_stop = false;
    QString m_error;
    QByteArray m_lastWritten;  // writer thread only
    int m_written = 0;
    std::thread m_thread;
};

// The path of the info file beside a recovery copy.
QString RecoveryInfoPath(const QString& harmonyPath);

// The question asked for one recovery copy at start:
// "保存されていない解答が見つかりました（課題名、日時）。復元しますか？" with the exercise code (or
// the file's name when the code is empty) and the local time of the copy.
QString RecoveryQuestion(const RecoveryInfo& info);

// What the start-up offer asks of the program around it.
class IRecoveryHost {
public:
    virtual ~IRecoveryHost() = default;
    // Opens a recovery copy as the changed, unsaved score of originalPath. Returns false when
    // the copy was refused (the reason has been shown).
    virtual bool RestoreRecovery(const QString& harmonyPath, const QString& originalPath) = 0;
    // Writes this instance's own copy of the score at once and waits for it.
    virtual void WriteOwnCopyNow() = 0;
    // Whether the program is ending (a signal or a logout): a question dismissed for that
    // reason is no answer, and the copy waits for the next start.
    virtual bool SessionEnding() const { return false; }
};

// Offers the copies left by instances that no longer run, newest first, one question each
// (Yes / No), before the start exercise opens. Yes opens the copy (the program's own copy is
// written before the left one is deleted, so the work is never without a copy) and ends the
// offer: a single score is open at a time, and the remaining copies wait for the next start.
// No deletes the copy. A copy that cannot be read or is refused is moved aside (".bad") with a
// message, and the offer goes on. Returns true when a copy was restored.
bool OfferRecoveries(RecoveryStore& store, IRecoveryHost& host, core::IPrompter& prompter);

}  // namespace quillane::app
