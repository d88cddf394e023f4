// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/browser_feature.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "browser/view/print_windows.h"

namespace quillane::app::view {

namespace {
// The interval between two animation steps of the all-display toggle and the flip.
constexpr int kAnimationStepMs = 10;
// How often the busy timer checks the web view.
constexpr int kBusyPollMs = 5;
// The settings key that can replace the local introduction page as the product's home page.
const QString kProductHomeKey = QStringLiteral("browser/productHomePage");
}  // namespace

// m_alive watches the browser window, so the application-wide key filter stops acting once that
// window is gone. The logic gets this feature as its host.
BrowserFeature::BrowserFeature(State state, BrowserWindow& browser, ScoreWindow& score,
                               FrameLayout& layout, core::IPrompter& prompter,
                               CommandDispatcher& dispatcher, Links links)
    : m_state(state),
      m_browser(browser),
      m_score(score),
      m_layout(layout),
      m_prompter(prompter),
      m_links(std::move(links)),
      m_alive(&browser) {
    m_logic = std::make_unique<browser::ContentBrowser>(state.shell.AppFolder, *this, prompter);

    // The web view fills the page area with no margins.
    m_view = new browser::view::WebView(browser.PageArea());
    m_view->setObjectName(QStringLiteral("brwWebBrowser"));
    auto* pageLayout = new QVBoxLayout(browser.PageArea());
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_view);

    // The hidden address box keeps the history of top-level addresses.
    m_address = new QComboBox(browser.ToolBar());
    m_address->setObjectName(QStringLiteral("cboAddress"));
    m_address->setEditable(true);
    // The position is given in twips and divided down to pixels.
    m_address->move(4500 / kTwipsPerPixel, 60 / kTwipsPerPixel);
    m_address->hide();
    connect(m_address, &QComboBox::activated, this, [this](int) {
        // m_guard is set while NavigationDone refills the list, so that refill starts no
        // navigation.
        if (!m_guard) {
            Navigate(m_address->currentText(), true);
        }
    });
    // Return in the box's edit line navigates too, and the history is tracked for it.
    connect(m_address->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { Navigate(m_address->currentText(), true); });

