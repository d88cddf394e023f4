// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/answer_feature.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <random>

#include "app/frame_layout.h"
#include "solver/view/answer_generator_panel.h"
#include "solver/answer_browser.h"
#include "solver/exercise.h"
#include "solver/nearest_advisor.h"
#include "solver/answer_generator.h"
#include "solver/search.h"
#include "solver/view/answer_bar.h"
#include "ui/qt_file_dialogs.h"

namespace quillane::app::view {

namespace {
// The score window's height in twips while the answer bar is shown. BarPort::ShowBar passes it to
// the height callback, and passes kScoreWindowHeightTwips when the bar hides.
constexpr int kAnswerScoreWindowTwips = 10000;
}

// Maps the IAnswerBar calls of the answer browser and the nearest advisor onto the bar widget, the
// score panel and the playback engine. It keeps a reference to the feature, which owns it through
// m_barPort.
class AnswerFeature::BarPort : public solver::IAnswerBar {
public:
    BarPort(AnswerFeature& f) : m_f(f) {}
    void ShowBar(bool visible) override {
        // The score window grows to 10000 twips so that the answer pane fits under the score.
        // Without it the score window returns to its usual height.
        if (m_f.m_setScoreWindowHeight && visible == m_f.m_barWidget->isHidden()) {
            m_f.m_setScoreWindowHeight(visible ? kAnswerScoreWindowTwips : kScoreWindowHeightTwips);
        }
        m_f.m_barWidget->setVisible(visible);
        // The bar is placed here as well as by the Placer, so it lands correctly even when the
        // window size did not change.
        m_f.PlaceBar();
    }
    void SetTotal(int answers) override { m_f.m_barWidget->SetTotal(answers); }
    void SetNumberText(const QString& text) override { m_f.m_barWidget->SetNumberText(text); }
    void SetMaximum(int maximum) override { m_f.m_barWidget->SetMaximum(maximum); }
    void ShowAnswerPane(bool visible) override {
        // The score panel is refreshed so that it repaints with or without the answer canvas.
        m_f.m_window.ScorePanel()->SetAnswerCanvasVisible(visible);
        m_f.m_window.ScorePanel()->Refresh();
    }
    void SelectAnswerCanvas() override { Select(1); }
    void SelectMainCanvas() override { Select(0); }
    void SetNote(const QString& text) override { m_f.m_barWidget->SetNote(text); }

private:
    // Canvas 0 is the main canvas and 1 the answer canvas. The editor's ActiveCanvas and the
    // engine's on-air canvas are kept equal, so Play sounds the pane that is selected. The engine
    // is switched only when one exists and it is on another canvas.
    void Select(int canvas) {
        m_f.m_state.editor.ActiveCanvas = canvas;
        if (playback::PlaybackEngine* engine = m_f.m_playback.Engine()) {
            if (engine->OnAirCanvas() != canvas) {
                engine->SelectOnAirCanvas(canvas);
            }
        }
    }
    AnswerFeature& m_f;
};

// Keeps the answer bar at the bottom of the score window, above the status bar.
class AnswerFeature::Placer : public QObject {
public:
    explicit Placer(AnswerFeature& f) : m_f(f) {}
    // Installed on the score window by the constructor. QObject::eventFilter returns false, so
    // each event still reaches the window after the bar is re-placed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
            m_f.PlaceBar();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    AnswerFeature& m_f;
};

// The generator panel picCreate of the correction window, as the stages drive it.
class AnswerFeature::PanelPort : public solver::IAnswerGeneratorView {
public:
    // The panel is held as a QPointer. Every call below checks it, so the port does nothing once
    // the panel widget has been deleted.
    PanelPort(solver::view::AnswerGeneratorPanel* panel, std::function<void(bool)> busy)
        : m_panel(panel), m_busy(std::move(busy)) {}
    void SetProgressVisible(int bar, bool visible) override {
        if (QProgressBar* p = Bar(bar)) {
            p->setVisible(visible);
        }
    }
    void SetProgressValue(int bar, int percent) override {
        if (QProgressBar* p = Bar(bar)) {
            // Values outside 0..100 are pinned: 120 shows 100 and -5 shows 0.
            p->setValue(std::clamp(percent, 0, 100));
        }
    }
    void SetProgressLabel(const QString& text, bool visible) override {
        if (m_panel) {
            m_panel->SetProgressText(text);
            m_panel->lblProgress()->setVisible(visible);
        }
    }
    void SetIndicator(const QString& text) override {
        if (m_panel) {
            m_panel->lblIndicator()->setText(text);
        }
    }
    // While a stage runs, only Cancel is offered. The Chord and Connect buttons hide, so a second
    // stage cannot be started.
    void SetRunning(bool running) override {
        if (m_panel) {
            m_panel->cmdCancel()->setVisible(running);
            m_panel->cmdChord()->setVisible(!running);
            m_panel->cmdConnect()->setVisible(!running);
        }
    }
    void SetWaitPointer(bool wait) override {
        // setOverrideCursor stacks, and each push needs its own restore. m_wait records whether
        // this port has pushed one, so repeated calls with the same value neither push a second
        // cursor nor pop someone else's.
        if (wait == m_wait) {
            return;
        }
        m_wait = wait;
        if (wait) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    }
    void SetBusy(bool busy) override {
        if (m_busy) {
            m_busy(busy);
        }
    }

private:
    // Bar 0 is prgCorrection, 1 is prgCorrection1, and any other number, such as 2 or 5, is
    // prgCorrection2.
    QProgressBar* Bar(int bar) const {
        if (!m_panel) {
            return nullptr;
        }
        return bar == 0 ? m_panel->prgCorrection()
                        : (bar == 1 ? m_panel->prgCorrection1() : m_panel->prgCorrection2());
    }
    QPointer<solver::view::AnswerGeneratorPanel> m_panel;
    std::function<void(bool)> m_busy;
    bool m_wait = false;
};

// The answer feature's control flow, carried out on the answer browser, the generator panel
// and the score view.
class AnswerFeature::FlowPort : public IAnswerView {
public:
    explicit FlowPort(AnswerFeature& f) : m_f(f) {}
    void CloseAnswers() override { m_f.m_browser->Close(); }
    // This is true only after Create has built the generator and while it is not running. Before
    // the first Create it is false.
    bool GeneratorIdle() const override {
        return m_f.m_panel && m_f.m_panelPort && !m_f.m_panel->Running();
    }
    // Empties the indicator text and hides the progress label.
    void ClearGeneratorCount() override {
        m_f.m_panelPort->SetIndicator(QString());
        m_f.m_panelPort->SetProgressLabel(QString(), false);
    }
    void SetScoreInput(bool enabled) override { m_f.m_window.ScorePanel()->setEnabled(enabled); }

private:
    AnswerFeature& m_f;
};

// The order of construction matters. The bar port must exist before the browser, which takes
// *m_barPort. The browser must exist before the advisor, which takes *m_browser. The flow port
// must exist before the flow.
AnswerFeature::AnswerFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                             CommandDispatcher& dispatcher, EditorFeature& editing,
                             CorrectionFeature& correction, PlaybackFeature& playback,
                             QWidget* dialogParent,
                             std::function<void(int twips)> setScoreWindowHeight)
    : m_state(state),
      m_window(window),
      m_prompter(prompter),
      m_editing(editing),
      m_correction(correction),
      m_playback(playback),
      m_dialogParent(dialogParent),
      m_setScoreWindowHeight(std::move(setScoreWindowHeight)),
      m_dialogs(std::make_unique<ui::QtFileDialogs>(dialogParent)) {
    // The bar is a child of the score window, so Qt deletes it with the window. m_barWidget is a
    // QPointer, so PlaceBar then sees null. The bar starts hidden.
    m_barWidget = new solver::view::AnswerBar(&window);
    m_barWidget->setVisible(false);
    m_barPort = std::make_unique<BarPort>(*this);
    m_placer = std::make_unique<Placer>(*this);
    window.installEventFilter(m_placer.get());
    m_browser = std::make_unique<solver::AnswerBrowser>(
        editing.Editor().Placement(), state.chords, state.messages, prompter, *m_dialogs,
        *m_barPort, playback.Tables().PlayTablesReady);
    // Edits on the bar go to the browser, and the bar's File button runs the same Open as the menu
    // command.
    m_barWidget->onNumberChanged = [this](const QString& text) {
        m_browser->NumberTextChanged(text);
    };
    m_barWidget->onUpDown = [this](int value) { m_browser->UpDownChanged(value); };
    m_barWidget->onFile = [this] { Open(); };
    m_advisor = std::make_unique<solver::NearestAdvisor>(editing.Editor().Placement(), state.chords,
                                                         prompter, *m_browser, *m_barPort);
    // Without a correction window, Nearest and Hint are reached only from the menu.
    if (correction::view::CorrectionWindow* panel = correction.Window()) {
        QObject::connect(panel->cmdNearest(), &QPushButton::clicked, panel, [this] { Nearest(); });
        QObject::connect(panel->cmdHint(), &QPushButton::clicked, panel, [this] { Hint(); });
    }
    dispatcher.Register(QStringLiteral("mnuFileRobotCreate"), [this] { Create(); });
    dispatcher.Register(QStringLiteral("mnuFileRobotOpen"), [this] { Open(); });
    dispatcher.Register(QStringLiteral("mnuFileRobotExample"), [this] { Example(); });
    dispatcher.Register(QStringLiteral("mnuFileNearest"), [this] { Nearest(); });
    dispatcher.Register(QStringLiteral("mnuFileNearestHint"), [this] { Hint(); });
    m_flowPort = std::make_unique<FlowPort>(*this);
    // The flow is built last. It reads the score lock from shell.ScoreLocked together with the
    // command states.
    m_flow = std::make_unique<AnswerFlow>(ScoreLock::State{state.shell.ScoreLocked, state.commands},
                                          dispatcher, state.session, *m_flowPort);
}

