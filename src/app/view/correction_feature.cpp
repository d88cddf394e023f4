// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/correction_feature.h"

#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "app/shell.h"
#include "correction/result_display.h"
#include "editor/fault_marks.h"
#include "editor/staff_layout.h"
#include "editor/view/score_view.h"

namespace quillane::app::view {

namespace {
// Side of the duck picture in pixels.
constexpr int kDuckSize = 32;
// The duck's top in canvas units, turned into screen pixels by ToScreen.
constexpr int kDuckTop = 2;

// The duck: a picture that reports clicks.
class DuckLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    // A press with any button counts as a click, and it is accepted so the press is not passed on
    // to the score view underneath.
    void mousePressEvent(QMouseEvent* event) override {
        if (onClick) {
            onClick();
        }
        event->accept();
    }
};
}  // namespace

// Lets the correction command commit a note typed on the keyboard and clear the note editor's
// highlighting.
class CorrectionFeature::Host : public correction::ICorrectCommandHost {
public:
    explicit Host(editor::NoteEditor& editor) : m_editor(editor) {}
    void CommitKeyboardNote() override { m_editor.CommitKeyboardNote(); }
    void ClearHighlighting() override { m_editor.ClearSelection(true); }

private:
    editor::NoteEditor& m_editor;
};

// The correction window as the control flow sees it.
class CorrectionFeature::PanelPort : public ICorrectionPanel {
public:
    explicit PanelPort(CorrectionFeature& feature) : m_feature(feature) {}
    void ShowResultPanel() override { m_feature.m_panel->ShowResultPanel(); }
    // The generator is shown inside the window first, then the window is opened as the correction
    // side panel.
    void ShowGeneratorPanel() override {
        m_feature.m_panel->ShowGeneratorPanel();
        m_feature.m_panels.Show(SidePanelKind::Correction, m_feature.m_panel,
                                correction::view::CorrectionWindow::kWidthTwips, 0);
    }
    // A failed check shows its message and returns Failed without calling onChecked or showing
    // results. Otherwise the onChecked observer sees the outcome before ShowResults, and the
    // result is Faultless exactly when the verdict brings a congratulation.
    CheckResult RunChecks() override {
        CorrectionFeature& f = m_feature;
        const correction::CheckOutcome checked =
            f.m_correction->Check(f.m_state.score.Exercise, f.m_tables);
        if (!checked.ok) {
            f.m_prompter.Show(checked.failure);
            return CheckResult::Failed;
        }
        if (f.onChecked) {
            f.onChecked(checked, f.m_tables);
        }
        f.ShowResults(checked, f.m_tables);
        return checked.verdict.congratulation ? CheckResult::Faultless : CheckResult::Faulty;
    }
    void Close() override { m_feature.CloseCorrection(); }
    void FocusScore() override {
        m_feature.m_window.ScorePanel()->Canvas(document::kMainCanvas)->setFocus();
    }

private:
    CorrectionFeature& m_feature;
};

