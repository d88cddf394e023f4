// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/chord_feature.h"

#include <QEvent>
#include <exception>

#include "app/shell.h"
#include "editor/exercise_properties.h"
#include "editor/new_score.h"
#include "editor/view/chord_dialog.h"
#include "editor/view/exercise_dialog.h"
#include "editor/view/login_dialog.h"
#include "editor/view/new_score_dialog.h"
#include "solver/author_feedback.h"

namespace quillane::app::view {

using editor::view::CanvasMouse;
using editor::view::ElementKind;

namespace {
// Width in pixels of the plain hint panel, which PlaceHintPanel pins to the right edge of the
// score view at the view's full height.
constexpr int kHintPanelWidth = 240;
}

// What the new-score command asks of the windows, answered here and by the shell.
class ChordFeature::NewScoreHost : public editor::INewScoreHost {
public:
    // A host is made on the stack in NewScore, so it lasts only for one run of the new-score
    // command.
    explicit NewScoreHost(ChordFeature& f) : m_f(f) {}

    bool SaveCheck() override { return m_f.m_files.SaveCheck(); }
    bool EnsureAuthorLogin() override { return m_f.EnsureAuthorLogin(); }
    // The exercise takes the form's values only when the dialog is accepted, while DialogAccepted
    // records the outcome either way for whoever reads the document state.
    bool ShowNewScoreDialog(document::ExerciseRecord& exercise) override {
        editor::view::NewScoreDialog dialog(exercise, m_f.m_state.chords.Count(), m_f.m_prompter,
                                            m_f.m_links.dialogParent);
        const bool ok = dialog.exec() == QDialog::Accepted;
        if (ok) {
            editor::ApplyNewScoreForm(dialog.Form(), exercise);
        }
        m_f.m_state.document.DialogAccepted = ok;
        return ok;
    }
    bool DrawStaves() override { return m_f.m_window.ScorePanel()->DrawStaves(); }
    // Without a caption link the caption is dropped.
    void SetFrameCaption(const QString& caption) override {
        if (m_f.m_links.setFrameCaption) {
            m_f.m_links.setFrameCaption(caption);
        }
    }
    void BarAction(const QString& key) override {
        // The shell is fetched through the link on each call; with no link or no shell the bar
        // action is dropped.
        if (Shell* shell = m_f.m_links.shell ? m_f.m_links.shell() : nullptr) {
            shell->BarAction(key);
        }
    }
    void EnterInputMode() override {
        if (Shell* shell = m_f.m_links.shell ? m_f.m_links.shell() : nullptr) {
            shell->EnterMode(editor::EditMode::Input);
        }
    }
    // Both calls go straight to the boxes and controls, which the feature builds in its
    // constructor before any new-score command can run.
    void ClearChordNames() override { m_f.m_boxes->ClearChordNames(); }
    void CloseChordMemberWindow() override { m_f.m_controls->CloseNow(); }
    void FocusMainCanvas() override {
        if (m_f.m_links.focusMainCanvas) {
            m_f.m_links.focusMainCanvas();
        }
    }
    void SetStatusPanel(const QString& panel, const QString& text) override {
        m_f.m_window.StatusBar()->SetPanel(panel, text);
    }

private:
    ChordFeature& m_f;
};

// The order matters: the hint panel is chosen first, the m_host callbacks are set before
// ChordBoxes receives m_host, and the boxes exist before the controls that are built on them.
ChordFeature::ChordFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                           CommandDispatcher& dispatcher, editor::NoteEditor& noteEditor,
                           editor::Accidentals& accidentals, editor::FileCommands& files,
                           Links links)
    : m_state(state),
      m_window(window),
      m_prompter(prompter),
      m_noteEditor(noteEditor),
      m_files(files),
      m_links(std::move(links)),
      m_host(noteEditor, accidentals) {
    editor::view::ScoreView* view = window.ScorePanel();
    // With no side hint panel linked, a plain panel lies over the score window, and the event
    // filter keeps it placed when the window resizes.
    if (!m_links.hintPanel) {
        m_hintPanel = new editor::view::SimpleHintPanel(&window);
        // Ticking the box on closing stores 1 in the settings, and HintSwitchedOff below reads it
        // back to keep further hints off.
        m_hintPanel->ChordHintClosed = [this](bool ticked) {
            m_state.settings.ChordHintSuppressed = ticked ? 1 : 0;
        };
        window.installEventFilter(this);
        PlaceHintPanel();
    }
    // The chosen panel goes both to the boxes and to ShowFileDetails, so hints and file details
    // appear in the same place.
    editor::IHintPanel* hintPanel =
        m_links.hintPanel ? m_links.hintPanel : static_cast<editor::IHintPanel*>(m_hintPanel);
    m_shownHintPanel = hintPanel;

    m_host.FocusMainCanvasFn = [this] {
        if (m_links.focusMainCanvas) {
            m_links.focusMainCanvas();
        }
    };
    // The link is read each time the callback runs; only when no closing link is given does the
    // chosen hint panel close itself.
    m_host.CloseSidePanelFn = [this, hintPanel] {
        // Whatever side panel is open (hint or correction) gives way to the dialog.
        if (m_links.closeSidePanel) {
            m_links.closeSidePanel();
        } else {
            hintPanel->Close();
        }
    };
    // The dialog is built from the current exercise's valid chord count and key mode, and its
    // Result is returned however it was closed.
    m_host.RunChordDialogFn = [this](const QString& digit) {
        const document::ExerciseRecord& e = m_state.score.Exercise;
        editor::view::ChordDialog dialog(e.ValidChordCount, e.IsMinor(), m_prompter, digit,
                                         m_links.dialogParent);
        dialog.exec();
        return dialog.Result();
    };

    m_boxes = std::make_unique<editor::ChordBoxes>(state.score, state.chords, state.commands,
                                                   prompter, m_host, hintPanel);
    // Any change to the boxes repaints the whole score view.
    m_boxes->Changed = [view] { view->Refresh(); };
    m_boxes->HintSwitchedOff = [this] { return m_state.settings.ChordHintSuppressed != 0; };
    // A single-shot one-second timer: the boxes start or stop it through HintTimer, and each start
    // that runs its course gives one HintTimerFired.
    m_hintTimer.setSingleShot(true);
    m_hintTimer.setInterval(1000);
    connect(&m_hintTimer, &QTimer::timeout, this, [this] { m_boxes->HintTimerFired(); });
    m_boxes->HintTimer = [this](bool run) {
        if (run) {
            m_hintTimer.start();
        } else {
            m_hintTimer.stop();
        }
    };

    // The controls sit on the view's canvas 2.
    m_controls =
        std::make_unique<editor::view::ChordMemberControls>(*m_boxes, view->Canvas(2), view);
    m_controls->SetViewportLeft = [view](int left) { view->SetViewportLeft(left); };
    m_controls->WindowSlid = [view](bool open) { view->SetChordMemberWindowOpen(open); };
    // After each drawing of the staves, the open link's visibility follows the layout just
    // computed.
    connect(view, &editor::view::ScoreView::stavesDrawn, this,
            [this, view] { m_controls->SetLinkVisible(view->Layout().chordOpenLinkVisible); });
    // The controls stand on the chord-member canvas and the panel at the panel's zoom.
    m_controls->SetZoom(view->ZoomPercent());
    // Only the new zoom percentage is used; the old one is ignored.
    connect(view, &editor::view::ScoreView::zoomChanged, this,
            [this](int, int to) { m_controls->SetZoom(to); });

    // The note editor forwards box selection here; the destructor clears this so the editor never
    // calls into a destroyed feature.
    noteEditor.SelectChordBox = [this](int box) { m_boxes->SelectChordBox(box); };

    // Only left-button presses on chord boxes of canvas 0 reach the boxes; other canvases, buttons
    // and elements are ignored here.
    connect(view, &editor::view::ScoreView::mousePressed, this, [this](const CanvasMouse& e) {
        if (e.canvas == 0 && e.hit.kind == ElementKind::ChordBox && e.button == Qt::LeftButton) {
            m_boxes->ClickChordBox(e.hit.index);
        }
    });
    connect(view, &editor::view::ScoreView::mouseDoubleClicked, this, [this](const CanvasMouse& e) {
        if (e.canvas == 0 && e.hit.kind == ElementKind::ChordBox && e.button == Qt::LeftButton) {
            m_boxes->DoubleClickChordBox(e.hit.index);
        }
    });
    // Any key press on the view cancels a pending hint, whatever the key.
    connect(view, &editor::view::ScoreView::keyPressed, this,
            [this](int, Qt::KeyboardModifiers, const QString&) { m_boxes->CancelHint(); });

    // The menu names tie these commands to the dispatcher; the new-score, exercise and details
    // commands are private to this feature.
    dispatcher.Register(QStringLiteral("mnuViewChordSelect"),
                        [this] { m_boxes->ChordSelectCommand(); });
    dispatcher.Register(QStringLiteral("mnuFileNew"), [this] { NewScore(); });
    dispatcher.Register(QStringLiteral("mnuFileExercises"), [this] { CreateExercise(); });
    dispatcher.Register(QStringLiteral("mnuFileModify"), [this] { ModifyExercise(); });
    dispatcher.Register(QStringLiteral("mnuFileDetails"), [this] { ShowFileDetails(); });
}

