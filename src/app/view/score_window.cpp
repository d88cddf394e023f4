// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/score_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

#include "app/command_map.h"
#include "editor/view/indicator_strip.h"

namespace quillane::app::view {

ScoreStatusBar::ScoreStatusBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sbStatusBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    // Each panel's key becomes both its lookup name and the suffix of its object name, e.g. "Key"
    // gives "sbPanelKey".
    struct Panel {
        const char* key;
        int width;  // 0 stretches
    };
    for (const Panel& p :
         {Panel{"Key", 130}, Panel{"2", 60}, Panel{"3", 60}, Panel{"4", 60}, Panel{"5", 60},
          Panel{"File", 260}, Panel{"Text", 0}, Panel{"Zoom", 50}}) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("sbPanel") + QString::fromLatin1(p.key));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // Only "Text" has width 0. It gets stretch factor 1 in the layout and takes the room the
        // fixed-width panels leave.
        if (p.width > 0) {
            label->setFixedWidth(p.width);
        }
        layout->addWidget(label, p.width > 0 ? 0 : 1);
        m_panels.insert(QString::fromLatin1(p.key), label);
    }
    // Panel "1" is a second name for the "Key" label, so SetPanel("1", ...) and SetPanel("Key",
    // ...) write the same label.
    m_panels.insert(QStringLiteral("1"), m_panels.value(QStringLiteral("Key")));
    setFixedHeight(kHeight);
}

void ScoreStatusBar::SetPanel(const QString& panel, const QString& text) {
    // An unknown panel name finds no label and is ignored.
    if (QLabel* label = m_panels.value(panel)) {
        label->setText(text);
    }
}

QString ScoreStatusBar::PanelText(const QString& panel) const {
    const QLabel* label = m_panels.value(panel);
    // Unknown panels read as an empty string.
    return label ? label->text() : QString();
}

ScoreWindow::ScoreWindow(document::Score& score, core::CommandStateTable& commands,
                         CommandMirror& mirror, ToolbarIcons& icons,
                         editor::view::ScoreViewSettings viewSettings, QWidget* parent)
    : QWidget(parent), m_commands(commands), m_mirror(mirror), m_icons(icons) {
    setObjectName(QStringLiteral("frmMain"));
    // A window of its own: the application's palette, not the frame's client area colour.
    setPalette(QApplication::palette());
    setAutoFillBackground(true);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbToolBar"));
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setFloatable(false);
    m_toolBar->setMovable(false);

    m_indicator = new editor::view::IndicatorStrip(commands, this);
    m_indicator->setObjectName(QStringLiteral("fraIndicator"));
    m_statusBar = new ScoreStatusBar(this);
    m_scoreView =
        new editor::view::ScoreView(score, commands, m_statusBar, std::move(viewSettings), this);
    m_scoreView->setObjectName(QStringLiteral("picZMR"));

    // Controls that are not toolbar actions follow the command table by their names.
    // The table outlives the window: the listener checks that the window still exists.
    m_mirror.AddListener(
        [self = QPointer<ScoreWindow>(this)](const QString& name, const core::CommandState& state) {
            if (self) {
                self->MirrorControl(name, state);
            }
        });
    // The toolbar is still empty here. BuildToolbar fills it and lays the window out again.
    LayOut();
}

