// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextBrowser>
#include <QWidget>

class QHelpEngine;
class QTabWidget;

namespace quillane::app::view {

// Shows pages of the help collection: resources come from the help engine.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(QHelpEngine* engine, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngine* m_engine;
};

// The help window: the contents tree and the keyword index beside the page.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // collectionFile: the help collection (.qhc) built with the program.
    explicit HelpWindow(const QString& collectionFile, QWidget* parent = nullptr);

    // False when the collection could not be opened or holds no documentation.
    bool Ok() const { return m_ok; }
    void ShowContents();
    void ShowIndex();

    QHelpEngine* Engine() const { return m_engine; }
    HelpBrowser* Page() const { return m_page; }
    QTabWidget* Tabs() const { return m_tabs; }

private:
    QHelpEngine* m_engine = nullptr;
    HelpBrowser* m_page = nullptr;
    QTabWidget* m_tabs = nullptr;
    bool m_ok = false;
};

}  // namespace quillane::app::view
