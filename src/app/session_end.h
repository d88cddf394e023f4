// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace quillane::app {

// What the end of a session asks of the windows.
class ISessionEndView {
public:
    virtual ~ISessionEndView() = default;
    // Dismisses the open modal box or dialog (rejects it); false when none is open.
    virtual bool DismissModal() = 0;
    // Runs step at the next turn of the event loop, once the current one has returned.
    virtual void Later(std::function<void()> step) = 0;
    // While start-up runs, its boxes are dismissed as they come (every 50 ms) or no longer.
    virtual void DismissStartupBoxes(bool on) = 0;
    // Closes the frame through its normal close path without the save question (the unsaved
    // work goes to the recovery copy) and ends the program with status 0.
    virtual void CloseForSessionEnd() = 0;
};

// The end of a desktop session or a SIGTERM, SIGINT or SIGHUP: the program ends through its
// normal close path whatever box is open. A box runs an event loop of its own, so it is
// dismissed first and the end goes on once that loop has returned; a dismissed box can lead
// to another (a declined question to a notice), so this repeats a bounded number of times.
// A signal during start-up dismisses start-up's boxes and ends the program once start-up has
// returned.
class SessionEnd {
public:
    static constexpr int kMaxDismissals = 20;

    explicit SessionEnd(ISessionEndView& view) : m_view(view) {}

    // A session signal arrived.
    void SignalReceived();
    // Start-up has returned (the program's loop runs from now on).
    void StartupOver();
    // Ends the program now (the session ends, or a signal's end comes due).
    void End();

    // An end was asked for: a recovery question dismissed for it keeps its copy.
    bool Requested() const { return m_requested; }
    bool StartupIsOver() const { return m_startupOver; }

private:
    ISessionEndView& m_view;
    bool m_requested = false;
    bool m_startupOver = false;
    int m_dismissals = 0;
};

}  // namespace quillane::app