ChordFeature::~ChordFeature() {
    m_noteEditor.SelectChordBox = nullptr;
}

// Only resizes of the score window are acted on, and only while the plain panel exists. The event
// is always passed on, so the window still handles its own resize.
bool ChordFeature::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Resize && m_hintPanel) {
        PlaceHintPanel();
    }
    return QObject::eventFilter(watched, event);
}

// For example, a view at (0,40) sized 800×500 has right() 799, which gives the panel x 559, y 40
// and size 240×500.
void ChordFeature::PlaceHintPanel() {
    editor::view::ScoreView* view = m_window.ScorePanel();
    const QRect area = view->geometry();
    m_hintPanel->setGeometry(area.right() - kHintPanelWidth, area.top(), kHintPanelWidth,
                             area.height());
}

// Once the password has been accepted, the login is skipped for the rest of the run. A refused or
// cancelled login leaves the flag false, so the next new score asks again. The password store is
// made on first need and kept.
bool ChordFeature::EnsureAuthorLogin() {
    if (m_authorLoggedIn) {
        return true;
    }
    if (!m_passwords) {
        m_passwords = std::make_unique<editor::AuthorPasswordStore>();
    }
    editor::view::LoginDialog dialog(*m_passwords, m_state.messages, m_prompter,
                                     m_links.dialogParent);
    m_authorLoggedIn = dialog.exec() == QDialog::Accepted;
    return m_authorLoggedIn;
}