    // Harmony links reported by the link script, and those that reach the page itself, are
    // handled after the web view's own call has returned: the save question is modal.
    m_view->Bridge()->onHarmonyLink = [this](const QString& address, const QString& target) {
        QTimer::singleShot(0, this,
                           [this, address, target] { m_logic->BeforeNavigate(address, target); });
    };
    // Every frame is reported to the logic. The catalogue marks are redrawn only when the
    // exercises page is shown.
    m_view->Bridge()->onFrameShown = [this](const QString& address, const QString& frame) {
        m_logic->FrameShown(address, frame);
        if (address.endsWith(QStringLiteral("/exercises.html"))) {
            RefreshCatalogueMarks();
        }
    };
    // The return value allows or refuses the navigation. Addresses ending in .hm are always
    // refused here and handed to the logic later. Main-frame navigations are left to the logic,
    // and subframe navigations are allowed.
    m_view->Page()->onNavigation = [this](const QUrl& url, bool isMainFrame) {
        const QString address = url.toString();
        if (address.endsWith(QStringLiteral(".hm"))) {
            QTimer::singleShot(0, this, [this, address] { m_logic->BeforeNavigate(address, {}); });
            return false;
        }
        // Frames report their own names once their document is ready.
        return isMainFrame ? m_logic->BeforeNavigate(address, QString()) : true;
    };
    // Every load, successful or not, ends in NavigationDone.
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool) { NavigationDone(); });

    m_busyTimer.setInterval(kBusyPollMs);
    // The busy timer polls until the view is no longer busy and then stops itself. Navigate and
    // ToolbarClick start it, and Stop stops it.
    connect(&m_busyTimer, &QTimer::timeout, this, [this] {
        if (!m_view->Busy()) {
            m_busyTimer.stop();
        }
    });
    m_animation.setInterval(kAnimationStepMs);
    // Each tick runs one step, then re-applies the layout and places the side panel. An empty list
    // finishes on the first tick.
    connect(&m_animation, &QTimer::timeout, this, [this] {
        if (m_nextStep < m_steps.size()) {
            m_steps[m_nextStep++]();
            if (m_links.applyLayout) {
                m_links.applyLayout();
            }
            if (m_links.placeSidePanel) {
                m_links.placeSidePanel();
            }
        }
        if (m_nextStep >= m_steps.size()) {
            m_animation.stop();
            // done is moved out and the steps are cleared before done runs. This way done can
            // start new steps without its own callback being overwritten.
            auto done = std::move(m_stepsDone);
            m_steps.clear();
            if (done) {
                done();
            }
        }
    });

    browser.onToolbarClick = [this](const QString& key) { ToolbarClick(key); };
    if (QAction* print = browser.ToolAction(QStringLiteral("Print"))) {
        print->setIcon(QIcon(state.shell.AppFolder + QStringLiteral("icons/Print.svg")));
    }
    // Tips are set only on actions the toolbar has; a missing key is skipped.
    const std::pair<const char*, QString> tips[] = {
        {"Back", QStringLiteral("戻る")},   {"Forward", QStringLiteral("進む")},
        {"Stop", QStringLiteral("中止")},   {"Refresh", QStringLiteral("更新")},
        {"Home", QStringLiteral("ホーム")}, {"Flip", QStringLiteral("上下入替")},
        {"Print", QStringLiteral("印刷")}};
    for (const auto& [key, tip] : tips) {
        if (QAction* action = browser.ToolAction(QString::fromLatin1(key))) {
            action->setToolTip(tip);
        }
    }
    // The filter is application-wide so that key presses on any child of the browser window are
    // seen. The destructor removes it again.
    qApp->installEventFilter(this);

    dispatcher.Register(QStringLiteral("mnuFilePrintBrowser"), [this] { PrintBrowserCommand(); });
    dispatcher.Register(QStringLiteral("mnuViewWebBrowser"),
                        [this] { Navigate(ProductHomePage(), false); });
    dispatcher.Register(QStringLiteral("mnuViewZMRBrowserAll"), [this] { ToggleAllDisplay(); });
    dispatcher.Register(QStringLiteral("mnuViewZMRBrowserFlip"), [this] { Flip(); });
}

BrowserFeature::~BrowserFeature() {
    // qApp outlives the feature, so the filter must not be left behind.
    qApp->removeEventFilter(this);
}

QString BrowserFeature::ProductHomePage() const {
    const QString local = m_state.shell.AppFolder +
                          QString::fromLatin1(document::kContentFolderName) +
                          QStringLiteral("/zmrtop.html");
    // Beside the settings file, in the user's configuration folder.
    const QSettings settings(
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/Quillane.conf",
        QSettings::IniFormat);
    // The settings are read on each call, so a changed entry applies at the next use.
    return settings.value(kProductHomeKey, local).toString();
}

void BrowserFeature::Load() {
    // Without a starting address nothing loads. Otherwise the load is tracked like one from the
    // address box, so the history is updated.
    if (!m_browser.StartingAddress().isEmpty()) {
        Navigate(m_browser.StartingAddress(), true);
    }
}

void BrowserFeature::Navigate(const QString& address, bool fromAddressBox) {
    // Only navigations with fromAddressBox set update the history in NavigationDone. The menu's
    // web-browser command and the Home button pass false.
    m_trackAddress = fromAddressBox;
    m_busyTimer.start();
    m_view->Navigate(address);
}

void BrowserFeature::NavigationDone() {
    // Only the first load finished after a tracked Navigate is handled. The flag is cleared, so
    // later loads, such as clicked links, leave the history alone.
    if (!m_trackAddress) {
        return;
    }
    m_trackAddress = false;
    const QString address = m_view->url().toString();
    m_logic->NavigationCompleted(address);
    m_guard = true;
    m_address->clear();
    m_address->addItems(m_logic->History());
    // The box is refilled from the logic's history with item 0 current, all under the guard.
    m_address->setCurrentIndex(0);
    m_guard = false;
}

