// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "app/answer_flow.h"
#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/view/correction_feature.h"
#include "app/view/editor_feature.h"
#include "app/view/playback_feature.h"
#include "app/view/score_window.h"
#include "solver/view/answer_bar.h"

class gmp_randclass;

namespace quillane::ui {
class QtFileDialogs;
}
namespace quillane::solver {
class AnswerBrowser;
class AnswerGenerator;
class NearestAdvisor;
}  // namespace quillane::solver

namespace quillane::app::view {

// Answer by PC in the running program: Create (mnuFileRobotCreate) shows the correction
// window with its generator panel, whose "和音" and "連結" run the two stages; Open
// (mnuFileRobotOpen, and "File" on the answer bar) shows the answers of an answer file on the
// answer pane under the exercise, paged with the answer bar, the answer pane on the air for
// Play; "解答例" (mnuFileRobotExample) shows one correct answer drawn at random from
// all of them; "修正案" (mnuFileNearest, and the correction window's button) shows the correct
// answer nearest to the student's there, "修正のヒント" (mnuFileNearestHint, the window's "ヒント") its first difference.
class AnswerFeature {
public:
    // The parts of the program state the feature works on.
    struct State {
        document::Score& score;
        editor::EditorState& editor;
        document::DocumentState& document;
        ShellState& shell;
        core::CommandStateTable& commands;
        core::MessageTable& messages;
        core::ChordCatalogue& chords;
        DocumentSession& session;
    };

    AnswerFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                  CommandDispatcher& dispatcher, EditorFeature& editing,
                  CorrectionFeature& correction, PlaybackFeature& playback, QWidget* dialogParent,
                  std::function<void(int twips)> setScoreWindowHeight);
    ~AnswerFeature();

    void Create();
    void Open();
    void Example();
    // 修正案 and ヒント: the correct answer nearest to the student's (the menu commands and
    // the correction window's buttons).
    void Nearest();
    void Hint();
    solver::AnswerBrowser& Browser() { return *m_browser; }
    solver::view::AnswerBar* Bar() const { return m_barWidget; }
    // The generator panel's logic once Create has shown it, else null.
    solver::AnswerGenerator* Panel() const { return m_panel.get(); }

private:
    class BarPort;
    class FlowPort;
    class Placer;
    class PanelPort;
    void PlaceBar();
    // The folder of the open exercise, or the documents folder.
    QString ExerciseFolder() const;

    State m_state;
    ScoreWindow& m_window;
    core::IPrompter& m_prompter;
    EditorFeature& m_editing;
    CorrectionFeature& m_correction;
    PlaybackFeature& m_playback;
    QPointer<QWidget> m_dialogParent;
    std::function<void(int)> m_setScoreWindowHeight;
    std::unique_ptr<ui::QtFileDialogs> m_dialogs;
    QPointer<solver::view::AnswerBar> m_barWidget;
    std::unique_ptr<BarPort> m_barPort;
    std::unique_ptr<Placer> m_placer;
    std::unique_ptr<solver::AnswerBrowser> m_browser;
    std::unique_ptr<solver::NearestAdvisor> m_advisor;
    std::unique_ptr<PanelPort> m_panelPort;
    std::unique_ptr<solver::AnswerGenerator> m_panel;
    std::unique_ptr<gmp_randclass> m_random;
    std::unique_ptr<FlowPort> m_flowPort;
    // Holds the session's links; goes first, so no signal reaches a half-gone feature.
    std::unique_ptr<AnswerFlow> m_flow;
};

}  // namespace quillane::app::view
