// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "app/command_dispatcher.h"
#include "app/options.h"
#include "app/program_state.h"
#include "app/view/help_window.h"
#include "app/view/score_window.h"

class QComboBox;
class QSpinBox;
class QLabel;
class QStackedWidget;
class QTabBar;

namespace quillane::editor {
class IHintPanel;
}

namespace quillane::app::view {

// The options window frmOptions: the tab strip with the page "Language" (the list of
// key-name languages) and the page "自動保存" (the autosave interval in seconds, 0 for none);
// "更新" applies, "OK" applies and closes, "ｷｬﾝｾﾙ" (Esc) closes.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(KeyNameLanguage language, const core::MessageTable& messages,
                  QWidget* parent = nullptr);

    QComboBox* Languages() const { return m_languages; }
    QSpinBox* AutosaveSeconds() const { return m_autosave; }
    QTabBar* Tabs() const { return m_tabs; }
    // Called with the chosen language and autosave interval by "更新" and "OK".
    std::function<void(KeyNameLanguage language)> onApply;
    std::function<void(int seconds)> onApplyAutosave;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QComboBox* m_languages = nullptr;
    QSpinBox* m_autosave = nullptr;
};

// The version box frmAbout.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(const QString& appFolder, QWidget* parent = nullptr);
};

// The options, hint, help and version commands in the running program.
class OptionsFeature {
public:
    // The parts of the program state the feature works on.
    struct State {
        document::Score& score;
        document::SettingsRecord& settings;
        ShellState& shell;
        core::MessageTable& messages;
        core::MessageTable& hints;
        DocumentSession& session;
    };

    OptionsFeature(State state, ScoreWindow& score, core::IPrompter& prompter,
                   CommandDispatcher& dispatcher, editor::IHintPanel* hintPanel,
                   QWidget* dialogParent);
    ~OptionsFeature();

    // Applies a key-name language: the setting, the score view and the "Key" panel.
    void ApplyLanguage(KeyNameLanguage language);
    // Opens the help window on its contents (index = false) or its keyword index.
    void ShowHelp(bool index);
    HelpWindow* Help() const { return m_help; }

private:
    class HintPanel;

    State m_state;
    ScoreWindow& m_score;
    core::IPrompter& m_prompter;
    QWidget* m_dialogParent;
    std::unique_ptr<HintPanel> m_hintPanel;
    QPointer<HelpWindow> m_help;
};

}  // namespace quillane::app::view
