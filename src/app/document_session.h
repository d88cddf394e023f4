// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace quillane::app {

// What the owner of the open harmony file answers: opening a file, the error a deferred
// open left, the save question and the note being entered with the keyboard. The editor
// feature implements it.
class IDocumentOwner {
public:
    virtual ~IDocumentOwner() = default;
    // Opens a harmony file. Returns true when it left an error for the deferred report (only
    // while the report is armed).
    virtual bool LoadHarmonyFile(const QString& path) = 0;
    // Shows the error a deferred open left.
    virtual void ReportDeferredLoadError() = 0;
    // The save question before the score is discarded: true may discard, false keeps it.
    virtual bool SaveCheck() = 0;
    // Finishes a note being entered with the keyboard, as Enter does.
    virtual void FinishKeyboardNote() = 0;
};

// Offers the recovery copies that instances which ended without saving left behind.
class IRecoveryOffer {
public:
    virtual ~IRecoveryOffer() = default;
    // Returns true when a copy was restored as the score (no start exercise then).
    virtual bool OfferRecovery() = 0;
};

// The open document as the features see it. Whatever changes the score announces it here
// (Announce...), and every feature that must react connects to the signal; no feature calls
// another for it. The questions that need one answer go to the owner that implements them;
// without an owner the session answers as a program without that feature would (nothing
// opens, discarding is allowed, nothing is restored).
class DocumentSession : public QObject {
    Q_OBJECT
public:
    explicit DocumentSession(QObject* parent = nullptr);

    // The owners answering the session's questions; nullptr removes one. An owner removes
    // itself before it goes.
    void SetOwner(IDocumentOwner* owner) { m_owner = owner; }
    void SetRecoveryOffer(IRecoveryOffer* offer) { m_recovery = offer; }
    bool HasOwner() const { return m_owner != nullptr; }

    // --- questions ---
    bool LoadHarmonyFile(const QString& path);
    void ReportDeferredLoadError();
    bool SaveCheck();
    void FinishKeyboardNote();
    bool OfferRecovery();

    // --- announcements: each emits its signal ---
    void AnnounceScoreReplaced() { emit ScoreReplaced(); }
    void AnnounceScoreSaved() { emit ScoreSaved(); }
    void AnnounceScoreDiscarded() { emit ScoreDiscarded(); }
    void AnnounceScoreRestored() { emit ScoreRestored(); }
    void AnnounceExerciseChanged() { emit ExerciseChanged(); }
    void AnnounceClosing() { emit Closing(); }
    void AnnounceAutosaveIntervalChanged() { emit AutosaveIntervalChanged(); }
    // Entering the play mode happens in two steps, always in this order: first everything
    // the edit and input modes left on screen goes (the selection, the pointer, the side
    // panel), then the playback starts from the start position.
    void AnnouncePlayModeEntered() {
        emit PlayModeLeavingEdit();
        emit PlayModeEntered();
    }

signals:
    // A score was opened or built anew: the edit history starts again from it, and what was
    // worked out for the previous exercise is void.
    void ScoreReplaced();
    // The score was written to its file: it is the saved state now.
    void ScoreSaved();
    // The score's changes were given up at the save question.
    void ScoreDiscarded();
    // A recovery copy was opened as the score: it counts as changed until it is saved.
    void ScoreRestored();
    // The score was made into an exercise (Create Exercise).
    void ExerciseChanged();
    // The score window closes: unsaved work goes to the recovery copy, or the copy goes.
    void Closing();
    // The autosave interval was changed in the options.
    void AutosaveIntervalChanged();
    // The play mode begins: first step (see AnnouncePlayModeEntered).
    void PlayModeLeavingEdit();
    // The play mode begins: second step.
    void PlayModeEntered();

private:
    IDocumentOwner* m_owner = nullptr;
    IRecoveryOffer* m_recovery = nullptr;
};

}  // namespace quillane::app
