// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/options_feature.h"

#include "core/message_ids.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>

#include "app/autosave.h"
#include "app/hint_command.h"
#include "app/options.h"
#include "app/view/help_window.h"
#include "app/view/splash_window.h"
#include "editor/chord_boxes.h"

namespace quillane::app::view {

namespace {
// Converts twips at 15 per pixel with integer division, which truncates: `Px(6150)` is 410,
// `Px(4920)` is 328 and `Px(330)` is 22.
constexpr int Px(int twips) {
    return twips / 15;
}

// Moves the window so its centre meets the centre of the primary screen's free area. With no
// primary screen the window stays where it is.
void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = QApplication::primaryScreen()) {
        window->move(screen->availableGeometry().center() - window->rect().center());
    }
}
}  // namespace

// Tabs and pages are added in the same order, tab 0 with the language page and tab 1 with the
// autosave page. The `currentChanged` link then shows the page with the tab's own index; adding a
// tab without its page, or in another order, would pair them wrongly.
OptionsDialog::OptionsDialog(KeyNameLanguage language, const core::MessageTable& messages,
                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("ｵﾌﾟｼｮﾝ"));
    setModal(true);
    setFixedSize(Px(6150), Px(4920));
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tbsOptions"));
    m_tabs->addTab(QStringLiteral("Language"));
    m_tabs->setGeometry(Px(120), Px(120), Px(5800), Px(400));
    m_pages = new QStackedWidget(this);
    m_pages->setGeometry(Px(120), Px(520), Px(5800), Px(3300));
    auto* page = new QWidget(m_pages);
    auto* label = new QLabel(messages.Text(core::msg::kKeyNameLanguageQuestion) + "\n\n" +
                                 messages.Text(core::msg::kKeyNameLanguageExample),
                             page);
    label->setObjectName(QStringLiteral("lblLanguage"));
    label->setWordWrap(true);
    label->setGeometry(Px(240), Px(240), Px(5300), Px(1600));
    m_languages = new QComboBox(page);
    m_languages->setObjectName(QStringLiteral("cmbLanguage"));
    m_languages->addItems(
        {QStringLiteral("ドイツ語"), QStringLiteral("英語"), QStringLiteral("日本語")});
    // The item order must match the `KeyNameLanguage` values 0 to 2, because the chosen index is
    // cast straight back to the enum on apply. A stored value outside 0..2 selects the nearest end
    // item.
    m_languages->setCurrentIndex(std::clamp(static_cast<int>(language), 0, 2));
    m_languages->setGeometry(Px(240), Px(2000), Px(2400), Px(330));
    m_pages->addWidget(page);

    m_tabs->addTab(QStringLiteral("自動保存"));
    auto* autosavePage = new QWidget(m_pages);
    auto* autosaveLabel = new QLabel(
        QStringLiteral("保存されていない解答を、回復用ファイルに一定の間隔で書き込みます。"
                       "異常終了のあと、次の起動時に復元できます。\n\n"
                       "間隔（秒、0 で自動保存しない）:"),
        autosavePage);
    autosaveLabel->setWordWrap(true);
    autosaveLabel->setGeometry(Px(240), Px(240), Px(5300), Px(1600));
    m_autosave = new QSpinBox(autosavePage);
    m_autosave->setObjectName(QStringLiteral("spnAutosave"));
    // The spin box only accepts 0 to `kMaxAutosaveSeconds` and starts at the interval now in
    // force.
    m_autosave->setRange(0, app::kMaxAutosaveSeconds);
    m_autosave->setValue(app::AutosaveIntervalSeconds());
    m_autosave->setGeometry(Px(240), Px(2000), Px(1600), Px(330));
    m_pages->addWidget(autosavePage);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    auto* apply = new QPushButton(QStringLiteral("更新"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    apply->setObjectName(QStringLiteral("cmdApply"));
    ok->setGeometry(Px(2400), Px(4080), Px(1095), Px(375));
    cancel->setGeometry(Px(3600), Px(4080), Px(1095), Px(375));
    apply->setGeometry(Px(4800), Px(4080), Px(1095), Px(375));
    ok->setDefault(true);
    // Both callbacks read the widgets at the moment of the click, and each one runs only if the
    // owner has set it.
    const auto applyNow = [this] {
        if (onApply) {
            onApply(static_cast<KeyNameLanguage>(m_languages->currentIndex()));
        }
        if (onApplyAutosave) {
            onApplyAutosave(m_autosave->value());
        }
    };
    connect(apply, &QPushButton::clicked, this, applyNow);
    // OK applies first and then closes. Cancel only rejects and calls no callback, so anything
    // already applied with "更新" stays in force.
    connect(ok, &QPushButton::clicked, this, [this, applyNow] {
        applyNow();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    CentreOnScreen(this);
}

void OptionsDialog::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab: the next tab, after the last the first.
    if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier)) {
        // The index wraps: with 2 tabs, index 1 gives (1 + 1) % 2 = 0.
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + 1) % m_tabs->count());
        return;
    }
    // Every other key goes to `QDialog`, which closes on Esc through reject and presses the
    // default OK button on Enter.
    QDialog::keyPressEvent(event);
}

