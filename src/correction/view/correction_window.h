// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include "correction/result_display.h"
#include "solver/view/answer_generator_panel.h"

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace quillane::correction::view {

// The correction window `frmCorrection` (2910 × 4710 twips, fixed, docked as the side panel):
// the close button cmdClose "x", the result panel picCorrect with the headline lblCorMSG1,
// the explanation lblCorMSG2, the warning list lstCorrection and the line that says where
// the fault is, lying on top of the generator panel picCreate. Below the result panel, the
// list of every fault of the run, one line each; the result panel and the list scroll
// together when they are taller than the window.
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
    // Lists every fault of the run below the result panel, one line each (an empty list
    // hides it). The list is as tall as its lines; the window scrolls when it does not fit.
    void ShowFaults(const QStringList& lines);
    // Empties and hides the list of faults.
    void ClearFaults();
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
    QListWidget* lstFaults() const { return m_faults; }
    // Scrolls the result panel and the list of faults.
    QScrollArea* ResultScroller() const { return m_scroll; }

signals:
    void closeClicked();
    // A line of the list of faults was clicked (or chosen with the keys): its row.
    void faultChosen(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the list of faults below the result panel and sizes what scrolls.
    void LayOutFaults();

    QPushButton* m_close = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;  // what scrolls: the result panel and the list of faults
    QListWidget* m_faults = nullptr;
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
