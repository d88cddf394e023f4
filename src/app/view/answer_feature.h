#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/view/editor_feature.h"
#include "app/view/score_window.h"
#include "solver/view/answer_bar.h"
#include "solver/view/generator_panel_widget.h"

class QDialog;
class gmp_randclass;

namespace quillane::ui {
class QtFileDialogs;
}
namespace quillane::solver {
class AnswerBrowser;
class GeneratorPanel;
}  // namespace quillane::solver

namespace quillane::app::view {

// Answer by PC in the running program: Create (mnuFileRobotCreate) shows the generator panel
// with its "和音" and "連結" stages; Open (mnuFileRobotOpen, and "File" on the answer bar)
// shows the answers of an answer file on the answer pane under the exercise, paged with the
// answer bar; "Example answer" (mnuFileRobotExample) shows one correct answer drawn at random
// from all of them. Until the correction window holds the generator panel, the panel is a
// tool window of its own beside the score.
class AnswerFeature {
public:
    AnswerFeature(ProgramState& state, ScoreWindow& window, core::IPrompter& prompter,
                  CommandDispatcher& dispatcher, EditorFeature& editing, QWidget* dialogParent,
                  std::function<void(int twips)> setScoreWindowHeight);
    ~AnswerFeature();

    void Create();
    void Open();
    void Example();
    solver::AnswerBrowser& Browser() { return *m_browser; }
    solver::view::AnswerBar* Bar() const { return m_barWidget; }
    solver::view::GeneratorPanelWidget* Panel() const { return m_panelWidget; }

private:
    class BarPort;
    class Placer;
    void PlaceBar();

    ProgramState& m_state;
    ScoreWindow& m_window;
    core::IPrompter& m_prompter;
    EditorFeature& m_editing;
    QPointer<QWidget> m_dialogParent;
    std::function<void(int)> m_setScoreWindowHeight;
    std::unique_ptr<ui::QtFileDialogs> m_dialogs;
    QPointer<solver::view::AnswerBar> m_barWidget;
    std::unique_ptr<BarPort> m_barPort;
    std::unique_ptr<Placer> m_placer;
    std::unique_ptr<solver::AnswerBrowser> m_browser;
    bool m_playTablesReady = false;
    QPointer<QDialog> m_panelWindow;
    QPointer<solver::view::GeneratorPanelWidget> m_panelWidget;
    std::unique_ptr<solver::GeneratorPanel> m_panel;
    std::unique_ptr<gmp_randclass> m_random;
};

}  // namespace quillane::app::view
