// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/help_window.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillane::app::view {

HelpBrowser::HelpBrowser(QHelpEngine* engine, QWidget* parent)
    : QTextBrowser(parent), m_engine(engine) {}

// Pages and images under qthelp come from the compressed help through the engine; any other scheme
// is loaded the usual way.
QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() == QLatin1String("qthelp")) {
        return m_engine->fileData(name);
    }
    return QTextBrowser::loadResource(type, name);
}

HelpWindow::HelpWindow(const QString& collectionFile, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quillane ヘルプ"));
    resize(900, 640);
    m_engine = new QHelpEngine(collectionFile, this);
    // The installed collection is read-only: the engine must not try to write into it.
    m_engine->setReadOnly(true);
    // Short-circuits: with the collection file missing, setupData is never called; m_ok is false
    // unless at least one documentation is registered, but the window is built either way.
    m_ok = QFileInfo::exists(collectionFile) && m_engine->setupData() &&
           !m_engine->registeredDocumentations().isEmpty();

    m_page = new HelpBrowser(m_engine, this);
    m_page->setObjectName(QStringLiteral("HelpPage"));
    m_tabs = new QTabWidget(this);
    // The contents tab must be index 0 and the keyword tab index 1, as ShowContents and ShowIndex
    // select them by number.
    m_tabs->addTab(m_engine->contentWidget(), QStringLiteral("目次"));

    auto* indexPage = new QWidget(m_tabs);
    auto* indexLayout = new QVBoxLayout(indexPage);
    auto* keyword = new QLineEdit(indexPage);
    keyword->setObjectName(QStringLiteral("HelpKeyword"));
    keyword->setPlaceholderText(QStringLiteral("キーワードを入力"));
    indexLayout->addWidget(keyword);
    indexLayout->addWidget(m_engine->indexWidget());
    m_tabs->addTab(indexPage, QStringLiteral("キーワード"));
    // Every keystroke narrows the index list; Enter opens the current entry.
    connect(keyword, &QLineEdit::textChanged, m_engine->indexWidget(),
            [this](const QString& text) { m_engine->indexWidget()->filterIndices(text); });
    connect(keyword, &QLineEdit::returnPressed, m_engine->indexWidget(),
            &QHelpIndexWidget::activateCurrentItem);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_page);
    // The page stretches three times as much as the tabs when the window is resized.
    splitter->setStretchFactor(1, 3);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(m_engine->contentWidget(), &QHelpContentWidget::linkActivated, m_page,
            [this](const QUrl& url) { m_page->setSource(url); });
    connect(m_engine->indexWidget(), &QHelpIndexWidget::documentActivated, m_page,
            [this](const QHelpLink& link, const QString&) { m_page->setSource(link.url); });
    // A keyword naming several documents opens the first one.
    connect(m_engine->indexWidget(), &QHelpIndexWidget::documentsActivated, m_page,
            [this](const QList<QHelpLink>& links, const QString&) {
                if (!links.isEmpty()) {
                    m_page->setSource(links.first().url);
                }
            });
    // When the contents are ready, the top level is expanded and the first entry is shown, but
    // only if no page is shown yet, so a page already chosen stays.
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        m_engine->contentWidget()->expandToDepth(0);
        if (m_page->source().isEmpty()) {
            const QModelIndex first = m_engine->contentModel()->index(0, 0);
            if (QHelpContentItem* item = m_engine->contentModel()->contentItemAt(first)) {
                m_page->setSource(item->url());
            }
        }
    });
}

void HelpWindow::ShowContents() {
    m_tabs->setCurrentIndex(0);
    show();
    raise();
    activateWindow();
}

void HelpWindow::ShowIndex() {
    m_tabs->setCurrentIndex(1);
    show();
    raise();
    activateWindow();
    // Found by the object name given to the keyword field, which receives focus so typing starts
    // at once.
    if (auto* keyword = findChild<QLineEdit*>(QStringLiteral("HelpKeyword"))) {
        keyword->setFocus();
    }
}

}  // namespace quillane::app::view