// Unlike the options window, this box is laid out in plain pixels rather than through `Px`.
AboutDialog::AboutDialog(const QString& appFolder, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報 "));
    setModal(true);
    setFixedSize(360, 200);
    auto* picture = new QLabel(this);
    // The folder is joined to the icon path with no separator, so it must end with one.
    picture->setPixmap(QIcon(appFolder + QStringLiteral("icons/Ahiru.svg")).pixmap(64, 64));
    picture->setGeometry(20, 20, 64, 64);
    auto* product = new QLabel(QStringLiteral("Quillane 和声学習"), this);
    product->setGeometry(100, 24, 240, 24);
    QFont font = product->font();
    font.setPointSize(font.pointSize() + 3);
    font.setBold(true);
    product->setFont(font);
    auto* version = new QLabel(SplashWindow::VersionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setGeometry(100, 60, 240, 24);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(250, 150, 90, 30);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// The hint panel beside the score as the hint command sees it: in use while it shows the
// exercise's advice or the chord-input hint (the file details leave it disabled).
class OptionsFeature::HintPanel : public IHintSidePanel {
public:
    // `m_panel` may be null; then the tag is empty, the panel is never in use, and closing or
    // showing does nothing.
    explicit HintPanel(editor::IHintPanel* panel) : m_panel(panel) {}
    QString Tag() const override { return m_panel ? m_panel->ShownKind() : QString(); }
    // Only the tags "Hint" and "Chord" count as in use; any other kind, or an empty tag, is false.
    bool InUse() const override {
        const QString kind = Tag();
        return kind == QLatin1String("Hint") || kind == QLatin1String("Chord");
    }
    void Focus() override {}
    void CloseSidePanel() override {
        if (m_panel) {
            m_panel->Close();
        }
    }
    void ShowEnabled(const QString& text, const QString& tag) override {
        if (m_panel) {
            m_panel->Show(text, tag);
        }
    }

private:
    editor::IHintPanel* m_panel;
};

// Each command builds its dialog on the stack when it runs, so every opening reflects the current
// settings. `exec` blocks until the dialog closes.
OptionsFeature::OptionsFeature(State state, ScoreWindow& score, core::IPrompter& prompter,
                               CommandDispatcher& dispatcher, editor::IHintPanel* hintPanel,
                               QWidget* dialogParent)
    : m_state(state),
      m_score(score),
      m_prompter(prompter),
      m_dialogParent(dialogParent),
      m_hintPanel(std::make_unique<HintPanel>(hintPanel)) {
    dispatcher.Register(QStringLiteral("mnuViewOptions"), [this] {
        OptionsDialog dialog(static_cast<KeyNameLanguage>(m_state.settings.KeyNameLanguage),
                             m_state.messages, m_dialogParent);
        dialog.onApply = [this](KeyNameLanguage language) { ApplyLanguage(language); };
        // The interval is stored and the session told only on a real change, so pressing "更新" and
        // then OK with the same value announces it once.
        dialog.onApplyAutosave = [this](int seconds) {
            if (seconds != AutosaveIntervalSeconds()) {
                SetAutosaveIntervalSeconds(seconds);
                m_state.session.AnnounceAutosaveIntervalChanged();
            }
        };
        dialog.exec();
    });
    dispatcher.Register(QStringLiteral("mnuHelpAbout"), [this] {
        AboutDialog dialog(m_state.shell.AppFolder, m_dialogParent);
        dialog.exec();
    });
    // The hint command receives the exercise's measure count and advice, the hint and message
    // tables, and the panel adapter.
    dispatcher.Register(QStringLiteral("mnuHelpHint"), [this] {
        RunHintCommand(m_state.score.Exercise.MeasureCount, m_state.score.Exercise.Advice,
                       m_state.hints, m_state.messages, *m_hintPanel);
    });
    dispatcher.Register(QStringLiteral("mnuHelpContents"), [this] { ShowHelp(false); });
    dispatcher.Register(QStringLiteral("mnuHelpSearchForHelpOn"), [this] { ShowHelp(true); });
}

// `m_help` is a `QPointer` to a window created with no parent, so the feature deletes it here. If
// the window is already gone, `data()` is null and the delete does nothing.
OptionsFeature::~OptionsFeature() {
    delete m_help.data();
}

// The setting and the score view always change. The "Key" panel is replaced only when the key text
// for the language is non-empty; otherwise it keeps its old text.
void OptionsFeature::ApplyLanguage(KeyNameLanguage language) {
    m_state.settings.KeyNameLanguage = static_cast<int16_t>(language);
    m_score.ScorePanel()->SetKeyNameLanguage(static_cast<int>(language));
    const QString text = KeyPanelTextForLanguage(m_state.score, language);
    if (!text.isEmpty()) {
        m_score.StatusBar()->SetPanel(QStringLiteral("Key"), text);
    }
}

// The help window is made on first use and reused after that. If the collection cannot be opened,
// the window is deleted and `m_help` stays null, so the next call tries again.
void OptionsFeature::ShowHelp(bool index) {
    if (!m_help) {
        auto* help = new HelpWindow(m_state.shell.HelpFile);
        if (!help->Ok()) {
            delete help;
            // The message box takes the title of the parent's top-level window, or "Quillane" when
            // there is no parent.
            const QString title = m_dialogParent ? m_dialogParent->window()->windowTitle()
                                                 : QStringLiteral("Quillane");
            m_prompter.Show(QStringLiteral("ﾍﾙﾌﾟの目次を表示できません。 "
                                           "このﾌﾟﾛｼﾞｪｸﾄに関連付けられたﾍﾙﾌﾟが存在しません。"),
                            core::IPrompter::Icon::Information, core::IPrompter::Buttons::Ok,
                            title);
            return;
        }
        m_help = help;
    }
    if (index) {
        m_help->ShowIndex();
    } else {
        m_help->ShowContents();
    }
}

}  // namespace quillane::app::view
