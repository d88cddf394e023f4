// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/progress_page_feature.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include "record/progress_page.h"
#include "record/record_csv.h"

namespace quillane::app::view {

ProgressPageFeature::ProgressPageFeature(State state, BrowserFeature& browser,
                                         core::IPrompter& prompter, CommandDispatcher& dispatcher,
                                         QWidget* dialogParent, document::IFileDialogs* dialogs)
    : m_state(state),
      m_view(browser.View()),
      m_prompter(prompter),
      m_dialogs(dialogs) {
    // A dialogs object may be passed in. Without one, the feature makes and owns a QtFileDialogs
    // under dialogParent.
    if (m_dialogs == nullptr) {
        m_ownDialogs = std::make_unique<ui::QtFileDialogs>(dialogParent);
        m_dialogs = m_ownDialogs.get();
    }
    // This is the starting folder for the first CSV export; later exports start where the last one
    // was written.
    m_lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dispatcher.Register(QStringLiteral("mnuViewRecord"), [this] { Show(); });

    // The export link is a command, not a page: it is taken before the browser decides on
    // the navigation, after the web view's own call has returned (the save dialog is modal).
    browser::view::ContentPage* page = m_view->Page();
    // The browser's own rule is kept so other links still reach it, and so the destructor can put
    // it back.
    m_browserRule = page->onNavigation;
    page->onNavigation = [this](const QUrl& url, bool isMainFrame) {
        // A trailing slash on either side does not stop the match. Returning false cancels the
        // navigation. The export runs on the next event-loop turn with m_view as context, so it is
        // dropped if the view is destroyed first.
        if (url.matches(ExportAddress(), QUrl::StripTrailingSlash)) {
            QTimer::singleShot(0, m_view, [this] { Export(); });
            return false;
        }
        // With no earlier rule, every other link is allowed.
        return m_browserRule ? m_browserRule(url, isMainFrame) : true;
    };
}

ProgressPageFeature::~ProgressPageFeature() {
    // If the window has already gone, there is no page to give the rule back to.
    if (m_view) {
        m_view->Page()->onNavigation = m_browserRule;
    }
}

QString ProgressPageFeature::PagePath() const {
    // The page lives in the temporary directory owned by the feature and is rewritten at the same
    // path on every Show.
    return m_pageDir.filePath(QStringLiteral("record.html"));
}

QUrl ProgressPageFeature::ExportAddress() const {
    // A local-file URL beside the page. It is only matched in the navigation rule, never followed.
    return QUrl::fromLocalFile(m_pageDir.filePath(QStringLiteral("export-record.csv")));
}

std::vector<record::Attempt> ProgressPageFeature::Attempts() const {
    // Without an attempt source the page and the export both see an empty record.
    return m_state.attempts != nullptr ? m_state.attempts->Attempts()
                                       : std::vector<record::Attempt>{};
}

void ProgressPageFeature::Show() {
    // The exercise library is read only once per feature, even when that first read finds nothing.
    if (!m_libraryRead) {
        m_library = record::ReadExerciseLibrary(m_state.shell.AppFolder);
        m_libraryRead = true;
    }
    record::ProgressPageInput input;
    input.attempts = Attempts();
    input.library = m_library;
    input.contentFolder = QUrl::fromLocalFile(m_state.shell.AppFolder +
                                              QString::fromLatin1(document::kContentFolderName) +
                                              QLatin1Char('/'));
    input.exportAddress = ExportAddress();
    QSaveFile file(PagePath());
    // Checked in order: the temporary directory, opening, writing, then commit. QSaveFile replaces
    // the page only on commit, so any failure leaves the previous page as it was. The message
    // shows the directory's error when the directory itself could not be made.
    if (!m_pageDir.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(record::ProgressPageHtml(input).toUtf8()) < 0 || !file.commit()) {
        m_prompter.Show(QStringLiteral("学習記録のページを作れませんでした。\n%1")
                            .arg(m_pageDir.isValid() ? file.errorString()
                                                     : m_pageDir.errorString()),
                        core::IPrompter::Icon::Warning);
        return;
    }
    // The page is still written when the view is gone; it is just not shown.
    if (m_view) {
        m_view->Navigate(PagePath());
    }
}

void ProgressPageFeature::Export() {
    const std::optional<QString> written =
        record::ExportRecord(Attempts(), *m_dialogs, m_prompter, m_lastFolder);
    // The remembered folder moves only when a file was actually written; a cancel leaves it as it
    // was.
    if (written) {
        m_lastFolder = QFileInfo(*written).absolutePath();
    }
}

}  // namespace quillane::app::view
