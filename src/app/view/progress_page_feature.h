// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/view/browser_feature.h"
#include "record/attempt.h"
#include "record/next_exercise.h"
#include "ui/qt_file_dialogs.h"

namespace quillane::app::view {

// The View menu's "学習記録" (mnuViewRecord): the student's record as a page in the content
// browser, written afresh from the record each time it is chosen. Its exercise link opens the
// exercise as the catalogue's links do; its export link is not followed but saves the record
// as CSV where the user chooses.
class ProgressPageFeature {
public:
    // The parts of the program state the feature works on.
    struct State {
        const ShellState& shell;
        record::IAttemptSource* attempts = nullptr;  // none: an empty record
    };

    ProgressPageFeature(State state, BrowserFeature& browser, core::IPrompter& prompter,
                        CommandDispatcher& dispatcher, QWidget* dialogParent,
                        document::IFileDialogs* dialogs = nullptr);
    // Gives the browser back its own navigation rule.
    ~ProgressPageFeature();
    ProgressPageFeature(const ProgressPageFeature&) = delete;
    ProgressPageFeature& operator=(const ProgressPageFeature&) = delete;

    void SetAttemptSource(record::IAttemptSource* attempts) { m_state.attempts = attempts; }

    // Writes the page and shows it in the browser.
    void Show();
    // The export link's command.
    void Export();

    // Where the page is written and the address its export link points to.
    QString PagePath() const;
    QUrl ExportAddress() const;

private:
    std::vector<record::Attempt> Attempts() const;

    State m_state;
    QPointer<browser::view::WebView> m_view;  // the window may go before the feature
    std::function<bool(const QUrl&, bool)> m_browserRule;
    core::IPrompter& m_prompter;
    std::unique_ptr<ui::QtFileDialogs> m_ownDialogs;
    document::IFileDialogs* m_dialogs;
    QTemporaryDir m_pageDir;
    std::vector<record::LibraryExercise> m_library;
    bool m_libraryRead = false;
    QString m_lastFolder;
};

}  // namespace quillane::app::view
