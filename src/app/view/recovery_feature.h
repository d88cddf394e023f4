// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/autosave.h"
#include "app/program_state.h"
#include "app/recovery.h"
#include "editor/file_commands.h"

class QSessionManager;

namespace quillane::app::view {

// Nothing lost at the end of a session, a kill or a crash: the recovery copy written every
// interval while the score has unsaved changes (on a thread of its own), the offer of the
// copies of ended instances at start, the end of a desktop session, and SIGTERM, SIGINT and
// SIGHUP, which end the program through its normal close path with the work in the copy.
class RecoveryFeature : public QObject, public IRecoveryOffer {
    Q_OBJECT
public:
    // The parts of the program state the feature works on.
    struct State {
        const document::Score& score;
        const document::DocumentState& document;
        DocumentSession& session;
    };

    // endSession closes the program without the save question (the close path still runs).
    RecoveryFeature(State state, core::IPrompter& prompter, editor::FileCommands& files,
                    std::function<void()> endSession, QString folder = DefaultRecoveryFolder());
    ~RecoveryFeature() override;

    // IRecoveryOffer
    bool OfferRecovery() override;

    // Installs the handling of the session-ending signals; call after the web engine started.
    // Tells whether the program is ending: a recovery question dismissed for that reason
    // keeps its copy for the next start.
    void SetSessionEnding(std::function<bool()> ending) { m_sessionEnding = std::move(ending); }

    Autosave& Saver() { return *m_autosave; }
    RecoveryWriter& Writer() { return m_writer; }
    RecoveryStore& Store() { return m_store; }

private:
    class Host;
    void ApplyInterval();
    void CommitData(QSessionManager& manager);
    void ReportWriteError();

    State m_state;
    core::IPrompter& m_prompter;
    editor::FileCommands& m_files;
    std::function<void()> m_endSession;
    RecoveryStore m_store;
    RecoveryWriter m_writer;
    std::unique_ptr<Autosave> m_autosave;
    std::unique_ptr<Host> m_host;
    QTimer m_timer;
    std::function<bool()> m_sessionEnding;
    bool m_errorShown = false;
};

}  // namespace quillane::app::view
