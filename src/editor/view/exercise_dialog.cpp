// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/view/exercise_dialog.h"

#include "editor/view/dialog_buttons.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/view/new_score_dialog.h"

namespace quillane::editor::view {

// Edits an exercise record in a modal dialog. The constructor fills the controls from an
// ExerciseForm built from the record. ReadControls later rebuilds a fresh form from the controls,
// and both AddHalfCadence and Confirm work on that copy. Confirm hands the copy to
// ConfirmExerciseForm together with the record and prompter, and closes the dialog only if that
// call returns true. A NumberBoxGuard checks the half-cadence entry box and the essential chord
// count box when they lose focus. The dialog's own event filter adjusts the code, name and advice
// boxes when they gain focus.
ExerciseDialog::ExerciseDialog(document::ExerciseRecord& exercise, core::IPrompter& prompter,
                               QWidget* parent)
    : QDialog(parent), m_exercise(exercise), m_prompter(prompter) {
    setWindowTitle(QStringLiteral("課題作成"));
    setModal(true);
    const ExerciseForm form = ExerciseForm::FromExercise(exercise);

    m_strId = new QLineEdit(form.classificationCode, this);
    m_strId->setObjectName(QStringLiteral("txtStrID"));
    m_exName = new QLineEdit(form.exerciseName, this);
    m_exName->setObjectName(QStringLiteral("txtExName"));
    m_exText = new QLineEdit(form.exerciseText, this);
    m_exText->setObjectName(QStringLiteral("txtExText"));
    m_advice = new QPlainTextEdit(form.advice, this);
    m_advice->setObjectName(QStringLiteral("txtExAdvise"));
    m_soprano = new QCheckBox(QStringLiteral("ソプラノ課題"), this);
    m_soprano->setObjectName(QStringLiteral("chkBass"));
    m_soprano->setChecked(form.sopranoGiven);
    m_practice = new QCheckBox(QStringLiteral("練習課題"), this);
    m_practice->setObjectName(QStringLiteral("chkEx"));
    m_practice->setChecked(form.practice);
    m_halfEntry = new QLineEdit(this);
    m_halfEntry->setObjectName(QStringLiteral("txtIntEx(0)"));
    auto* add = new QPushButton(QStringLiteral("Add"), this);
    add->setObjectName(QStringLiteral("cmdAdd"));
    // Without this, the Add button would become the default while it has focus. Turning it off
    // keeps Enter going to OK, which MakeOkCancelButtons made the default.
    add->setAutoDefault(false);
    m_halfCadences = new QLineEdit(form.halfCadences, this);
    m_halfCadences->setObjectName(QStringLiteral("txtHarfEnd"));
    m_essential = new QLineEdit(form.essentialChordCount, this);
    m_essential->setObjectName(QStringLiteral("txtIntEx(1)"));
    m_pageAddress = new QLineEdit(form.homePageAddress, this);
    m_pageAddress->setObjectName(QStringLiteral("txtPageAddress"));
    m_mailAddress = new QLineEdit(form.mailAddress, this);
    m_mailAddress->setObjectName(QStringLiteral("txtMailAddress"));
    // This label always shows "1". ReadControls never reads it, so it has no effect on the record.
    auto* fileVersion = new QLabel(QStringLiteral("1"), this);
    fileVersion->setObjectName(QStringLiteral("lblFileVer"));

    auto* half = new QHBoxLayout;
    half->addWidget(m_halfEntry);
    half->addWidget(add);
    half->addWidget(m_halfCadences, 1);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(m_soprano);
    kinds->addWidget(m_practice);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("分類コード"), m_strId);
    fields->addRow(QStringLiteral("課題名"), m_exName);
    fields->addRow(QStringLiteral("出題テキスト"), m_exText);
    fields->addRow(QStringLiteral("アドバイス"), m_advice);
    fields->addRow(kinds);
    fields->addRow(QStringLiteral("半終止"), half);
    fields->addRow(QStringLiteral("不可欠和音数"), m_essential);
    fields->addRow(QStringLiteral("ホームページアドレス（頭に４桁のVersion No.を入れること）"),
                   m_pageAddress);
    fields->addRow(QStringLiteral("添削先メールアドレス（頭に４桁のVersion No.を入れること）"),
                   m_mailAddress);
    fields->addRow(QStringLiteral("ファイルバージョン"), fileVersion);
    auto [ok, cancel, buttons] = MakeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The guard is parented to the dialog, so it lives exactly as long as the dialog. It rejects
    // text that IsAcceptableNumberBox refuses and shows InvalidNumberMessage with a warning icon.
    auto* guard = new NumberBoxGuard(prompter, InvalidNumberMessage(),
                                     core::IPrompter::Icon::Warning, IsAcceptableNumberBox, this);
    guard->Watch(m_halfEntry);
    guard->Watch(m_essential);
    // The dialog filters these three boxes itself, in eventFilter below. The two number boxes are
    // left to the guard.
    m_strId->installEventFilter(this);
    m_exName->installEventFilter(this);
    m_advice->installEventFilter(this);

    connect(add, &QPushButton::clicked, this, &ExerciseDialog::AddHalfCadence);
    connect(ok, &QPushButton::clicked, this, &ExerciseDialog::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool ExerciseDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_strId) {
            // The single-shot timer defers the call until the box has finished its own focus-in
            // handling, which would otherwise place the cursor afterwards. end(false) moves the
            // cursor to the end without selecting anything.
            QTimer::singleShot(0, m_strId, [this] { m_strId->end(false); });
        } else if (watched == m_exName) {
            // The name starts from the classification code.
            m_exName->setText(m_strId->text());
        } else if (watched == m_advice) {
            // This is deferred for the same reason as the code box, so the selection is not undone
            // by the box's own focus-in handling.
            QTimer::singleShot(0, m_advice, [this] { m_advice->selectAll(); });
        }
    }
    // Passing every event on means the filter never swallows one. The boxes still get their normal
    // focus handling.
    return QDialog::eventFilter(watched, event);
}

// Each call starts from an empty form. The controls, not m_exercise, are the only source. It also
// captures the pending half-cadence entry, which the constructor never fills.
ExerciseForm ExerciseDialog::ReadControls() const {
    ExerciseForm form;
    form.classificationCode = m_strId->text();
    form.exerciseName = m_exName->text();
    form.exerciseText = m_exText->text();
    form.advice = m_advice->toPlainText();
    form.sopranoGiven = m_soprano->isChecked();
    form.practice = m_practice->isChecked();
    form.halfCadenceEntry = m_halfEntry->text();
    form.halfCadences = m_halfCadences->text();
    form.essentialChordCount = m_essential->text();
    form.homePageAddress = m_pageAddress->text();
    form.mailAddress = m_mailAddress->text();
    return form;
}

// The form's AddHalfCadence decides whether the pending entry is accepted. Only then is the list
// box updated and the entry cleared. On refusal, both boxes keep what the user typed.
void ExerciseDialog::AddHalfCadence() {
    ExerciseForm form = ReadControls();
    if (form.AddHalfCadence()) {
        m_halfCadences->setText(form.halfCadences);
        m_halfEntry->clear();
    }
}

void ExerciseDialog::Confirm() {
    ExerciseForm form = ReadControls();
    const bool accepted = ConfirmExerciseForm(form, m_exercise, m_prompter);
    // The entry box is written back from the form whatever the outcome. It then shows the entry as
    // ConfirmExerciseForm left it, even when the dialog stays open.
    m_halfEntry->setText(form.halfCadenceEntry);
    if (accepted) {
        accept();
    }
}

}  // namespace quillane::editor::view