// The congratulation draws uniformly from 0 to n−1 with m_engine; for example n = 4 gives one of
// 0, 1, 2 or 3.
CorrectionFeature::CorrectionFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                                     CommandDispatcher& dispatcher, EditorFeature& editing,
                                     SidePanels& panels, QWidget* panelParent,
                                     std::function<Shell*()> shell)
    : m_state(state),
      m_window(window),
      m_prompter(prompter),
      m_editing(editing),
      m_panels(panels),
      m_shell(std::move(shell)),
      m_host(std::make_unique<Host>(editing.Editor())),
      m_panelPort(std::make_unique<PanelPort>(*this)),
      m_flow(*m_panelPort),
      m_congratulation(
          [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }),
      m_noteHop(this),
      m_duckHop(this) {
    dispatcher.Register(QStringLiteral("mnuFileCorrect"), [this] { Correct(); });

    m_panel = new correction::view::CorrectionWindow(panelParent);
    connect(m_panel, &correction::view::CorrectionWindow::closeClicked, this,
            [this, &dispatcher] { dispatcher.Guard([this] { CloseCorrection(); }); });
    connect(m_panel, &correction::view::CorrectionWindow::faultChosen, this,
            [this, &dispatcher](int row) { dispatcher.Guard([this, row] { ChooseFault(row); }); });
    m_panels.SetCallbacks(
        SidePanelKind::Correction,
        [this] {
            // Closing the panel ends a running congratulation at its next tick.
            if (m_congratulationTimer.isActive()) {
                m_flow.SetTag(CorrectionTag::None);
            }
        },
        [this] {
            // Unloading empties the tag and the list of faults and disables the window.
            m_flow.SetTag(CorrectionTag::Generator);
            ForgetFaults();
            if (m_panel) {
                m_panel->setEnabled(false);
            }
        });

    // The congratulation advances every 100 ms. The duck timer fires every 10 ms and is precise,
    // so at one pixel per tick the duck walks about 100 pixels a second.
    m_congratulationTimer.setInterval(100);
    connect(&m_congratulationTimer, &QTimer::timeout, this,
            [this, &dispatcher] { dispatcher.Guard([this] { CongratulationTick(); }); });
    m_duckTimer.setInterval(10);
    m_duckTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_duckTimer, &QTimer::timeout, this, [this] { DuckTick(); });

    // The duck is a child of the score view and stays hidden until a congratulation with enough
    // measures starts it walking.
    auto* duck = new DuckLabel(window.ScorePanel());
    duck->setObjectName(QStringLiteral("imgAhiruL"));
    duck->setPixmap(QIcon(state.shell.AppFolder + QStringLiteral("icons/Ahiru.svg"))
                        .pixmap(kDuckSize, kDuckSize));
    duck->resize(kDuckSize, kDuckSize);
    duck->setCursor(Qt::PointingHandCursor);
    duck->hide();
    // The hop starts from the duck's current height. Setting the tag to None makes the next
    // congratulation tick see tagIsNone.
    duck->onClick = [this] {
        const int top = m_duck->y();
        StartHop(m_duckHop, 30,
                 [this, top](int offset) { m_duck->move(m_duck->x(), top - offset); });
        m_flow.SetTag(CorrectionTag::None);
    };
    m_duck = duck;
}

// Timers are stopped and a hopping note gets its top back, so no callback touches the score after
// destruction.
CorrectionFeature::~CorrectionFeature() {
    m_congratulationTimer.stop();
    m_duckTimer.stop();
    EndNoteHop();
}

void CorrectionFeature::SetRandom(std::function<int(int)> random) {
    m_congratulation = correction::Congratulation(std::move(random));
}

// Null when there is no shell link or the link gives no shell.
playback::MidiOutput* CorrectionFeature::Midi() const {
    Shell* shell = m_shell ? m_shell() : nullptr;
    return shell ? &shell->Midi() : nullptr;
}

void CorrectionFeature::Correct() {
    // The catalogue is resolved for the rules once it has been loaded.
    if (!m_correction) {
        m_correction = std::make_unique<correction::Correction>(m_state.chords);
    }
    ForgetFaults();
    editor::view::ScoreView* view = m_window.ScorePanel();
    const correction::CorrectCommandOutcome outcome =
        m_correction->CorrectCommand(m_state.score, m_state.messages, m_prompter, *m_host);
    view->Refresh();
    // When no correction window is needed, the command ends after the repaint.
    if (!outcome.openCorrectionWindow) {
        return;
    }
    // A score in Play mode is switched to Edit before the correction window opens.
    if (m_state.editor.Mode == editor::EditMode::Play) {
        if (Shell* shell = m_shell()) {
            shell->EnterMode(editor::EditMode::Edit);
        }
    }
    m_tables = outcome.extraction.tables;
    // This runs only when the window has been disabled, that is on the first correction after an
    // unload or close. Another open side panel is then closed and finished first.
    if (!m_panel->isEnabled()) {
        m_panel->setEnabled(true);
        // Another panel (the hint panel) gives way first.
        if (m_state.layout.SidePanel != SidePanelKind::None && m_panels.Panel() != m_panel) {
            m_panels.CloseSidePanel();
            m_panels.Finish();
        }
    }
    // Exceptions from the flow are shown with local 8-bit decoding, and the main canvas gets the
    // focus back either way.
    try {
        m_flow.Correct();
    } catch (const std::exception& e) {
        m_prompter.Show(QString::fromLocal8Bit(e.what()));
    }
    view->Canvas(document::kMainCanvas)->setFocus();
}

