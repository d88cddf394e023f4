// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/session_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace quillane::app::view {

namespace {

constexpr int kSessionSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's two ends; -1 until the first instance makes them.
int g_pipe[2] = {-1, -1};

extern "C" void OnSessionSignal(int number) {
    // Async-signal-safe: one byte into a non-blocking pipe, errno kept for the thread that
    // was interrupted. A full pipe already holds a wake-up, so a lost byte does no harm.
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

SessionSignals::SessionSignals(QObject* parent) : QObject(parent) {}

SessionSignals::~SessionSignals() {
    if (m_notifier == nullptr) {
        return;
    }
    m_guard.stop();
    // Back to the default disposition before the pipe goes, so a late signal still ends the
    // program instead of writing to a closed descriptor.
    for (const int number : kSessionSignals) {
        std::signal(number, SIG_DFL);
    }
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

bool SessionSignals::Install() {
    if (m_notifier == nullptr) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
            return false;
        }
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SessionSignals::ReadPipe);
        connect(&m_guard, &QTimer::timeout, this, &SessionSignals::Reassert);
        m_guard.start(250);
    }
    struct sigaction action = {};
    action.sa_handler = OnSessionSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t unblock;
    sigemptyset(&unblock);
    for (const int number : kSessionSignals) {
        ::sigaction(number, &action, nullptr);
        sigaddset(&unblock, number);
    }
    // Threads inherit the mask of the thread that starts them; the window's thread must take
    // the signals whatever the web engine left in its mask.
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    return true;
}

void SessionSignals::Reassert() {
    for (const int number : kSessionSignals) {
        struct sigaction current = {};
        if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler != OnSessionSignal) {
            Install();
            return;
        }
    }
}

void SessionSignals::ReadPipe() {
    char bytes[16];
    ssize_t count = 0;
    int last = 0;
    while ((count = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        last = bytes[count - 1];
    }
    if (last != 0) {
        emit Received(last);
    }
}

}  // namespace quillane::app::view
