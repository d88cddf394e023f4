// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/view/chord_feature.h"
#include "app/view/editor_feature.h"
#include "app/view/score_window.h"
#include "editor/key_handler.h"

namespace quillane::app {
class Shell;
}

namespace quillane::app::view {

// The keyboard of the main canvas in the running program: the score view's key presses go
// to the key handler, which reaches the chord boxes, the menu commands, the tempo slider and
// the scroll bar through this feature.
class KeyboardFeature : public QObject, public editor::IKeyHost {
    Q_OBJECT
public:
    // The parts of the program state the feature works on.
    struct State {
        core::CommandStateTable& commands;
    };

    KeyboardFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                    CommandDispatcher& dispatcher, EditorFeature& editing, ChordFeature& chords,
                    std::function<Shell*()> shell);
    ~KeyboardFeature() override;

    // IKeyHost
    void CancelChordHint() override;
    int FindChordBox(int slot) const override;
    int FirstChordBox() const override;
    void SelectChordBox(int box) override;
    bool ChordMemberErrorShown() const override;
    void OpenChordDialog(const QString& digit) override;
    void RunCommand(const QString& name) override;
    void ChooseNoteValueByKey(int value) override;
    int Tempo() const override;
    bool SetTempo(int value) override;
    editor::ScrollPosition Scroll() const override;
    void SetScrollValue(int value) override;
    void ShowError(const QString& description) override;

private:
    State m_state;
    ScoreWindow& m_window;
    core::IPrompter& m_prompter;
    CommandDispatcher& m_dispatcher;
    ChordFeature& m_chords;
    std::function<Shell*()> m_shell;
    std::unique_ptr<editor::KeyHandler> m_keys;
};

}  // namespace quillane::app::view
