// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/view/web_view.h"

#include <QFile>
#include <QFileInfo>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace quillane::browser::view {

namespace {

// Runs in every frame once its document is ready. It works out the frame a link targets
// (the link's target, else the page's <base target>, else the frame's own name), stops
// ".hm" links and reports them, and reports every document that finishes loading with its
// frame's name. Reports go over the top frame's web channel (subframes reach it through
// window.top) and wait in a queue until the channel is up.
const char kLinkScript[] = R"JS(
(function () {
  if (window.__quillaneLinks) { return; }
  window.__quillaneLinks = true;
  var topWindow = null;
  try { topWindow = window.top; } catch (e) { topWindow = null; }
  var isTop = (window === topWindow);
  function send(kind, a, b) {
    if (!topWindow) { return; }
    if (topWindow.quillaneBridge) { topWindow.quillaneBridge[kind](a, b); return; }
    topWindow.quillanePending = topWindow.quillanePending || [];
    topWindow.quillanePending.push([kind, a, b]);
  }
  function ownName() { return isTop ? '' : (window.name || ''); }
  function targetOf(link) {
    var target = link.getAttribute('target') || '';
    if (!target) {
      var base = document.querySelector('base[target]');
      if (base) { target = base.getAttribute('target') || ''; }
    }
    if (!target || target === '_self') { return ownName(); }
    if (target === '_top') { return ''; }
    if (target === '_parent') {
      try { return window.parent === topWindow ? '' : (window.parent.name || ''); }
      catch (e) { return ''; }
    }
    return target;
  }
  if (isTop && typeof QWebChannel !== 'undefined' && window.qt && qt.webChannelTransport) {
    new QWebChannel(qt.webChannelTransport, function (channel) {
      window.quillaneBridge = channel.objects.quillane;
      var pending = window.quillanePending || [];
      window.quillanePending = [];
      for (var i = 0; i < pending.length; ++i) {
        window.quillaneBridge[pending[i][0]](pending[i][1], pending[i][2]);
      }
    });
  }
  send('frameShown', window.location.href, ownName());
  document.addEventListener('click', function (event) {
    var node = event.target;
    while (node && !(node.tagName && node.tagName.toLowerCase() === 'a' && node.href)) {
      node = node.parentNode;
    }
    if (!node) { return; }
    var href = String(node.href);
    if (href.slice(-3) === '.hm') {
      event.preventDefault();
      send('harmonyLink', href, targetOf(node));
    }
  }, true);
})();
)JS";

// Reads Qt's web channel client script from its resource. An empty result leaves QWebChannel
// undefined in the page, so the link script queues its reports and never sends them.
QString ChannelLibrary() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QString MissingPageHtml(const QString& path) {
    // The path is HTML-escaped before it goes into the page, so characters such as < or & in it
    // show as text.
    return QStringLiteral(
               "<html><head><meta charset=\"utf-8\"><title>ページが見つかりません</title></head>"
               "<body style=\"font-family: sans-serif; margin: 2em\">"
               "<h2>ページが見つかりません</h2>"
               "<p>次のファイルがありません。Quillaneをもう一度インストールしてください。</p>"
               "<p><code>%1</code></p>"
               "<p>楽譜の編集・添削はこのまま続けられます。</p></body></html>")
        .arg(path.toHtmlEscaped());
}

}  // namespace

QString LinkScriptSource() {
    // The library comes first, so QWebChannel is already defined when the link script runs from
    // the same injected source.
    return ChannelLibrary() + QString::fromUtf8(kLinkScript);
}

void LinkBridge::harmonyLink(const QString& address, const QString& target) {
    // With no handler set, the report is dropped.
    if (onHarmonyLink) {
        onHarmonyLink(address, target);
    }
}

void LinkBridge::frameShown(const QString& address, const QString& frameName) {
    if (onFrameShown) {
        onFrameShown(address, frameName);
    }
}

bool ContentPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    // When a handler is set, it decides every navigation, ".hm" ones included. The built-in ".hm"
    // test below applies only without a handler.
    if (onNavigation) {
        return onNavigation(url, isMainFrame);
    }
    // Any URL whose text ends in ".hm" is refused and every other one accepted. The test is
    // case-sensitive, so ".HM" loads.
    return !url.toString().endsWith(QStringLiteral(".hm"));
}

WebView::WebView(QWidget* parent) : QWebEngineView(parent) {
    m_page = new ContentPage(this);
    // Local pages may read other file: URLs but may not reach remote ones.
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    m_bridge = new LinkBridge(this);
    m_channel = new QWebChannel(this);
    // "quillane" is the name the link script reads from channel.objects, so the two must match.
    m_channel->registerObject(QStringLiteral("quillane"), m_bridge);
    m_page->setWebChannel(m_channel);

    QWebEngineScript script;
    script.setName(QStringLiteral("quillane-links"));
    script.setSourceCode(LinkScriptSource());
    // Injected at DocumentReady and into subframes, every frame gets its own copy. The script's
    // window.__quillaneLinks flag stops a second run in the same document from adding another
    // click listener.
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(true);
    // The main world is where the page's own window lives, so each subframe's copy reaches the
    // quillaneBridge and quillanePending that the top frame's copy keeps on window.top.
    script.setWorldId(QWebEngineScript::MainWorld);
    m_page->scripts().insert(script);
    setPage(m_page);

    // Busy is true from the start of a load to its end, whether or not the load succeeds.
    // DrawBrowserWindow polls it.
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_busy = true; });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) { m_busy = false; });
}

void WebView::Navigate(const QString& address) {
    // fromUserInput reads a plain absolute path as a file: URL, so such a path counts as local
    // below.
    const QUrl url = QUrl::fromUserInput(address);
    // Only an absent local file gets the substitute page. Every other address is passed to the
    // page to load.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        m_page->setHtml(MissingPageHtml(url.toLocalFile()));
        return;
    }
    m_page->load(url);
}

}  // namespace quillane::browser::view