void BrowserFeature::ToolbarClick(const QString& key) {
    // The busy timer starts for every key, including Print or Flip. An unknown key only starts the
    // timer.
    m_busyTimer.start();
    if (key == "Back") {
        m_view->back();
    } else if (key == "Forward") {
        m_view->forward();
    } else if (key == "Refresh") {
        m_view->reload();
    } else if (key == "Home") {
        QString home = browser::ContentBrowser::HomeAddress(m_state.settings.HomePageAddress,
                                                            ProductHomePage());
        // The exercises name their home page relative to the content folder.
        if (QUrl(home).isRelative() && !home.startsWith(QLatin1Char('/'))) {
            home = m_state.shell.AppFolder + QString::fromLatin1(document::kContentFolderName) +
                   QLatin1Char('/') + home;
        }
        Navigate(home, false);
    } else if (key == "Stop") {
        m_busyTimer.stop();
        m_view->stop();
    } else if (key == "AllDisplay") {
        ToggleAllDisplay();
    } else if (key == "Flip") {
        Flip();
    } else if (key == "Print") {
        PrintBrowserCommand();
    }
}

void BrowserFeature::PrintBrowser(int index) {
    auto* window = new browser::view::DrawBrowserWindow(
        m_logic->FrameAddress(index),
        QIcon(m_state.shell.AppFolder + QStringLiteral("icons/Print.svg")));
    window->show();
}

void BrowserFeature::PrintBrowserCommand() {
    // A negative choice means the dialog was cancelled. The 0-based choice becomes the 1-based
    // index, so 0 gives 1 (the commentary).
    const int choice = browser::view::AskPrintWindow(m_links.dialogParent);
    if (choice >= 0) {
        PrintBrowser(choice + 1);
    }
}

bool BrowserFeature::AllDisplayOn() const {
    // The answer comes from the frame's height and the current heights of the score and browser
    // windows.
    return browser::AllDisplayOn(m_layout.FrameHeight(), m_layout.Score().height,
                                 m_layout.Browser().height);
}

bool BrowserFeature::SaveCheck() {
    // No other file opens while the answer generator works on the score.
    if (m_state.shell.ScoreLocked) {
        // The beep tells the user why the link did nothing.
        m_prompter.Beep();
        return false;
    }
    return m_state.session.SaveCheck();
}

void BrowserFeature::LeaveAllDisplay() {
    // The score is re-enabled first. The mode is toggled back only when all-display is on and no
    // animation is running.
    m_score.setEnabled(true);
    if (AllDisplayOn() && !Animating()) {
        ToggleAllDisplay();
    }
}

void BrowserFeature::OpenInScoreWindow(const QString& path) {
    // RunState carries the path to the score window's activation.
    m_state.shell.RunState = path;
    if (m_links.focusMainCanvas) {
        m_links.focusMainCanvas();
    }
    // The focus may already have been in the score window: its activation then did not run.
    if (m_state.shell.RunState == path && m_links.activateScoreWindow) {
        m_links.activateScoreWindow();
    }
}

// Any pending steps are replaced, so the callers check Animating first.
void BrowserFeature::RunSteps(std::vector<std::function<void()>> steps,
                              std::function<void()> done) {
    m_steps = std::move(steps);
    m_stepsDone = std::move(done);
    m_nextStep = 0;
    m_animation.start();
}

