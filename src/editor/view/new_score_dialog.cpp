// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/view/new_score_dialog.h"

#include "editor/view/dialog_buttons.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quillane::editor::view {

// Holds a reusable number-box focus guard and the new-score dialog. The guard, installed as an
// event filter, selects a watched box's text when it gains focus. When a box loses focus with text
// its predicate refuses, the guard shows its message and returns focus to the box. The dialog
// keeps an NewScoreForm as its model: it is seeded from the exercise, and mode and chord-range
// changes update it at once. ReadControls copies the remaining controls in just before Confirm
// runs CheckNewScoreForm, and Form() then exposes the accepted result.
NumberBoxGuard::NumberBoxGuard(core::IPrompter& prompter, QString message,
                               core::IPrompter::Icon icon,
                               std::function<bool(const QString&)> accept, QObject* parent)
    : QObject(parent),
      m_prompter(prompter),
      m_message(std::move(message)),
      m_icon(icon),
      m_accept(std::move(accept)) {}

void NumberBoxGuard::Watch(QLineEdit* box) {
    box->installEventFilter(this);
}

bool NumberBoxGuard::eventFilter(QObject* watched, QEvent* event) {
    // Only QLineEdit objects are handled; events for anything else pass through untouched.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr) {
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        // The selection is deferred so it runs after the box's own focus-in handling. Otherwise,
        // for example, a mouse click could replace it with a plain cursor.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (event->type() == QEvent::FocusOut && !m_reporting) {
        // Losing the focus to another window (the message box itself) is no leaving.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus leaving for another window (the message box itself, or a popup) is not treated as
        // leaving the box. Without this check, showing the message would trigger the check again.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !m_accept(box->text())) {
            // m_reporting stops any further focus-out that happens while the message is up from
            // producing a second message.
            m_reporting = true;
            m_prompter.Show(m_message, m_icon);
            m_reporting = false;
            // Focus is moved back only after the current focus change has finished, so it is not
            // immediately overridden.
            QTimer::singleShot(0, box, [box] { box->setFocus(); });
        }
    }
    // The filter always returns false, so every event still reaches the box.
    return false;
}

