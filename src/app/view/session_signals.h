// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace quillane::app::view {

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the window's thread. The handler only
// writes the signal's number to a pipe; a socket notifier on the pipe's other end emits
// Received, so the program can end through its normal close path. One instance per process.
class SessionSignals : public QObject {
    Q_OBJECT
public:
    explicit SessionSignals(QObject* parent = nullptr);
    ~SessionSignals() override;

    // Installs the handlers (again) and unblocks the three signals on this thread. The web
    // engine puts its own dispositions in place when it starts, possibly after this call:
    // every quarter of a second (also inside a modal box's loop) the handlers are put back
    // where something else replaced them. Returns false when the pipe could not be made.
    bool Install();

signals:
    void Received(int signalNumber);

private:
    void ReadPipe();

    void Reassert();

    QSocketNotifier* m_notifier = nullptr;
    QTimer m_guard;
};

}  // namespace quillane::app::view
