// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/editor_feature.h"

#include <QSlider>

#include <QStandardPaths>

#include "app/shell.h"

namespace quillane::app::view {

// What loading asks of the windows, answered by the score window and the shell.
class EditorFeature::Host : public editor::IScoreWindowHost {
public:
    // Keeps its own copies of the state references and of the links; any function in Links may be
    // empty, so each forwarding method below checks it and otherwise does nothing.
    Host(State state, ScoreWindow& window, Links links)
        : m_state(state), m_window(window), m_links(std::move(links)) {}

    // Ignores the score, status bar and prompter it is handed and redraws through the score
    // window's panel, returning that panel's answer.
    bool DrawStaves(document::Score&, editor::IStatusBar*, core::IPrompter&) override {
        return m_window.ScorePanel()->DrawStaves();
    }
    void SetFrameCaption(const QString& caption) override {
        if (m_links.setFrameCaption) {
            m_links.setFrameCaption(caption);
        }
    }
    void EnterInputMode() override {
        // The shell is fetched at each call rather than once, because the getter gives null until
        // the shell exists; with no shell the request is dropped.
        if (Shell* shell = m_links.shell ? m_links.shell() : nullptr) {
            shell->EnterMode(editor::EditMode::Input);
        }
    }
    void BarAction(const QString& button) override {
        if (Shell* shell = m_links.shell ? m_links.shell() : nullptr) {
            shell->BarAction(button);
        }
    }
    bool MidiIsOpen() const override {
        const Shell* shell = m_links.shell ? m_links.shell() : nullptr;
        // Without a shell link or a shell, MIDI counts as closed.
        return shell && shell->MidiIsOpen();
    }
    void SetTempo(int beatsPerMinute) override {
        // With no tempo slider the tempo is not kept anywhere.
        if (QSlider* slider = m_window.TempoSlider()) {
            slider->setValue(beatsPerMinute);
        }
    }
    void FocusMainCanvas() override {
        if (m_links.focusMainCanvas) {
            m_links.focusMainCanvas();
        }
    }
    void CreateExercise() override {
        if (m_links.createExercise) {
            m_links.createExercise();
        }
    }
    void ClearChordNames() override {
        if (m_links.clearChordNames) {
            m_links.clearChordNames();
        }
    }
    void CloseChordMemberWindow() override {
        if (m_links.closeChordMemberWindow) {
            m_links.closeChordMemberWindow();
        }
    }
    // Both answers are read from the live program state at each call, not from a copy taken at
    // construction.
    bool AuthorMode() const override { return m_state.shell.AuthorMode; }
    int HintCount() const override { return m_state.hints.Count(); }

private:
    State m_state;
    ScoreWindow& m_window;
    Links m_links;
};

// The order of construction matters: the file commands take references to the dialogs, the host,
// the editor and the accidentals, so all of them must exist first.
EditorFeature::EditorFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                             CommandDispatcher& dispatcher, Links links)
    : m_state(state), m_window(window) {
    m_dialogs = std::make_unique<ui::QtFileDialogs>(&window);
    m_host = std::make_unique<Host>(state, window, std::move(links));
    m_editor =
        std::make_unique<editor::NoteEditor>(state.score, state.editor, state.document.DirtyFlag,
                                             prompter, state.commands, window.StatusBar());
    m_accidentals = std::make_unique<editor::Accidentals>(*m_editor, &state.chords);

    editor::FileCommandsContext context;
    context.AppFolder = state.shell.AppFolder;
    context.DocumentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    context.Catalogue = &state.chords;
    context.Settings = &state.settings;
    // Pointers into the shell state, so the file commands read and change the live run state and
    // timer flag.
    context.RunState = &state.shell.RunState;
    context.TimerInterval3Enabled = &state.shell.TimerInterval3Enabled;
    m_files = std::make_unique<editor::FileCommands>(
        state.score, state.document, state.editor, *m_editor, *m_accidentals, state.messages,
        prompter, *m_dialogs, state.commands, window.StatusBar(), *m_host, context);
    m_mouse = std::make_unique<editor::view::ScoreMouse>(*window.ScorePanel(), *m_editor, prompter);
    // Outside author mode there is no watch and the timer is never started; in author mode every
    // notification restarts the zero-interval single-shot timer, so three notifications in one
    // edit still give one Check, after the event loop regains control.
    m_editor->Changed = [this, &window] {
        window.ScorePanel()->Refresh();
        if (m_accidentalWatch) {
            m_watchTimer.start();
        }
    };
    if (state.shell.AuthorMode) {
        // An edit may notify several times (a raised note, then the signs after it); the
        // watch looks once the edit is over, and opening a file takes its signs as seen.
        m_accidentalWatch =
            std::make_unique<solver::AccidentalWatch>(state.score, *window.StatusBar());
        m_watchTimer.setSingleShot(true);
        m_watchTimer.setInterval(0);
        // The timer is the connection's context, so the lambda is disconnected when the feature
        // and its timer are destroyed.
        QObject::connect(&m_watchTimer, &QTimer::timeout, &m_watchTimer,
                         [this] { m_accidentalWatch->Check(); });
    }
    // A load stops any pending check before Reset, so the signs of the file just opened are taken
    // as seen rather than reported.
    m_files->Loaded = [this] {
        if (m_accidentalWatch) {
            m_watchTimer.stop();
            m_accidentalWatch->Reset();
        }
        m_state.session.AnnounceScoreReplaced();
    };
    m_files->Saved = [this] { m_state.session.AnnounceScoreSaved(); };
    m_files->Discarded = [this] { m_state.session.AnnounceScoreDiscarded(); };

    // Each command captures this, so the dispatcher calls the feature for as long as the feature
    // lives.
    dispatcher.Register(QStringLiteral("mnuFileOpen"), [this] { m_files->OpenCommand(); });
    dispatcher.Register(QStringLiteral("mnuFileSave"), [this] { m_files->SaveCommand(); });
    dispatcher.Register(QStringLiteral("mnuFileSaveAs"), [this] { m_files->SaveAsCommand(); });
    dispatcher.Register(QStringLiteral("mnuEditDelete"), [this] { m_editor->DeleteCommand(); });
    dispatcher.Register(QStringLiteral("mnuEditReverse"), [this] { m_editor->ReverseCommand(); });
    dispatcher.Register(QStringLiteral("mnuEditSharp"), [this] { m_accidentals->RaiseCommand(); });
    dispatcher.Register(QStringLiteral("mnuEditFlat"), [this] { m_accidentals->LowerCommand(); });

    // The registration is undone in the destructor, so the session never keeps a pointer to a
    // destroyed feature.
    state.session.SetOwner(this);
    // Entering the play mode clears the whole selection and gives back the arrow pointer.
    QObject::connect(&state.session, &DocumentSession::PlayModeLeavingEdit, &m_watchTimer, [this] {
        m_editor->ClearSelection(true);
        m_window.ScorePanel()->SetPointerShape(editor::PointerShape::Arrow);
        m_window.ScorePanel()->Refresh();
    });
}

EditorFeature::~EditorFeature() {
    m_state.session.SetOwner(nullptr);
}

bool EditorFeature::LoadHarmonyFile(const QString& path) {
    return m_files->LoadHarmonyFile(path);
}

void EditorFeature::ReportDeferredLoadError() {
    m_files->ReportDeferredLoadError();
}

bool EditorFeature::SaveCheck() {
    return m_files->SaveCheck();
}

void EditorFeature::FinishKeyboardNote() {
    m_editor->CommitKeyboardNote();
}

}  // namespace quillane::app::view
