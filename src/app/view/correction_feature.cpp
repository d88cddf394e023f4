#include "app/view/correction_feature.h"

#include "app/shell.h"
#include "editor/view/score_view.h"

namespace quillane::app::view {

class CorrectionFeature::Host : public correction::ICorrectCommandHost {
public:
    explicit Host(editor::NoteEditor& editor) : m_editor(editor) {}
    void CommitKeyboardNote() override { m_editor.CommitKeyboardNote(); }
    void ClearHighlighting() override { m_editor.ClearSelection(true); }

private:
    editor::NoteEditor& m_editor;
};

CorrectionFeature::CorrectionFeature(ProgramState& state, ScoreWindow& window,
                                     core::IPrompter& prompter, CommandDispatcher& dispatcher,
                                     EditorFeature& editing, std::function<Shell*()> shell)
    : m_state(state),
      m_window(window),
      m_prompter(prompter),
      m_shell(std::move(shell)),
      m_host(std::make_unique<Host>(editing.Editor())) {
    dispatcher.Register(QStringLiteral("mnuFileCorrect"), [this] { Correct(); });
}

CorrectionFeature::~CorrectionFeature() = default;

void CorrectionFeature::Correct() {
    // The catalogue is resolved for the rules once it has been loaded.
    if (!m_correction) {
        m_correction = std::make_unique<correction::Correction>(m_state.chords);
    }
    editor::view::ScoreView* view = m_window.ScorePanel();
    const correction::CorrectCommandOutcome outcome =
        m_correction->CorrectCommand(m_state.score, m_state.messages, m_prompter, *m_host);
    view->Refresh();
    if (!outcome.openCorrectionWindow) {
        return;
    }
    if (m_state.editor.Mode == 3) {
        if (Shell* shell = m_shell()) {
            shell->EnterMode(1);
        }
    }
    const correction::CheckOutcome checked =
        m_correction->Check(m_state.score.Exercise, outcome.extraction.tables);
    if (!checked.ok) {
        m_prompter.Show(checked.failure);
        return;
    }
    correction::Correction::PaintVerdict(m_state.score, checked.verdict);
    view->Refresh();

    QString text = checked.verdict.HeadlineText(m_state.messages);
    const QString explanation = checked.verdict.ExplanationText(m_state.messages);
    if (!explanation.isEmpty()) {
        text += QStringLiteral("\n\n") + explanation;
    }
    const QStringList lines = checked.verdict.ListTexts(m_state.messages);
    if (!lines.isEmpty()) {
        text += QStringLiteral("\n\n・") + lines.join(QStringLiteral("\n・"));
    }
    m_prompter.Show(text, core::IPrompter::Icon::Information);
    view->Canvas(document::kMainCanvas)->setFocus();
}

}  // namespace quillane::app::view
