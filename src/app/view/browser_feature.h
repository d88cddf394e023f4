// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/command_dispatcher.h"
#include "app/frame_layout.h"
#include "app/program_state.h"
#include "app/view/browser_window.h"
#include "app/view/score_window.h"
#include "browser/catalogue_marks.h"
#include "browser/content_browser.h"
#include "browser/layout_modes.h"
#include "browser/view/web_view.h"

class QComboBox;

namespace quillane::app::view {

// The content browser in the running program: the web view in the browser window, the
// harmony links that open exercises in the score window, the browser toolbar, the hidden
// address history, the keys passed on to the score, printing the commentary or the
// catalogue, the home page, and the all-display and flip layout modes with their
// animations. Built once the browser window exists.
class BrowserFeature : public QObject, public browser::IContentBrowserHost {
    Q_OBJECT
public:
    // The parts of the program state the feature works on.
    struct State {
        LayoutState& layout;
        document::SettingsRecord& settings;
        ShellState& shell;
        core::CommandStateTable& commands;
        DocumentSession& session;
    };

    struct Links {
        std::function<void()> applyLayout;          // puts the windows where the layout says
        std::function<void()> focusMainCanvas;      // the score's main canvas takes the focus
        std::function<void()> activateScoreWindow;  // the score window's activation runs
        std::function<void()> placeSidePanel;       // the side panel follows the score window
        QWidget* dialogParent = nullptr;
    };

    BrowserFeature(State state, BrowserWindow& browser, ScoreWindow& score, FrameLayout& layout,
                   core::IPrompter& prompter, CommandDispatcher& dispatcher, Links links);
    ~BrowserFeature() override;

    browser::ContentBrowser& Logic() { return *m_logic; }
    browser::view::WebView* View() const { return m_view; }
    QComboBox* AddressBox() const { return m_address; }

    // Loads the starting address of the browser window.
    void Load();
    // Toolbar button of the browser window, by key.
    void ToolbarClick(const QString& key);
    // Opens a print window for FrameAddress(index) (1 commentary, 2 catalogue).
    void PrintBrowser(int index);
    // The window-choice dialog, then PrintBrowser.
    void PrintBrowserCommand();
    // The all-display toggle and the flip; both animate in 10 ms steps.
    void ToggleAllDisplay();
    void Flip();
    bool Animating() const { return m_animation.isActive(); }
    bool AllDisplayOn() const override;

    // The product's home page: a setting whose default is the local introduction page.
    QString ProductHomePage() const;

    // Where the catalogue's marks come from; without a source the catalogue shows none.
    void SetCatalogueMarks(std::function<std::vector<browser::CatalogueMark>()> source);
    // Writes the marks into every catalogue page the browser shows (the page itself and its
    // frames); the shipped pages stay as they are.
    void RefreshCatalogueMarks();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // IContentBrowserHost
    bool SaveCheck() override;
    void LeaveAllDisplay() override;
    void OpenInScoreWindow(const QString& path) override;

private:
    void Navigate(const QString& address, bool fromAddressBox);
    void NavigationDone();
    void RunSteps(std::vector<std::function<void()>> steps, std::function<void()> done);
    void FinishAllDisplay(bool entering);

    State m_state;
    BrowserWindow& m_browser;
    ScoreWindow& m_score;
    FrameLayout& m_layout;
    core::IPrompter& m_prompter;
    Links m_links;
    std::unique_ptr<browser::ContentBrowser> m_logic;
    QPointer<BrowserWindow> m_alive;  // the window may go before the feature
    browser::view::WebView* m_view = nullptr;
    QComboBox* m_address = nullptr;
    QTimer m_busyTimer;  // timTimer: 5 ms, stops once the page is no longer busy
    QTimer m_animation;  // 10 ms animation steps
    std::vector<std::function<void()>> m_steps;
    std::function<void()> m_stepsDone;
    size_t m_nextStep = 0;
    std::vector<bool> m_savedMenus;
    bool m_trackAddress = false;  // the running navigation came from the start or the box
    bool m_guard = false;         // the history is being rewritten: no navigation
    std::function<std::vector<browser::CatalogueMark>()> m_catalogueMarks;
};

}  // namespace quillane::app::view
