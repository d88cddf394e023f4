// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/recovery_feature.h"

#include <QGuiApplication>
#include <QSessionManager>

#include "document/document_state.h"

namespace quillane::app::view {

// Opening a recovery copy and writing the program's own copy at once.
class RecoveryFeature::Host : public IRecoveryHost {
public:
    explicit Host(RecoveryFeature& feature) : m_feature(feature) {}
    bool RestoreRecovery(const QString& harmonyPath, const QString& originalPath) override {
        if (!m_feature.m_files.RestoreRecovered(harmonyPath, originalPath)) {
            return false;
        }
        m_feature.m_state.session.AnnounceScoreRestored();
        return true;
    }
    void WriteOwnCopyNow() override { m_feature.m_autosave->WriteNow(); }
    bool SessionEnding() const override {
        return m_feature.m_sessionEnding && m_feature.m_sessionEnding();
    }

private:
    RecoveryFeature& m_feature;
};

RecoveryFeature::RecoveryFeature(State state, core::IPrompter& prompter,
                                 editor::FileCommands& files, std::function<void()> endSession,
                                 QString folder)
    : m_state(state),
      m_prompter(prompter),
      m_files(files),
      m_endSession(std::move(endSession)),
      m_store(std::move(folder)) {
    QString error;
    if (!m_store.Claim(&error)) {
        // Without a folder of its own the program runs as before, without copies.
        qWarning("Quillane: no recovery copies: %s", qUtf8Printable(error));
    }
    Autosave::Sources sources;
    sources.HasUnsavedWork = [this] {
        const document::ExerciseRecord& x = m_state.score.Exercise;
        // A start exercise is never kept (the save question never asks about one either).
        return m_state.document.DirtyFlag && x.MeasureCount > 0 &&
               !document::IsStartExercise(x.ClassificationCode);
    };
    sources.Snapshot = [this] { return m_state.score; };
    sources.Info = [this] {
        RecoveryInfo info;
        info.FilePath = m_state.document.CurrentFilePath;
        info.ExerciseCode = m_state.score.Exercise.ClassificationCode;
        info.SavedAt = QDateTime::currentDateTimeUtc();
        return info;
    };
    sources.SaveCheck = [this] { return m_state.session.SaveCheck(); };
    m_autosave = std::make_unique<Autosave>(m_store, m_writer, std::move(sources));
    m_host = std::make_unique<Host>(*this);

    // A saved or discarded score leaves nothing to recover.
    DocumentSession& session = m_state.session;
    connect(&session, &DocumentSession::ScoreSaved, this, [this] { m_autosave->ScoreSettled(); });
    connect(&session, &DocumentSession::ScoreDiscarded, this,
            [this] { m_autosave->ScoreSettled(); });
    connect(&session, &DocumentSession::Closing, this, [this] {
        m_timer.stop();
        m_autosave->Finish();
    });
    connect(&session, &DocumentSession::AutosaveIntervalChanged, this,
            &RecoveryFeature::ApplyInterval);
    session.SetRecoveryOffer(this);

    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_autosave->Tick();
        ReportWriteError();
    });
    ApplyInterval();

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &RecoveryFeature::CommitData,
                Qt::DirectConnection);
    }
}

RecoveryFeature::~RecoveryFeature() {
    m_state.session.SetRecoveryOffer(nullptr);
    m_writer.Flush();
}

bool RecoveryFeature::OfferRecovery() {
    return OfferRecoveries(m_store, *m_host, m_prompter);
}

void RecoveryFeature::ApplyInterval() {
    const int seconds = AutosaveIntervalSeconds();
    if (seconds <= 0) {
        m_timer.stop();
        return;
    }
    m_timer.start(seconds * 1000);
}

void RecoveryFeature::CommitData(QSessionManager& manager) {
    // Asked only when the session lets the program talk to the user; otherwise the work goes
    // to the recovery copy and the session goes on ending.
    const bool interactive = manager.allowsInteraction();
    const bool proceed = m_autosave->CommitSession(interactive);
    if (interactive) {
        if (!proceed) {
            manager.cancel();
        }
        manager.release();
    }
}

void RecoveryFeature::ReportWriteError() {
    const QString error = m_writer.TakeError();
    if (error.isEmpty() || m_errorShown) {
        return;
    }
    // Once per run: a full disk would otherwise bring a box every interval.
    m_errorShown = true;
    m_prompter.Show(QStringLiteral("回復用の自動保存ファイルを書き込めませんでした。\n") + error,
                    core::IPrompter::Icon::Warning);
}

}  // namespace quillane::app::view
