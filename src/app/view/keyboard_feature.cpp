// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/keyboard_feature.h"

#include <QSlider>

#include "app/shell.h"
#include "core/pitch.h"
#include "editor/view/score_view.h"

namespace quillane::app::view {

// The key handler gets this feature as its host through `*this`; `m_keys` is declared last, so the
// chord feature, dispatcher, window and shell getter it reaches through the host are already set
// when it is built.
KeyboardFeature::KeyboardFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                                 CommandDispatcher& dispatcher, EditorFeature& editing,
                                 ChordFeature& chords, std::function<Shell*()> shell)
    : m_state(state),
      m_window(window),
      m_prompter(prompter),
      m_dispatcher(dispatcher),
      m_chords(chords),
      m_shell(std::move(shell)),
      m_keys(std::make_unique<editor::KeyHandler>(editing.Editor(), editing.Accidentals(),
                                                  state.commands, *this)) {
    editor::view::ScoreView* view = m_window.ScorePanel();
    // Each key press in the score view goes to the handler as a key on the main canvas. The view
    // is refreshed right after, so any change the key made to the score shows at once.
    connect(view, &editor::view::ScoreView::keyPressed, this,
            [this, view](int key, Qt::KeyboardModifiers modifiers, const QString&) {
                m_keys->KeyDown({key, modifiers, document::kMainCanvas});
                view->Refresh();
            });
}

KeyboardFeature::~KeyboardFeature() = default;

void KeyboardFeature::CancelChordHint() {
    m_chords.Boxes().CancelHint();
}

int KeyboardFeature::FindChordBox(int slot) const {
    return m_chords.Boxes().FindChordBox(slot);
}

int KeyboardFeature::FirstChordBox() const {
    return m_chords.Boxes().FirstChordBox();
}

void KeyboardFeature::SelectChordBox(int box) {
    m_chords.Boxes().SelectChordBox(box);
}

// Reads the chord box window's `errorShown` flag, so the handler can tell whether a chord member
// error is already on screen.
bool KeyboardFeature::ChordMemberErrorShown() const {
    return m_chords.Boxes().Window().errorShown;
}

void KeyboardFeature::OpenChordDialog(const QString& digit) {
    m_chords.OpenChordDialog(digit);
}

void KeyboardFeature::RunCommand(const QString& name) {
    m_dispatcher.Run(name);
}

// The glyph goes straight to the shell, so the menu's checked note value can differ from the glyph
// the keys chose.
void KeyboardFeature::ChooseNoteValueByKey(int value) {
    // The keys change the glyph and the "Note" button's image but not the menu checks.
    QString glyph = core::GlyphOfNoteValue(value);
    // The glyph "w" is always kept as it is; any other glyph is upper-cased while
    // `mnuSelectReverse` is checked.
    if (glyph != QStringLiteral("w") &&
        m_state.commands.IsChecked(QStringLiteral("mnuSelectReverse"))) {
        glyph = glyph.toUpper();
    }
    // Before the shell exists the getter gives null, and the key changes nothing.
    if (Shell* shell = m_shell()) {
        shell->SetCurrentGlyph(glyph);
    }
}

int KeyboardFeature::Tempo() const {
    const QSlider* slider = m_window.TempoSlider();
    // Without a tempo slider the tempo reads as 0.
    return slider ? slider->value() : 0;
}

bool KeyboardFeature::SetTempo(int value) {
    QSlider* slider = m_window.TempoSlider();
    if (!slider) {
        return false;
    }
    // Example: with a range of 40 to 200, a value of 250 shows the message with 40 and 200, leaves
    // the slider unchanged and returns false; 40 and 200 themselves are accepted.
    if (value < slider->minimum() || value > slider->maximum()) {
        // The slider keeps its range: the value is refused with the handler's message.
        ShowError(QStringLiteral("テンポは %1～%2 の範囲で指定してください。")
                      .arg(slider->minimum())
                      .arg(slider->maximum()));
        return false;
    }
    slider->setValue(value);
    return true;
}

editor::ScrollPosition KeyboardFeature::Scroll() const {
    const editor::view::ScoreView* view = m_window.ScorePanel();
    editor::ScrollPosition p;
    p.value = view->ScrollValue();
    p.canvasLeft = static_cast<float>(view->CanvasLeft());
    p.viewportWidth = static_cast<float>(view->ViewportWidth());
    // The bar counts as visible only when the canvas is wider than the viewport, e.g. canvas 1200
    // and viewport 800 give true, and 800 and 800 give false.
    p.barVisible = view->CanvasWidth() > view->ViewportWidth();
    return p;
}

void KeyboardFeature::SetScrollValue(int value) {
    m_window.ScorePanel()->SetScrollValue(value);
}

void KeyboardFeature::ShowError(const QString& description) {
    m_prompter.Show(description);
}

}  // namespace quillane::app::view