// The score window may already be gone with the frame; the bar's placer leaves the window's
// filters by itself when it is destroyed.
AnswerFeature::~AnswerFeature() = default;

void AnswerFeature::PlaceBar() {
    if (!m_barWidget) {
        return;
    }
    const int statusHeight =
        m_window.StatusBarShown() && m_window.StatusBar() ? m_window.StatusBar()->height() : 0;
    // The bar sits right above the status bar, or at the very bottom when no status bar is shown.
    // For example, a 600-pixel window, a 20-pixel status bar and a bar height of 30 give y = 550.
    // raise() keeps it above the score panel's widgets.
    m_barWidget->setGeometry(0, m_window.height() - statusHeight - solver::view::AnswerBar::kHeight,
                             m_window.width(), solver::view::AnswerBar::kHeight);
    m_barWidget->raise();
}

// This does nothing without a correction window. Only the first call builds the port, the
// generator and the button links; later calls just show the generator again. The connections use
// the panel as their context, so they end when the panel is destroyed.
void AnswerFeature::Create() {
    correction::view::CorrectionWindow* window = m_correction.Window();
    if (!window) {
        return;
    }
    if (!m_panel) {
        solver::view::AnswerGeneratorPanel* controls = window->picCreate();
        // While a stage works, the score stays as the stage took it: the score-changing
        // commands are held and the score view takes no mouse or keys (it still repaints).
        m_panelPort = std::make_unique<PanelPort>(
            controls, [this](bool busy) { m_flow->SetStageBusy(busy); });
        m_panel = std::make_unique<solver::AnswerGenerator>(m_state.score, m_state.chords,
                                                            m_prompter, *m_dialogs, *m_panelPort);
        QObject::connect(controls->cmdChord(), &QPushButton::clicked, controls, [this] {
            // The folder is taken anew on each click, so the stage uses the exercise that is open
            // at that moment.
            m_panel->SetFolder(ExerciseFolder());
            m_panel->BuildCandidates();
        });
        QObject::connect(controls->cmdConnect(), &QPushButton::clicked, controls, [this] {
            m_panel->SetFolder(ExerciseFolder());
            m_panel->SearchConnections();
        });
        QObject::connect(controls->cmdCancel(), &QPushButton::clicked, controls,
                         [this] { m_panel->Cancel(); });
    }
    m_correction.ShowGenerator();
}