void CorrectionFeature::ShowGenerator() {
    m_panel->setEnabled(true);
    try {
        m_flow.ShowGenerator();
    } catch (const std::exception& e) {
        m_prompter.Show(QString::fromLocal8Bit(e.what()));
    }
}

void CorrectionFeature::Activate() {
    try {
        m_flow.Activate();
    } catch (const std::exception& e) {
        m_prompter.Show(QString::fromLocal8Bit(e.what()));
    }
}

void CorrectionFeature::ShowResults(const correction::CheckOutcome& checked,
                                    const correction::ChordTables& tables) {
    playback::MidiOutput* midi = Midi();
    const bool midiOpen = midi && midi->MidiIsOpen();
    const correction::ResultDisplay display = correction::ShowResultsDisplay(
        checked.verdict, m_state.messages, midiOpen, m_state.score, tables);
    m_panel->ShowDisplay(display);
    m_faults.clear();
    // Faults are listed only for a verdict without congratulation, so after a congratulation the
    // list and the panel lines are empty.
    if (!checked.verdict.congratulation) {
        m_faults =
            correction::ListFaults(checked.findings, m_state.score, tables, m_state.messages);
    }
    QStringList lines;
    for (const correction::Fault& fault : m_faults) {
        lines << fault.Line();
    }
    m_panel->ShowFaults(lines);
    m_panel->ShowAdviceButtons(!checked.verdict.congratulation);
    const int slot = display.firstSlot;
    // Scrolling to the first slot is given as a callback to the panel's Show.
    m_panels.Show(SidePanelKind::Correction, m_panel,
                  correction::view::CorrectionWindow::kWidthTwips, 0,
                  [this, slot] { ScrollToSlot(slot); });
    // A faultless verdict animates only when the display asks for a congratulation; a faulty one
    // beeps.
    if (checked.verdict.congratulation) {
        if (display.congratulation) {
            StartCongratulation();
        }
    } else {
        m_prompter.Beep();
    }
    correction::Correction::PaintVerdict(m_state.score, checked.verdict);
    m_window.ScorePanel()->Refresh();
}

// A row outside the fault list, such as −1, is ignored.
void CorrectionFeature::ChooseFault(int row) {
    if (row < 0 || static_cast<size_t>(row) >= m_faults.size()) {
        return;
    }
    editor::RepaintFaultMarks(m_state.score, MarksOfFault(m_faults, static_cast<size_t>(row)));
    ScrollToSlot(m_faults[static_cast<size_t>(row)].slot);
    m_window.ScorePanel()->Refresh();
}

void CorrectionFeature::ForgetFaults() {
    m_faults.clear();
    if (m_panel) {
        m_panel->ClearFaults();
    }
}

void CorrectionFeature::ScrollToSlot(int slot) {
    // The first fault comes into view: the narrower score has been scrolled back to its
    // start; page on until the slot's column is inside the visible part.
    editor::view::ScoreView* view = m_window.ScorePanel();
    // Slot 0 or less, or a score without a scroll bar, needs no scrolling.
    if (slot <= 0 || view->ScrollBar()->isHidden()) {
        return;
    }
    // For example, slot 3 gives x 220, so the canvas range 190 to 280 must lie inside the
    // viewport.
    const int x = 50 * slot + 70;
    const auto visible = [&](int value) {
        const int left =
            -editor::CanvasLeftOfScroll(value, view->ViewportWidth(), view->CanvasWidth());
        return x - 30 >= left && x + 60 <= left + view->ViewportWidth();
    };
    if (visible(view->ScrollValue())) {
        return;
    }
    // Scroll values 0 to 100 are tried in order and the first that shows the slot is taken; if
    // none does, the scroll stays as it is.
    for (int value = 0; value <= 100; ++value) {
        if (visible(value)) {
            view->SetScrollValue(value);
            return;
        }
    }
}

