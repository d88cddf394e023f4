// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "core/prompter.h"
#include "editor/exercise_properties.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace quillane::editor::view {

// The exercise dialog ("課題作成"): classification code, name, task text, advice, the kind of
// exercise, half cadences, the number of indispensable chords and the two addresses. OK
// copies the controls into the exercise record (after the specified checks) and closes.
class ExerciseDialog : public QDialog {
    Q_OBJECT
public:
    ExerciseDialog(document::ExerciseRecord& exercise, core::IPrompter& prompter,
                   QWidget* parent = nullptr);

    QLineEdit* ClassificationBox() const { return m_strId; }
    QLineEdit* NameBox() const { return m_exName; }
    QLineEdit* HalfCadenceEntry() const { return m_halfEntry; }
    QLineEdit* HalfCadences() const { return m_halfCadences; }
    QLineEdit* EssentialBox() const { return m_essential; }
    QCheckBox* SopranoBox() const { return m_soprano; }

public slots:
    void AddHalfCadence();
    void Confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ExerciseForm ReadControls() const;

    document::ExerciseRecord& m_exercise;
    core::IPrompter& m_prompter;
    QLineEdit* m_strId = nullptr;
    QLineEdit* m_exName = nullptr;
    QLineEdit* m_exText = nullptr;
    QPlainTextEdit* m_advice = nullptr;
    QCheckBox* m_soprano = nullptr;
    QCheckBox* m_practice = nullptr;
    QLineEdit* m_halfEntry = nullptr;
    QLineEdit* m_halfCadences = nullptr;
    QLineEdit* m_essential = nullptr;
    QLineEdit* m_pageAddress = nullptr;
    QLineEdit* m_mailAddress = nullptr;
};

}  // namespace quillane::editor::view
