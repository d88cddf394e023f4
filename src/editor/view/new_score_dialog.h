// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QObject>
#include <functional>

#include "core/prompter.h"
#include "editor/new_score.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace quillane::editor::view {

// Guards number boxes: entering one selects its text; leaving one whose text `accept` refuses
// shows `message` (with `icon`) and puts the focus back.
class NumberBoxGuard : public QObject {
    Q_OBJECT
public:
    NumberBoxGuard(core::IPrompter& prompter, QString message, core::IPrompter::Icon icon,
                   std::function<bool(const QString&)> accept, QObject* parent);
    void Watch(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    core::IPrompter& m_prompter;
    QString m_message;
    core::IPrompter::Icon m_icon;
    std::function<bool(const QString&)> m_accept;
    bool m_reporting = false;
};

// The new-score dialog ("新規作成"): measures, metre, mode, key and chord range. OK checks the
// limits and keeps the dialog open with the specified message when they are passed.
class NewScoreDialog : public QDialog {
    Q_OBJECT
public:
    NewScoreDialog(const document::ExerciseRecord& exercise, int catalogueCount,
                   core::IPrompter& prompter, QWidget* parent = nullptr);

    // The form as accepted; apply it with ApplyNewScoreForm.
    const NewScoreForm& Form() const { return m_form; }

    QLineEdit* MeasuresBox() const { return m_measures; }
    QLineEdit* BeatsBox() const { return m_beats; }
    QComboBox* ChordRangeBox() const { return m_chordRange; }
    QComboBox* KeyBox(bool minor) const { return minor ? m_minorKeys : m_majorKeys; }
    QRadioButton* ModeButton(bool minor) const { return minor ? m_minor : m_major; }

public slots:
    void Confirm();

private:
    void ChooseMode(bool minor);
    void ReadControls();

    core::IPrompter& m_prompter;
    int m_catalogueCount;
    NewScoreForm m_form;
    QLineEdit* m_measures = nullptr;
    QLineEdit* m_beats = nullptr;
    QComboBox* m_beatUnit = nullptr;
    QRadioButton* m_major = nullptr;
    QRadioButton* m_minor = nullptr;
    QComboBox* m_majorKeys = nullptr;
    QComboBox* m_minorKeys = nullptr;
    QComboBox* m_chordRange = nullptr;
    QLineEdit* m_validChords = nullptr;
};

}  // namespace quillane::editor::view
