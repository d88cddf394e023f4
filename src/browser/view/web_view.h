// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

class QWebChannel;

namespace quillane::browser::view {

// What the link script of a page reports over the web channel.
class LinkBridge : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& address, const QString& target)>;
    explicit LinkBridge(QObject* parent = nullptr) : QObject(parent) {}

    Handler onHarmonyLink;  // a ".hm" link was clicked; its navigation was stopped
    Handler onFrameShown;   // a document finished loading in the frame of that name

public slots:
    void harmonyLink(const QString& address, const QString& target);
    void frameShown(const QString& address, const QString& frameName);
};

// A page that refuses every ".hm" navigation (the link script stops them earlier; this is the
// safety net for navigations the script does not see).
class ContentPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit ContentPage(QObject* parent = nullptr) : QWebEnginePage(parent) {}

    // Called for a refused ".hm" navigation and for every other navigation with its frame
    // ("" for the top level, "?" for a subframe whose name is not known yet). Returning false
    // cancels an ordinary navigation.
    std::function<bool(const QUrl& url, bool isMainFrame)> onNavigation;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

// The embedded web view of the content browser and of the print window: a ContentPage with the
// link script in every frame and the web channel that carries its reports.
class WebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);

    ContentPage* Page() const { return m_page; }
    LinkBridge* Bridge() const { return m_bridge; }
    bool Busy() const { return m_busy; }

    // Navigates to address; a local file that does not exist shows a page that says which
    // file is missing instead.
    void Navigate(const QString& address);

private:
    ContentPage* m_page = nullptr;
    LinkBridge* m_bridge = nullptr;
    QWebChannel* m_channel = nullptr;
    bool m_busy = false;
};

// The script injected into every frame (exposed for the tests).
QString LinkScriptSource();

}  // namespace quillane::browser::view
