// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <utility>

namespace quillane::core {

// One piece of long work at a time (a whole-score export, a PDF drawn page by page) on a thread
// of its own, so that the window goes on while it runs. `done` receives the work's outcome on
// the thread that made the job, through that thread's event loop, and never after the job is
// gone. A second Start waits for the work in hand first.
template <class Outcome>
class BackgroundJob {
public:
    BackgroundJob() = default;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;
    // Waits for work still running.
    ~BackgroundJob() { Wait(); }

    // `work` runs on the job's thread and must not touch what the calling thread changes
    // meanwhile: give it copies.
    void Start(std::function<Outcome()> work, std::function<void(const Outcome&)> done) {
        Wait();
        QObject* context = &m_context;
        m_thread.reset(QThread::create([work = std::move(work), done = std::move(done), context] {
            const Outcome outcome = work();
            // Dropped when the job (its context object) is gone before the call is
            // delivered.
            QMetaObject::invokeMethod(
                context,
                [done, outcome] {
                    if (done) {
                        done(outcome);
                    }
                },
                Qt::QueuedConnection);
        }));
        m_thread->start();
    }

    bool Busy() const { return m_thread && m_thread->isRunning(); }

    // Waits until the work in hand is done (its outcome is still delivered through the event
    // loop).
    void Wait() {
        if (m_thread) {
            m_thread->wait();
        }
    }

private:
    QObject m_context;
    std::unique_ptr<QThread> m_thread;
};

}  // namespace quillane::core