void ChordFeature::NewScore() {
    NewScoreHost host(*this);
    // Only a completed command announces the new score, but NotifyChanged below runs even when the
    // command was cancelled.
    if (editor::RunNewScoreCommand(m_state.score, m_state.editor, m_state.commands, host,
                                   m_prompter)) {
        m_state.session.AnnounceScoreReplaced();
    }
    // Views repaint, and whoever watches the notes sees the previous score's go.
    m_noteEditor.NotifyChanged();
}

// An exception from the dialog, the counting or the save is shown through the prompter and not
// rethrown, and the score view is refreshed in every case.
void ChordFeature::CreateExercise() {
    try {
        const bool created = editor::CreateExercise(
            m_state.score, m_state.commands,
            [this] {
                editor::view::ExerciseDialog dialog(m_state.score.Exercise, m_prompter,
                                                    m_links.dialogParent);
                const bool ok = dialog.exec() == QDialog::Accepted;
                m_state.document.DialogAccepted = ok;
                return ok;
            },
            [this](int mode) {
                // The notes are given now: the author learns what the students will meet
                // before the file is named. Counting never stands in the way of saving.
                ShowExerciseFeedback();
                // The save's result decides whether the exercise counts as created.
                return m_files.FileSave(mode);
            });
        if (created) {
            m_state.session.AnnounceExerciseChanged();
        }
    } catch (const std::exception& e) {
        m_prompter.Show(QString::fromUtf8(e.what()));
    }
    m_window.ScorePanel()->Refresh();
}

// The rule catalogue is built from the chord catalogue on first use. Any exception only empties
// the Text panel, so a failed count never stops the save that follows.
void ChordFeature::ShowExerciseFeedback() {
    try {
        if (!m_rules) {
            m_rules = std::make_unique<correction::RuleCatalogue>(m_state.chords);
        }
        const solver::ExerciseFeedback feedback = solver::JudgeExercise(m_state.score, *m_rules);
        m_window.StatusBar()->SetPanel(QStringLiteral("Text"), feedback.text);
    } catch (const std::exception&) {
        m_window.StatusBar()->SetPanel(QStringLiteral("Text"), QString());
    }
}

// If OpenCommand throws, the exercise is not reopened; the message is shown and the view is still
// refreshed.
void ChordFeature::ModifyExercise() {
    try {
        m_files.OpenCommand();
        editor::ReopenExerciseForEditing(m_state.score, m_state.commands);
    } catch (const std::exception& e) {
        m_prompter.Show(QString::fromUtf8(e.what()));
    }
    m_window.ScorePanel()->Refresh();
}

void ChordFeature::ShowFileDetails() {
    // The details go wherever the hints go: the side panel of the frame, or the plain panel.
    m_shownHintPanel->Show(editor::FileDetailsText(m_state.score.Exercise),
                           QStringLiteral("Details"));
}

}  // namespace quillane::app::view
