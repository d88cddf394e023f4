// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include "correction/result_display.h"
#include "solver/view/answer_generator_panel.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace quillane::correction::view {

// The correction window `frmCorrection` (2910 × 4710 twips, fixed, docked as the side panel):
// the close button cmdClose "x", the result panel picCorrect with the headline lblCorMSG1,
// the explanation lblCorMSG2, the warning list lstCorrection and the line that says where
// the fault is, lying on top of the generator panel picCreate.
class CorrectionWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 2910;
    static constexpr int kHeightTwips = 4710;
    static constexpr int kGeneratorHeightTwips = 3255;

    explicit CorrectionWindow(QWidget* parent = nullptr);

    // Fills the result panel from a display (both labels emptied first, the explanation and
    // the list shown only when they have content) and sizes it.
    void ShowDisplay(const ResultDisplay& display);
    // Empties the explanation (the congratulation has ended).
    void ClearExplanation();
    // The generator's panel alone: the window 3255 twips high, the result panel hidden.
    void ShowGeneratorPanel();
    // The result panel on top, the generator panel hidden (picCreate.Visible = False).
    void ShowResultPanel();

    // "修正案" and "ヒント" beside "x", shown after a faulty answer.
    void ShowAdviceButtons(bool visible);
    QPushButton* cmdNearest() const { return m_nearest; }
    QPushButton* cmdHint() const { return m_hint; }
    QPushButton* cmdClose() const { return m_close; }
    QWidget* picCorrect() const { return m_result; }
    QLabel* lblCorMSG1() const { return m_headline; }
    QLabel* lblCorMSG2() const { return m_explanation; }
    QListWidget* lstCorrection() const { return m_list; }
    QLabel* lblCorWhere() const { return m_where; }
    solver::view::AnswerGeneratorPanel* picCreate() const { return m_generator; }

signals:
    void closeClicked();

private:
    QPushButton* m_close = nullptr;
    QPushButton* m_nearest = nullptr;
    QPushButton* m_hint = nullptr;
    QWidget* m_result = nullptr;
    QLabel* m_headline = nullptr;
    QLabel* m_explanation = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_where = nullptr;
    solver::view::AnswerGeneratorPanel* m_generator = nullptr;
};

}  // namespace quillane::correction::view
