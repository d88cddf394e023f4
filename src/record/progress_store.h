// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "record/attempt.h"

namespace quillane::record {

// What the progress store tells the program. Both calls arrive on the thread that created
// the store, from its event loop, never while a correction waits for them.
class IProgressPort {
public:
    virtual ~IProgressPort() = default;
    // A message for the student: the record was damaged and moved aside, or cannot be kept.
    virtual void ShowNotice(const QString& text) = 0;
    // An attempt has been written (its id filled in).
    virtual void AttemptStored(const Attempt& attempt) = 0;
};

// The version of the record's tables this program writes (PRAGMA user_version).
inline constexpr int kProgressSchemaVersion = 2;

// $XDG_DATA_HOME/Quillane/progress.sqlite (~/.local/share/Quillane/ without XDG_DATA_HOME).
QString DefaultProgressPath();

// The student's record of corrections in an SQLite file. A writer thread with its own
// connection opens the file (creating it, bringing an older layout up to date, or moving a
// damaged file aside and starting anew) and writes every attempt handed over; the thread
// that hands an attempt over only puts it in a queue. Reads open a connection of their own.
class ProgressStore : public QObject, public IAttemptSource {
    Q_OBJECT
public:
    ProgressStore(QString path, IProgressPort& port, QObject* parent = nullptr);
    // Writes what is still queued, then closes.
    ~ProgressStore() override;
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    const QString& Path() const { return m_path; }

    // Hands an attempt over to the writer; returns at once.
    void Record(Attempt attempt);
    // Waits until every attempt handed over so far has been written (or refused).
    void Flush();
    // False when the file could be neither opened nor started anew, or belongs to a newer
    // program: attempts are then dropped. Waits for the writer's opening.
    bool Usable() const;

    // Every recorded attempt, oldest first; empty when the record cannot be read.
    std::vector<Attempt> Attempts() const override;

private:
    struct Shared;
    void Run();
    void Post(std::function<void()> call);

    QString m_path;
    IProgressPort& m_port;
    std::shared_ptr<Shared> m_shared;
    std::thread m_writer;
};

}  // namespace quillane::record