void ScoreWindow::BuildToolbar() {
    // Clearing both the toolbar and the action map lets BuildToolbar run more than once without
    // keeping stale actions.
    m_toolBar->clear();
    m_toolActions.clear();
    using Style = ToolButtonEntry::Style;
    for (const ToolButtonEntry& entry : ToolbarButtons()) {
        // The command-table name of the button, used to bind it to the mirror or to read its
        // state.
        const QString name = core::CommandStateTable::ToolButton(entry.key);
        QAction* action = nullptr;
        if (entry.style == Style::Separator) {
            action = m_toolBar->addSeparator();
        } else if (entry.style == Style::DropDown) {
            // The drop-down's menu entries report their own keys through onNoteEntry. A click on
            // its main part reports the toolbar key through onToolbarClick, like an ordinary
            // button.
            m_noteButton = new QToolButton(m_toolBar);
            m_noteButton->setObjectName(QStringLiteral("tbNote"));
            m_noteButton->setPopupMode(QToolButton::MenuButtonPopup);
            auto* menu = new QMenu(m_noteButton);
            for (const DropDownEntry& item : NoteDropDownEntries()) {
                QAction* entryAction = menu->addAction(item.text);
                entryAction->setObjectName(item.key);
                const QString key = item.key;
                connect(entryAction, &QAction::triggered, this, [this, key] {
                    if (onNoteEntry) {
                        onNoteEntry(key);
                    }
                });
            }
            m_noteButton->setMenu(menu);
            auto* main = new QAction(m_icons.Icon(entry.image), entry.toolTip, m_noteButton);
            main->setToolTip(entry.toolTip);
            m_noteButton->setDefaultAction(main);
            connect(main, &QAction::triggered, this, [this, key = entry.key] {
                if (onToolbarClick) {
                    onToolbarClick(key);
                }
            });
            // The button's own action carries the image (MirrorControl); the widget action
            // its visibility.
            action = m_toolBar->addWidget(m_noteButton);
        } else {
            // The key names the button (its object name); the user reads the Japanese text.
            action = m_toolBar->addAction(m_icons.Icon(entry.image), entry.toolTip);
            action->setToolTip(entry.toolTip);
            // Both check and group buttons are checkable; any grouping between them is left to the
            // command state.
            action->setCheckable(entry.style == Style::Check || entry.style == Style::Group);
            const QString key = entry.key;
            // The mirror syncs after the click handler runs, so a state the handler changed shows
            // on the action right away.
            connect(action, &QAction::triggered, this, [this, key, name] {
                if (onToolbarClick) {
                    onToolbarClick(key);
                }
                m_mirror.Sync(name);
            });
        }
        // Every action, separators included, gets a "tb"-prefixed object name and is stored by key
        // for MirrorControl.
        action->setObjectName(QStringLiteral("tb") + entry.key);
        m_toolActions.insert(entry.key, action);
        if (entry.style != Style::DropDown) {
            // Bound actions follow the command table through the mirror. The drop-down is not
            // bound, so only its starting state is read here; later changes arrive in
            // MirrorControl as "tb:Note".
            m_mirror.Bind(name, action);
        } else {
            // Only visibility and enabling apply to the drop-down's widget action.
            const core::CommandState& state = m_commands.Get(name);
            action->setVisible(state.visible);
            action->setEnabled(state.enabled);
        }
    }

    // The tempo frame at the right end of the toolbar.
    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The expanding spacer pushes the tempo frame to the right end of the toolbar.
    m_toolBar->addWidget(spacer);
    m_tempoFrame = new QWidget(m_toolBar);
    m_tempoFrame->setObjectName(QStringLiteral("fraTempo"));
    auto* tempoLayout = new QHBoxLayout(m_tempoFrame);
    tempoLayout->setContentsMargins(4, 0, 4, 0);
    // The label text matches the slider's starting value of 120; after that, valueChanged keeps it
    // current.
    m_tempoLabel = new QLabel(QStringLiteral("BPM= 120"), m_tempoFrame);
    m_tempoLabel->setObjectName(QStringLiteral("lblTempo"));
    m_tempoSlider = new QSlider(Qt::Horizontal, m_tempoFrame);
    m_tempoSlider->setObjectName(QStringLiteral("sldTempo"));
    m_tempoSlider->setToolTip(QStringLiteral("ﾃﾝﾎﾟ"));
    // Never 0 (the play clock divides by it); room for every metre's default up to 360 (2/1).
    m_tempoSlider->setRange(20, 400);
    m_tempoSlider->setValue(120);
    m_tempoSlider->setFixedWidth(140);
    tempoLayout->addWidget(m_tempoLabel);
    tempoLayout->addWidget(m_tempoSlider);
    m_tempoAction = m_toolBar->addWidget(m_tempoFrame);
    // The frame's visibility starts from the "fraTempo" command state. MirrorControl updates it
    // for both "fraTempo" and "sldTempo".
    m_tempoAction->setVisible(m_commands.Get(QStringLiteral("fraTempo")).visible);
    connect(m_tempoSlider, &QSlider::valueChanged, this, [this](int value) {
        m_tempoLabel->setText(QStringLiteral("BPM= ") + QString::number(value));
    });
    // Releasing the slider hands the keyboard back to the score.
    connect(m_tempoSlider, &QSlider::sliderReleased, this,
            [this] { m_scoreView->Canvas(0)->setFocus(); });
    LayOut();
}

void ScoreWindow::MirrorControl(const QString& name, const core::CommandState& state) {
    // Both names control the same widget action, because the slider lives inside the frame.
    if (name == QStringLiteral("fraTempo") || name == QStringLiteral("sldTempo")) {
        if (m_tempoAction) {
            m_tempoAction->setVisible(state.visible);
        }
    } else if (name.startsWith(QStringLiteral("lblIndicator("))) {
        m_indicator->SetCountersVisible(state.visible);
    } else if (name.startsWith(QStringLiteral("linPlayBar("))) {
        // Reads the one character after "linPlayBar(" (11 characters), so "linPlayBar(1)" gives
        // canvas 1.
        const int canvas = name.mid(11, 1).toInt();
        m_scoreView->SetPlayBarVisible(canvas, state.visible);
    } else if (name == QStringLiteral("tb:Note")) {
        if (QAction* action = m_toolActions.value(QStringLiteral("Note"))) {
            action->setVisible(state.visible);
            action->setEnabled(state.enabled);
        }
        // An empty image name keeps the icon the drop-down already shows.
        if (m_noteButton && !state.image.isEmpty()) {
            m_noteButton->defaultAction()->setIcon(m_icons.Icon(state.image));
        }
    }
}

void ScoreWindow::SetBarVisible(bool toolbar, bool visible) {
    (toolbar ? m_toolbarShown : m_statusBarShown) = visible;
    LayOut();
}

int ScoreWindow::NaturalHeight() const {
    // Adds the toolbar and status bar heights whether or not they are currently shown.
    return kToolbarHeight + editor::view::IndicatorStrip::kHeight + m_scoreView->minimumHeight() +
           ScoreStatusBar::kHeight;
}

void ScoreWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void ScoreWindow::LayOut() {
    const int w = width();
    int top = 0;
    m_toolBar->setVisible(m_toolbarShown);
    if (m_toolbarShown) {
        m_toolBar->setGeometry(0, 0, w, kToolbarHeight);
        top = kToolbarHeight;
    }
    m_indicator->setGeometry(0, top, w, editor::view::IndicatorStrip::kHeight);
    top += editor::view::IndicatorStrip::kHeight;
    const int bottom = m_statusBarShown ? height() - ScoreStatusBar::kHeight : height();
    // The view's height is the room left between the strip and the status bar, but never less than
    // its minimum height. In a window that is too short, the view reaches under the status bar.
    m_scoreView->setGeometry(0, top, w, std::max(m_scoreView->minimumHeight(), bottom - top));
    m_statusBar->setVisible(m_statusBarShown);
    if (m_statusBarShown) {
        m_statusBar->setGeometry(0, height() - ScoreStatusBar::kHeight, w, ScoreStatusBar::kHeight);
        // Raising the status bar keeps it painted above a score view that extends under it.
        m_statusBar->raise();
    }
}

}  // namespace quillane::app::view