NewScoreDialog::NewScoreDialog(const document::ExerciseRecord& exercise, int catalogueCount,
                               core::IPrompter& prompter, QWidget* parent)
    : QDialog(parent),
      m_prompter(prompter),
      m_catalogueCount(catalogueCount),
      m_form(NewScoreForm::FromExercise(exercise)) {
    setWindowTitle(QStringLiteral("新規作成"));
    setModal(true);

    m_measures = new QLineEdit(m_form.measures, this);
    m_measures->setObjectName(QStringLiteral("txtInt(0)"));
    m_beats = new QLineEdit(m_form.beatsPerMeasure, this);
    m_beats->setObjectName(QStringLiteral("txtInt(1)"));
    m_beatUnit = new QComboBox(this);
    m_beatUnit->setObjectName(QStringLiteral("cmbTimeM"));
    m_beatUnit->addItems(BeatUnitList());
    // The unit is matched by its text. If the form's value is not in BeatUnitList, the combo box
    // keeps its first item.
    m_beatUnit->setCurrentText(QString::number(m_form.beatUnit));
    m_major = new QRadioButton(QStringLiteral("Major"), this);
    m_minor = new QRadioButton(QStringLiteral("Minor"), this);
    m_majorKeys = new QComboBox(this);
    m_majorKeys->setObjectName(QStringLiteral("cmbKey(0)"));
    m_majorKeys->addItems(MajorKeyList());
    m_minorKeys = new QComboBox(this);
    m_minorKeys->setObjectName(QStringLiteral("cmbKey(1)"));
    m_minorKeys->addItems(MinorKeyList());
    m_chordRange = new QComboBox(this);
    m_chordRange->setObjectName(QStringLiteral("cmbChord"));
    m_validChords = new QLineEdit(m_form.validChordCount, this);
    m_validChords->setObjectName(QStringLiteral("txtInt(2)"));
    // This box is hidden, but it carries the valid chord count: ChooseMode and the chord-range
    // handler write it, and ReadControls reads it back into m_form.
    m_validChords->hide();

    auto* metre = new QHBoxLayout;
    metre->addWidget(m_beats);
    metre->addWidget(new QLabel(QStringLiteral("/"), this));
    metre->addWidget(m_beatUnit);
    auto* mode = new QHBoxLayout;
    mode->addWidget(m_major);
    mode->addWidget(m_minor);
    auto* keys = new QHBoxLayout;
    keys->addWidget(m_majorKeys);
    keys->addWidget(m_minorKeys);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("小節数"), m_measures);
    form->addRow(QStringLiteral("拍子"), metre);
    form->addRow(mode);
    form->addRow(keys);
    form->addRow(QStringLiteral("有効和音数"), m_chordRange);
    auto [ok, cancel, buttons] = MakeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    auto* guard = new NumberBoxGuard(
        prompter, MessageOf(NewScoreRefusal::NotANumber), core::IPrompter::Icon::None,
        [](const QString& text) {
            double v = 0;
            return ReadNumberText(text, &v);
        },
        this);
    guard->Watch(m_measures);
    guard->Watch(m_beats);

    // The mode is set before the toggled handlers are connected, so this initial choice runs
    // ChooseMode exactly once.
    ChooseMode(false);
    connect(m_major, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ChooseMode(false);
    });
    connect(m_minor, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ChooseMode(true);
    });
    // The new position goes straight into the form, which recomputes validChordCount. That value
    // is then mirrored into the hidden box, which ReadControls reads.
    connect(m_chordRange, &QComboBox::currentIndexChanged, this, [this](int position) {
        m_form.ChooseChordRange(position);
        m_validChords->setText(m_form.validChordCount);
    });
    connect(ok, &QPushButton::clicked, this, &NewScoreDialog::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void NewScoreDialog::ChooseMode(bool minor) {
    m_form.ChooseMode(minor);
    {
        // The mode buttons are blocked so that setting them here does not fire toggled and
        // re-enter ChooseMode. If exclusivity makes the other button emit toggled(false), its
        // handler ignores it through `if (on)`.
        const QSignalBlocker block(m_major);
        m_major->setChecked(!minor);
    }
    {
        const QSignalBlocker block(m_minor);
        m_minor->setChecked(minor);
    }
    m_majorKeys->setVisible(!minor);
    m_minorKeys->setVisible(minor);
    // Switching mode always resets the newly shown key list to DefaultKeyPosition. Any key chosen
    // earlier in the other mode is dropped.
    KeyBox(minor)->setCurrentIndex(DefaultKeyPosition(minor));
    // Signals stay blocked while the range list is rebuilt. Otherwise clear, addItem and
    // setCurrentIndex would call ChooseChordRange with intermediate positions, including -1 after
    // clear.
    const QSignalBlocker block(m_chordRange);
    m_chordRange->clear();
    for (const ChordRange& range : ChordRanges(minor)) {
        m_chordRange->addItem(range.caption);
    }
    m_chordRange->setCurrentIndex(0);
    // The handler was blocked above, so the count is copied here from the form as
    // m_form.ChooseMode left it.
    m_validChords->setText(m_form.validChordCount);
}

void NewScoreDialog::ReadControls() {
    m_form.measures = m_measures->text();
    m_form.beatsPerMeasure = m_beats->text();
    // A unit text that is not a number gives 0, because that is what QString::toInt returns on
    // failure.
    m_form.beatUnit = m_beatUnit->currentText().toInt();
    // The key is read from the list that belongs to the form's mode, which is the only one
    // visible.
    m_form.keyPosition = KeyBox(m_form.minor)->currentIndex();
    m_form.validChordCount = m_validChords->text();
}

void NewScoreDialog::Confirm() {
    ReadControls();
    const NewScoreRefusal refusal = CheckNewScoreForm(m_form, m_catalogueCount);
    // Every refusal leaves the dialog open. TooManySlots shows a warning and leaves focus where it
    // is. The other two refusals move focus to the control to correct: the chord range for
    // TooManyChords, and the measures box for NotANumber.
    switch (refusal) {
        case NewScoreRefusal::None:
            accept();
            return;
        case NewScoreRefusal::TooManySlots:
            m_prompter.Show(MessageOf(refusal), core::IPrompter::Icon::Warning);
            return;
        case NewScoreRefusal::TooManyChords:
            m_prompter.Show(MessageOf(refusal));
            m_chordRange->setFocus();
            return;
        case NewScoreRefusal::NotANumber:
            m_prompter.Show(MessageOf(refusal));
            m_measures->setFocus();
            return;
    }
}

}  // namespace quillane::editor::view