QString AnswerFeature::ExerciseFolder() const {
    return solver::ExerciseFolder(
        m_state.document.CurrentFilePath,
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

void AnswerFeature::Open() {
    // The answer files lie next to the candidate file they were made from.
    m_browser->SetFolder(m_panel && !m_panel->CandidateFolder().isEmpty()
                             ? m_panel->CandidateFolder()
                             : ExerciseFolder());
    // The folder is set first, so the open command starts in it.
    m_browser->OpenCommand();
}

// A score that is not a valid exercise shows the error and stops. The random generator is made and
// seeded once, then reused, so successive examples differ.
void AnswerFeature::Example() {
    const solver::ExerciseResult ex = solver::ExerciseOfScore(m_state.score);
    if (!ex.ok) {
        m_prompter.Show(ex.error);
        return;
    }
    const correction::RuleCatalogue rules(m_state.chords);
    solver::Solver solver(rules, ex.exercise);
    if (!m_random) {
        m_random = std::make_unique<gmp_randclass>(gmp_randinit_mt);
        m_random->seed(static_cast<unsigned long>(std::random_device{}()));
    }
    solver::AnswerChain chain;
    if (!solver.Sample(*m_random, chain)) {
        // Sampling failed, so the user is told that the exercise has no correct answer.
        m_prompter.Show(QStringLiteral("この課題には正しい解答がありません。"));
        return;
    }
    // The table is built for a single answer. Row 0 stays empty and row 1 holds the answer. Its
    // entries are counted from 1, so it has N + 1 slots and slot 0 is unused. Each entry j from 1
    // up to chain.codes.size() - 1 takes the chain's chord code and its four voicing values.
    solver::AnswerTable one;
    one.answers = 1;
    one.chords = solver.N();
    one.table.assign(2, {});
    one.table[1].assign(static_cast<size_t>(solver.N()) + 1, {});
    for (size_t j = 1; j < chain.codes.size(); ++j) {
        one.table[1][j] = {static_cast<int16_t>(chain.codes[j]), chain.voicings[j][0],
                           chain.voicings[j][1], chain.voicings[j][2], chain.voicings[j][3]};
    }
    m_browser->Present(std::move(one));
}

void AnswerFeature::Nearest() {
    // The student's notes stay as they are; the suggestion goes to the answer pane.
    m_advisor->ShowNearest();
}

void AnswerFeature::Hint() {
    m_advisor->ShowHint();
}

}  // namespace quillane::app::view