// When the correction window is the current side panel, SidePanels closes it and runs the
// callbacks set in the constructor; otherwise the same reset is done here by hand.
void CorrectionFeature::CloseCorrection() {
    ForgetFaults();
    if (m_panels.Panel() == m_panel) {
        m_panels.Close(0);
    } else {
        m_flow.SetTag(CorrectionTag::Generator);
        m_panel->setEnabled(false);
        m_panel->hide();
    }
}

// The duck walks only for exercises of six or more measures. It starts one duck width beyond the
// canvas's right edge, and one DuckTick places it before it is shown.
void CorrectionFeature::StartCongratulation() {
    m_congratulation.Start();
    m_congratulationTimer.start();
    if (m_state.score.Exercise.MeasureCount >= 6) {
        m_duckX = m_window.ScorePanel()->CanvasWidth() + kDuckSize;
        DuckTick();
        m_duck->show();
        m_duck->raise();
        m_duckTimer.start();
    }
}

void CorrectionFeature::DuckTick() {
    // One pixel to the left every 10 ms; gone past the left edge the walk ends.
    --m_duckX;
    // For example, on an 800-pixel canvas m_duckX starts at 832 and falls to −51 after 883 ticks,
    // about 8.8 seconds.
    if (m_duckX < -50) {
        m_duckTimer.stop();
        m_duck->hide();
        return;
    }
    const editor::view::ScoreView* view = m_window.ScorePanel();
    const QWidget* viewport = view->Viewport(0);
    // While the duck hops it is not moved here, so the hop's vertical moves are not overwritten;
    // the walk goes on from the new m_duckX afterwards.
    if (!m_duckHop.Running()) {
        m_duck->move(viewport->x() + view->ToScreen(view->CanvasLeft() + m_duckX),
                     viewport->y() + view->ToScreen(kDuckTop));
    }
}

// The note gets back the top it had before hopping, if it still exists, and the id is cleared so
// no later call restores it twice.
void CorrectionFeature::EndNoteHop() {
    m_noteHop.Stop();
    if (document::Element* note = m_state.score.Notes.Find(m_hoppingNote)) {
        note->Top = m_hoppingTop;
    }
    m_hoppingNote = 0;
}

// A closed MIDI output stops the animation. Otherwise the previous hop ends first, so each note is
// back in place before the next step picks its note.
void CorrectionFeature::CongratulationTick() {
    playback::MidiOutput* midi = Midi();
    if (midi && midi->Closed()) {
        m_congratulationTimer.stop();
        return;
    }
    EndNoteHop();
    const bool tagIsNone = !m_panel || m_flow.Tag() == CorrectionTag::None;
    const correction::Congratulation::Step step =
        m_congratulation.Tick(m_state.score, tagIsNone, m_duckTimer.isActive());
    if (midi) {
        midi->midiShortMsg(step.release, 0);
    }
    m_editing.Editor().ClearSelection(false);
    editor::view::ScoreView* view = m_window.ScorePanel();
    if (step.end) {
        m_congratulationTimer.stop();
        m_duckTimer.stop();
        m_duck->hide();
        if (m_panel) {
            m_panel->ClearExplanation();
        }
        m_flow.SetTag(CorrectionTag::None);
        view->Refresh();
        return;
    }
    if (midi) {
        midi->midiShortMsg(step.note, 60);
    }
    // If the step's element is not in the score, the note is not coloured and no hop starts, but
    // the view is still repainted.
    if (document::Element* note = m_state.score.Notes.Find(step.element)) {
        note->ForeColor = step.colour;
        m_hoppingNote = step.element;
        m_hoppingTop = note->Top;
        // The note hops 20 px and drops back; its place in the score is restored exactly.
        StartHop(m_noteHop, 20, [this, view](int offset) {
            if (document::Element* n = m_state.score.Notes.Find(m_hoppingNote)) {
                n->Top = m_hoppingTop - static_cast<float>(offset);
                view->Refresh();
            }
            // An offset of 0 ends the hop, and clearing the id then means a later EndNoteHop finds
            // no note to restore.
            if (offset == 0) {
                m_hoppingNote = 0;
            }
        });
    }
    view->Refresh();
}

}  // namespace quillane::app::view
