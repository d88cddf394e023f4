// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <random>

#include "app/command_dispatcher.h"
#include "app/correction_flow.h"
#include "app/program_state.h"
#include "app/view/editor_feature.h"
#include "app/view/score_window.h"
#include "app/view/side_panels.h"
#include "app/view/step_animation.h"
#include "correction/congratulation.h"
#include "correction/correction.h"
#include "correction/fault_list.h"
#include "correction/view/correction_window.h"
#include "playback/midi_output.h"

class QLabel;

namespace quillane::app {
class Shell;
}

namespace quillane::app::view {

// The Correct command (mnuFileCorrect, F9, toolbar "Check") and the correction window in the
// running program: the extraction with its numbered refusals and red notes; the window
// sliding in beside the score as side panel 2 with the verdict, the place of the fault and
// the faults painted red; below the verdict every fault of the run, a click on one bringing
// it into view in red with the others in light red; a second Correct, "x" or CloseSidePanel
// closing it; the congratulation of a faultless answer with its sounding, hopping notes and
// the duck.
class CorrectionFeature : public QObject {
    Q_OBJECT
public:
    // The parts of the program state the feature works on.
    struct State {
        document::Score& score;
        editor::EditorState& editor;
        LayoutState& layout;
        ShellState& shell;
        core::MessageTable& messages;
        core::ChordCatalogue& chords;
    };

    CorrectionFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                      CommandDispatcher& dispatcher, EditorFeature& editing, SidePanels& panels,
                      QWidget* panelParent, std::function<Shell*()> shell);
    ~CorrectionFeature() override;

    // Runs the Correct command once.
    void Correct();
    // The window's activation: carries out what its tag says (see CorrectionFlow).
    void Activate();
    // Shows the window with an empty tag: the generator panel (the Create command).
    void ShowGenerator();
    // Slides the window out and unloads it (also the "x" button).
    void CloseCorrection();
    void StartCongratulation();
    // Paints fault `row` of the list red and every other fault light red, and scrolls the
    // score to its place.
    void ChooseFault(int row);
    // Empties the list of faults (the score it named is gone or a new correction runs).
    void ForgetFaults();
    // Every fault of the last correction shown, in the order of the list.
    const std::vector<correction::Fault>& Faults() const { return m_faults; }

    correction::view::CorrectionWindow* Window() const { return m_panel; }
    // The window's control flow and its tag.
    const CorrectionFlow& Flow() const { return m_flow; }
    QTimer& CongratulationTimer() { return m_congratulationTimer; }
    QTimer& DuckTimer() { return m_duckTimer; }
    QLabel* Duck() const { return m_duck; }
    // The draw of the congratulation's notes (tests make it predictable).
    void SetRandom(std::function<int(int)> random);

    // The checks of an answer ran (the verdict is about to be shown): the student's record
    // takes the attempt.
    std::function<void(const correction::CheckOutcome& checked,
                       const correction::ChordTables& tables)>
        onChecked;

private:
    void ShowResults(const correction::CheckOutcome& checked,
                     const correction::ChordTables& tables);
    void CongratulationTick();
    void DuckTick();
    void EndNoteHop();
    void ScrollToSlot(int slot);
    playback::MidiOutput* Midi() const;

    class Host;
    class PanelPort;

    State m_state;
    ScoreWindow& m_window;
    core::IPrompter& m_prompter;
    EditorFeature& m_editing;
    SidePanels& m_panels;
    std::function<Shell*()> m_shell;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<correction::Correction> m_correction;
    correction::ChordTables m_tables;         // of the last successful extraction
    std::vector<correction::Fault> m_faults;  // the faults the window lists
    QPointer<correction::view::CorrectionWindow> m_panel;
    std::unique_ptr<PanelPort> m_panelPort;
    CorrectionFlow m_flow;

    std::mt19937 m_engine{std::random_device{}()};
    correction::Congratulation m_congratulation;
    QTimer m_congratulationTimer;
    QTimer m_duckTimer;
    QLabel* m_duck = nullptr;
    int m_duckX = 0;  // the duck's left edge in canvas pixels
    StepAnimation m_noteHop;
    StepAnimation m_duckHop;
    int m_hoppingNote = 0;
    float m_hoppingTop = 0;
};

}  // namespace quillane::app::view
