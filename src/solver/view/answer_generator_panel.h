// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quillane::solver::view {

// The answer generator's panel `picCreate` of the correction window (grey, 5895 × 2295
// twips): the buttons cmdChord "和音" (candidate chords) and cmdConnect "連結" (connection
// search), cmdCancel "ｷｬﾝｾﾙ" (hidden until a search runs), the progress bars
// prgCorrection1, prgCorrection and prgCorrection2 (hidden) and the labels lblIndicator and
// lblProgress. The controls exist with their names, places and captions; the generator wires
// their behaviour.
class AnswerGeneratorPanel : public QWidget {
    Q_OBJECT
public:
    explicit AnswerGeneratorPanel(QWidget* parent = nullptr);

    QPushButton* cmdChord() const { return m_chord; }
    QPushButton* cmdConnect() const { return m_connect; }
    QPushButton* cmdCancel() const { return m_cancel; }
    QProgressBar* prgCorrection1() const { return m_progress1; }
    QProgressBar* prgCorrection() const { return m_progress; }
    QProgressBar* prgCorrection2() const { return m_progress2; }
    QLabel* lblIndicator() const { return m_indicator; }
    QLabel* lblProgress() const { return m_progressText; }
    // lblProgress's caption, never cut off.
    void SetProgressText(const QString& text);

    static constexpr int kWidthTwips = 5895;
    static constexpr int kHeightTwips = 2295;

private:
    QPushButton* m_chord = nullptr;
    QPushButton* m_connect = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress1 = nullptr;
    QProgressBar* m_progress = nullptr;
    QProgressBar* m_progress2 = nullptr;
    QLabel* m_indicator = nullptr;
    QLabel* m_progressText = nullptr;
};

}  // namespace quillane::solver::view
