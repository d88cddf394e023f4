// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/undo_feature.h"

#include <QApplication>
#include <QKeyEvent>

namespace quillane::app::view {

namespace {

const QString kUndo = QStringLiteral("mnuEditUndo");
const QString kRedo = QStringLiteral("mnuEditRedo");
const QString kKeyMove = QStringLiteral("key-move");

// With base "Undo", action "note" gives "Undo: note", while an empty action leaves the base alone.
QString Caption(const QString& base, const QString& action) {
    return action.isEmpty() ? base : base + QStringLiteral(": ") + action;
}

}  // namespace

UndoFeature::UndoFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                         CommandDispatcher& dispatcher, editor::NoteEditor& editor,
                         std::function<void()> clearChordWindow)
    : m_state(state),
      m_window(window),
      m_prompter(prompter),
      m_editor(editor),
      m_clearChordWindow(std::move(clearChordWindow)),
      m_history(state.score, state.editor) {
    m_settleTimer.setSingleShot(true);
    connect(&m_settleTimer, &QTimer::timeout, this, [this] {
        // A modal dialog opened by the action is still running: the action is not over.
        if (QApplication::activeModalWidget() != nullptr) {
            m_settleTimer.start(50);
            return;
        }
        Settle();
    });
    // The filter is application-wide, so it sees the input events of every widget.
    QCoreApplication::instance()->installEventFilter(this);

    dispatcher.Register(kUndo, [this] {
        // A failed undo or redo beeps but still runs Restored, so the selection and command states
        // are refreshed either way.
        if (!m_history.Undo()) {
            m_prompter.Beep();
        }
        Restored();
    });
    dispatcher.Register(kRedo, [this] {
        if (!m_history.Redo()) {
            m_prompter.Beep();
        }
        Restored();
    });

    DocumentSession& session = state.session;
    // A replaced score starts a fresh history, and the two export commands are enabled only when
    // it has at least one measure.
    connect(&session, &DocumentSession::ScoreReplaced, this, [this] {
        m_history.Reset();
        UpdateStates();
        // A score to export exists from now on.
        for (const char* name : {"mnuFileExportMusicXml", "mnuFileExportMidi"}) {
            m_state.commands.SetEnabled(QString::fromLatin1(name),
                                        m_state.score.Exercise.MeasureCount > 0);
        }
    });
    connect(&session, &DocumentSession::ScoreSaved, this, [this] {
        m_history.SetClean();
        UpdateStates();
    });
    connect(&session, &DocumentSession::ScoreRestored, this, [this] {
        // A score restored from the recovery copy counts as unsaved.
        m_history.MarkUnsaved();
        UpdateStates();
    });
    UpdateStates();
}

UndoFeature::~UndoFeature() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
}

// Plain Up or Down counts as a key move, with Shift and keypad modifiers ignored. Any other key, a
// mouse release, a double click or a shortcut schedules an ordinary checkpoint. Every event goes
// on to its target.
bool UndoFeature::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods =
                key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
            Schedule((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
                     mods == Qt::NoModifier);
            break;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Shortcut:
            Schedule(false);
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void UndoFeature::Schedule(bool keyMove) {
    // Within one settle period the key-move flag stays true only while every event is a key move.
    // The first event sets it, and later ones can only clear it: Up followed by a mouse release
    // gives an ordinary checkpoint.
    m_pendingKeyMove = (m_settleTimer.isActive() ? m_pendingKeyMove : true) && keyMove;
    if (!m_settleTimer.isActive()) {
        // A running timer is not restarted. Interval 0 runs Settle once pending events have run,
        // so the events of one action share one checkpoint.
        m_settleTimer.start(0);
    }
}

void UndoFeature::Settle() {
    m_settleTimer.stop();
    // The name is "key-move" only for a run made entirely of key moves, otherwise empty. The flag
    // is then reset for the next period.
    m_history.Checkpoint(m_pendingKeyMove ? kKeyMove : QString());
    m_pendingKeyMove = true;
    UpdateStates();
}

void UndoFeature::UpdateStates() {
    core::CommandStateTable& c = m_state.commands;
    c.SetEnabled(kUndo, m_history.CanUndo());
    c.SetEnabled(kRedo, m_history.CanRedo());
    c.SetCaption(kUndo, Caption(QStringLiteral("元に戻す(&U)"), m_history.UndoName()));
    c.SetCaption(kRedo, Caption(QStringLiteral("やり直し(&R)"), m_history.RedoName()));
    // The document's dirty flag is derived from the history, so undoing back to the saved state
    // clears it.
    m_state.document.DirtyFlag = !m_history.IsClean();
}

void UndoFeature::Restored() {
    m_editor.ClearSelection(true);
    if (m_clearChordWindow) {
        // The chord window callback is optional and is skipped when empty.
        m_clearChordWindow();
    }
    // A restored score is a change like any edit: the views and the watchers of the notes see it.
    m_editor.NotifyChanged();
    UpdateStates();
}

}  // namespace quillane::app::view
