// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/view/score_window.h"
#include "correction/rule_chords.h"
#include "editor/accidentals.h"
#include "editor/author_login.h"
#include "editor/chord_box_host.h"
#include "editor/chord_boxes.h"
#include "editor/file_commands.h"
#include "editor/note_editor.h"
#include "editor/view/chord_member_controls.h"

namespace quillane::app {
class Shell;
}

namespace quillane::app::view {

// Chord boxes and the author commands in the running program: clicks and double clicks on
// chord boxes, the chord-symbol dialog (mnuViewChordSelect), the chord-member window with
// its controls and sliding link, the chord hint in a plain panel beside the score, and the
// author section of the File menu (new score with the login once per run, create and
// modify exercise, file details). Built after the note editor and the file commands.
class ChordFeature : public QObject {
    Q_OBJECT
public:
    struct Links {
        std::function<Shell*()> shell;
        std::function<void(const QString&)> setFrameCaption;
        std::function<void()> focusMainCanvas;
        QWidget* dialogParent = nullptr;
        // The hint panel beside the score (a side panel); none: a plain panel over the score.
        editor::IHintPanel* hintPanel = nullptr;
        // Slides the open side panel (hint or correction) out; none: the hint panel closes.
        std::function<void()> closeSidePanel;
    };

    // The parts of the program state the feature works on.
    struct State {
        document::Score& score;
        editor::EditorState& editor;
        document::DocumentState& document;
        document::SettingsRecord& settings;
        core::CommandStateTable& commands;
        core::MessageTable& messages;
        core::ChordCatalogue& chords;
        DocumentSession& session;
    };

    ChordFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                 CommandDispatcher& dispatcher, editor::NoteEditor& noteEditor,
                 editor::Accidentals& accidentals, editor::FileCommands& files, Links links);
    ~ChordFeature() override;

    editor::ChordBoxes& Boxes() { return *m_boxes; }
    // Opens the chord-symbol dialog for the selected box (the degree digit keys).
    void OpenChordDialog(const QString& digit) { m_boxes->ChordSelectCommand(digit); }
    // The create-exercise command (also asked for by the save question).
    void CreateExercise();
    // Clears the chord names; closes the chord-member window at once (new score, loading).
    void ClearChordNames() { m_boxes->ClearChordNames(); }
    void CloseChordMemberWindow() { m_controls->CloseNow(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class NewScoreHost;

    void NewScore();
    void ModifyExercise();
    void ShowFileDetails();
    // The status text after an exercise is made: its number of correct answers, none, or the
    // correction's refusal of a sign in C major.
    void ShowExerciseFeedback();
    bool EnsureAuthorLogin();
    void PlaceHintPanel();

    State m_state;
    ScoreWindow& m_window;
    core::IPrompter& m_prompter;
    editor::NoteEditor& m_noteEditor;
    editor::FileCommands& m_files;
    Links m_links;
    editor::ChordBoxEditorHost m_host;
    editor::view::SimpleHintPanel* m_hintPanel = nullptr;  // only without a side hint panel
    editor::IHintPanel* m_shownHintPanel = nullptr;        // the panel the hints appear in
    std::unique_ptr<editor::ChordBoxes> m_boxes;
    std::unique_ptr<editor::view::ChordMemberControls> m_controls;
    std::unique_ptr<editor::AuthorPasswordStore> m_passwords;
    std::unique_ptr<correction::RuleCatalogue> m_rules;  // for counting, made when first needed
    QTimer m_hintTimer;
    bool m_authorLoggedIn = false;  // the author password was accepted in this run
};

}  // namespace quillane::app::view
