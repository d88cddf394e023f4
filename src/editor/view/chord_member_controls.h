// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QObject>
#include <array>
#include <functional>
#include <vector>

#include "editor/chord_boxes.h"

class QTimer;
class QCheckBox;
class QToolButton;

namespace quillane::editor::view {

// The controls of the chord-member window and its open/close link, mirroring the chord
// boxes' window state: the W/S/A/T/B buttons, the degree and letter names, the error label
// on the chord-member canvas, and the "Open"/"Close" link whose click slides the score's
// main viewport aside, one 10 ms step at a time.
class ChordMemberControls : public QObject {
    Q_OBJECT
public:
    // memberCanvas: the chord-member canvas (the buttons and labels are its children);
    // linkParent: the score panel that holds the link under the left end of the score.
    ChordMemberControls(ChordBoxes& boxes, QWidget* memberCanvas, QWidget* linkParent,
                        QObject* parent = nullptr);

    // Moves the main viewport during the slide (its Left in pixels).
    std::function<void(int left)> SetViewportLeft;
    // Called when a slide ends: the window is open (true) or closed; the panel re-fits.
    std::function<void(bool open)> WindowSlid;

    // Shows the link and its frame once the score has measures.
    void SetLinkVisible(bool visible);
    // Redraws the controls from the window state.
    void Sync();
    // A click on the link: slides open or closed.
    void ClickLink();
    // Starts sliding the window open or closed (a running slide changes direction).
    void Slide(bool open);
    // Closes at once, without sliding (new score, loading).
    void CloseNow();
    // Places and sizes the controls and their texts for the score panel's zoom (percent).
    void SetZoom(int percent);

    QLabel* Button(int index) const { return m_buttons[static_cast<size_t>(index)]; }
    QLabel* DegreeName() const { return m_degree; }
    QLabel* LetterName() const { return m_letter; }
    QLabel* ErrorLabel() const { return m_error; }
    QLabel* Link() const { return m_link; }
    bool Sliding() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step();
    void PaintButton(int index, bool hover);

    // A control's place and font at 100 %.
    struct Placed {
        QWidget* widget;
        QRect at100;
        QFont font100;
    };
    void Record(QWidget* widget);

    ChordBoxes& m_boxes;
    std::vector<Placed> m_placed;
    std::array<QLabel*, 5> m_buttons{};
    QLabel* m_degree = nullptr;
    QLabel* m_letter = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_link = nullptr;
    QTimer* m_timer = nullptr;
    ChordWindowSlider m_slider;
};

// A plain panel that shows hint texts beside the score until the full hint panel arrives.
class SimpleHintPanel : public QLabel, public IHintPanel {
public:
    explicit SimpleHintPanel(QWidget* parent = nullptr);
    QString ShownKind() const override { return m_kind; }
    void Close() override;
    void Show(const QString& text, const QString& kind) override;

    // chkVisible "今後このﾒｯｾｰｼﾞを表示しない", shown with the chord-input hint only.
    QCheckBox* SuppressBox() const { return m_suppress; }
    // Called when a chord-input hint closes, with the box's state (true ticked).
    std::function<void(bool ticked)> ChordHintClosed;
    // A click or "x" asks to close; without a handler the panel closes itself. A side panel
    // sets it to slide the panel out first.
    std::function<void()> CloseRequested;

protected:
    // A click on the panel or its text closes it.
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_kind;
    QCheckBox* m_suppress = nullptr;
    QToolButton* m_close = nullptr;
};

}  // namespace quillane::editor::view
