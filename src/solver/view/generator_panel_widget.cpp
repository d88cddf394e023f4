/*
 * Builds the generator panel from layouts and implements IGeneratorPanelView, so the generator
 * drives it through index and text setters. The three progress bars are addressed by index 0..2 in
 * the order prgCorrection, prgCorrection1, prgCorrection2, and any other index is ignored.
 * SetRunning swaps cmdCancel with cmdChord and cmdConnect. SetWaitPointer keeps its own flag so
 * the application-wide wait cursor is set and restored once each. ProcessEvents lets pending
 * events run while the caller's work continues on the interface thread.
 */
#include "solver/view/generator_panel_widget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillane::solver::view {

GeneratorPanelWidget::GeneratorPanelWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("generatorPanel"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    m_chord = new QPushButton(QStringLiteral("和音"), this);
    m_chord->setObjectName(QStringLiteral("cmdChord"));
    m_connect = new QPushButton(QStringLiteral("連結"), this);
    m_connect->setObjectName(QStringLiteral("cmdConnect"));
    m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setVisible(false);
    buttons->addWidget(m_chord);
    buttons->addWidget(m_connect);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    // This order fixes the mapping for every index-based call: bar 0 is prgCorrection and bar 1 is
    // prgCorrection1.
    const char* names[3] = {"prgCorrection", "prgCorrection1", "prgCorrection2"};
    for (int i = 0; i < 3; ++i) {
        m_bars[i] = new QProgressBar(this);
        m_bars[i]->setObjectName(QString::fromLatin1(names[i]));
        m_bars[i]->setRange(0, 100);
        m_bars[i]->setVisible(false);
        layout->addWidget(m_bars[i]);
    }
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("lblProgress"));
    m_progress->setVisible(false);
    m_progress->setWordWrap(true);
    layout->addWidget(m_progress);
    m_indicator = new QLabel(this);
    m_indicator->setObjectName(QStringLiteral("lblIndicator"));
    m_indicator->setWordWrap(true);
    // Selectable, so the indicator's text can be marked and copied.
    m_indicator->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_indicator);
    layout->addStretch();
}

void GeneratorPanelWidget::SetProgressVisible(int bar, bool visible) {
    // An index outside 0..2 is ignored rather than read past the array.
    if (bar >= 0 && bar < 3) {
        m_bars[bar]->setVisible(visible);
    }
}

void GeneratorPanelWidget::SetProgressValue(int bar, int percent) {
    if (bar >= 0 && bar < 3) {
        // An out-of-range percentage is pinned to the bar's range: 130 shows 100 and -5 shows 0.
        m_bars[bar]->setValue(std::clamp(percent, 0, 100));
    }
}

void GeneratorPanelWidget::SetProgressLabel(const QString& text, bool visible) {
    m_progress->setText(text);
    m_progress->setVisible(visible);
}

void GeneratorPanelWidget::SetIndicator(const QString& text) {
    m_indicator->setText(text);
}

void GeneratorPanelWidget::SetRunning(bool running) {
    m_cancel->setVisible(running);
    // While running, only cmdCancel shows; when the run ends, the two start buttons return and
    // cmdCancel hides.
    m_chord->setVisible(!running);
    m_connect->setVisible(!running);
}

void GeneratorPanelWidget::SetWaitPointer(bool wait) {
    // Qt stacks override cursors, so each set needs exactly one restore. The guard stops a
    // repeated true from stacking a second wait cursor, and a repeated false from removing a
    // cursor that was set elsewhere.
    if (wait == m_wait) {
        return;
    }
    m_wait = wait;
    if (wait) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void GeneratorPanelWidget::ProcessEvents() {
    // Runs pending paint and input events, such as a click on cmdCancel, before control goes back
    // to the caller.
    QApplication::processEvents();
}

}  // namespace quillane::solver::view
