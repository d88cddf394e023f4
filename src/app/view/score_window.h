// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

#include "app/view/command_mirror.h"
#include "app/view/toolbar_icons.h"
#include "core/command_state.h"
#include "document/score.h"
#include "editor/status_bar.h"
#include "editor/view/score_view.h"

class QLabel;
class QSlider;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace quillane::editor::view {
class IndicatorStrip;
}

namespace quillane::app::view {

// The status bar sbStatusBar of the score window: panels "Key", 2..5, "File" and "Text".
class ScoreStatusBar : public QWidget, public editor::IStatusBar {
    Q_OBJECT
public:
    static constexpr int kHeight = 20;  // 300 twips

    explicit ScoreStatusBar(QWidget* parent = nullptr);
    void SetPanel(const QString& panel, const QString& text) override;
    QString PanelText(const QString& panel) const;

private:
    QHash<QString, QLabel*> m_panels;
};

// The score window frmMain: the toolbar tbToolBar with the tempo frame at its right end, the
// indicator strip, the score panel picZMR and the status bar. Its controls are laid out by
// position: the score panel sits 40 px down while the toolbar is shown and at the top
// otherwise, as BarVisible asks.
class ScoreWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kToolbarHeight = 40;

    ScoreWindow(document::Score& score, core::CommandStateTable& commands, CommandMirror& mirror,
                ToolbarIcons& icons, editor::view::ScoreViewSettings viewSettings,
                QWidget* parent = nullptr);

    // Builds the toolbar buttons of the command map with their images.
    void BuildToolbar();

    QToolBar* ToolBar() const { return m_toolBar; }
    editor::view::IndicatorStrip* Indicator() const { return m_indicator; }
    editor::view::ScoreView* ScorePanel() const { return m_scoreView; }
    ScoreStatusBar* StatusBar() const { return m_statusBar; }
    QAction* ToolAction(const QString& key) const { return m_toolActions.value(key); }
    QToolButton* NoteButton() const { return m_noteButton; }
    // The tempo slider sldTempo of the tempo frame.
    QSlider* TempoSlider() const { return m_tempoSlider; }

    void SetBarVisible(bool toolbar, bool visible);
    bool ToolbarShown() const { return m_toolbarShown; }
    bool StatusBarShown() const { return m_statusBarShown; }
    // The height the window needs to show all its controls, in pixels.
    int NaturalHeight() const;

    // A toolbar button was clicked / a "Note" drop-down entry chosen.
    std::function<void(const QString& key)> onToolbarClick;
    std::function<void(const QString& key)> onNoteEntry;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    void MirrorControl(const QString& name, const core::CommandState& state);

    core::CommandStateTable& m_commands;
    CommandMirror& m_mirror;
    ToolbarIcons& m_icons;
    QToolBar* m_toolBar = nullptr;
    QToolButton* m_noteButton = nullptr;
    QWidget* m_tempoFrame = nullptr;
    QAction* m_tempoAction = nullptr;
    QSlider* m_tempoSlider = nullptr;
    QLabel* m_tempoLabel = nullptr;
    editor::view::IndicatorStrip* m_indicator = nullptr;
    editor::view::ScoreView* m_scoreView = nullptr;
    ScoreStatusBar* m_statusBar = nullptr;
    QHash<QString, QAction*> m_toolActions;
    bool m_toolbarShown = true;
    bool m_statusBarShown = true;
};

}  // namespace quillane::app::view