// A second toggle while one animates is ignored. Entering disables the score and the flip button
// and saves the menu states; leaving restores them. The web view stays hidden until the last step,
// when it reappears with the browser window raised.
void BrowserFeature::ToggleAllDisplay() {
    if (Animating()) {
        return;
    }
    const TwipsRect& b = m_layout.Browser();
    const browser::AllDisplayPlan plan =
        browser::PlanAllDisplay(m_layout.FrameHeight(), m_layout.Score().height, {b.top, b.height},
                                m_layout.BrowserOnTop(), m_score.ScorePanel()->ZoomPercent());
    QAction* allButton = m_browser.ToolAction(QStringLiteral("AllDisplay"));
    QAction* flipButton = m_browser.ToolAction(QStringLiteral("Flip"));
    if (plan.entering) {
        allButton->setToolTip(QStringLiteral("元に戻す"));
        flipButton->setEnabled(false);
        m_score.setEnabled(false);
        // The saved states are handed back to LeaveAllDisplayMenus on leaving and then cleared.
        m_savedMenus = browser::EnterAllDisplayMenus(m_state.commands);
        m_view->setFocus();
    } else {
        allButton->setToolTip(QStringLiteral("全画面表示"));
        flipButton->setEnabled(true);
        m_score.setEnabled(true);
        browser::LeaveAllDisplayMenus(m_state.commands, m_savedMenus);
        m_savedMenus.clear();
        if (m_links.focusMainCanvas) {
            m_links.focusMainCanvas();
        }
    }
    m_view->hide();
    std::vector<std::function<void()>> steps;
    for (const browser::BrowserSpan& span : plan.steps) {
        // Each step captures its span by value, so the plan may go out of scope before the steps
        // run.
        steps.push_back([this, span] { m_layout.SetBrowserSpan(span.top, span.height); });
    }
    RunSteps(std::move(steps), [this] {
        m_view->show();
        m_browser.raise();
    });
}

void BrowserFeature::Flip() {
    // Flipping is refused during an animation and in all-display mode.
    if (Animating() || AllDisplayOn()) {
        return;
    }
    const TwipsRect& b = m_layout.Browser();
    const TwipsRect& s = m_layout.Score();
    const browser::FlipPlan plan =
        browser::PlanFlip(m_layout.BrowserOnTop(), b.top, b.height, s.top, s.height,
                          m_score.ScorePanel()->ZoomPercent());
    std::vector<std::function<void()>> steps;
    for (const browser::FlipStep& step : plan.steps) {
        steps.push_back([this, step] { m_layout.SetTops(step.scoreTop, step.browserTop); });
    }
    const bool onTop = plan.browserOnTop;
    RunSteps(std::move(steps), [this, onTop] {
        // The new order is written to the program state and the layout only after the last step,
        // so the steps move the windows without changing it.
        m_state.layout.BrowserOnTop = onTop;
        m_layout.SetBrowserOnTop(onTop);
        if (m_links.applyLayout) {
            m_links.applyLayout();
        }
        // The side panel takes the score window's new top.
        if (m_links.placeSidePanel) {
            m_links.placeSidePanel();
        }
        if (m_links.focusMainCanvas) {
            m_links.focusMainCanvas();
        }
    });
}

bool BrowserFeature::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled, and only while the browser window exists.
    if (event->type() != QEvent::KeyPress || !m_alive) {
        return QObject::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || !m_browser.isAncestorOf(widget) || widget == m_address ||
        m_address->isAncestorOf(widget) || !m_score.isEnabled()) {
        return QObject::eventFilter(watched, event);
    }
    // Keys typed while the browser has the focus belong to the score, Space excepted; the
    // focus then returns to the score.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space) {
        emit m_score.ScorePanel()->keyPressed(key->key(), key->modifiers(), key->text());
    }
    if (m_links.focusMainCanvas) {
        m_links.focusMainCanvas();
    }
    // Returning true keeps the key from the browser, so Space is swallowed as well.
    return true;
}

void BrowserFeature::SetCatalogueMarks(
    std::function<std::vector<browser::CatalogueMark>()> source) {
    m_catalogueMarks = std::move(source);
}

void BrowserFeature::RefreshCatalogueMarks() {
    // Without a source or a view, nothing is written. Otherwise the script is built from the marks
    // as they are now and run in the page.
    if (!m_catalogueMarks || m_view == nullptr) {
        return;
    }
    m_view->page()->runJavaScript(browser::CatalogueMarkScript(m_catalogueMarks()));
}

}  // namespace quillane::app::view
