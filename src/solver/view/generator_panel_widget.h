#pragma once

#include <QWidget>

#include "solver/generator_panel.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quillane::solver::view {

// The generator panel: the buttons cmdChord ("和音"), cmdConnect ("連結") and cmdCancel
// ("ｷｬﾝｾﾙ", shown only while the connection stage runs), the progress bars prgCorrection,
// prgCorrection1 and prgCorrection2, and the labels lblProgress and lblIndicator.
class GeneratorPanelWidget : public QWidget, public IGeneratorPanelView {
    Q_OBJECT
public:
    explicit GeneratorPanelWidget(QWidget* parent = nullptr);

    QPushButton* ChordButton() const { return m_chord; }
    QPushButton* ConnectButton() const { return m_connect; }
    QPushButton* CancelButton() const { return m_cancel; }

    // IGeneratorPanelView
    void SetProgressVisible(int bar, bool visible) override;
    void SetProgressValue(int bar, int percent) override;
    void SetProgressLabel(const QString& text, bool visible) override;
    void SetIndicator(const QString& text) override;
    void SetRunning(bool running) override;
    void SetWaitPointer(bool wait) override;
    void ProcessEvents() override;

private:
    QPushButton* m_chord = nullptr;
    QPushButton* m_connect = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_bars[3] = {};
    QLabel* m_progress = nullptr;
    QLabel* m_indicator = nullptr;
    bool m_wait = false;
};

}  // namespace quillane::solver::view
