// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

#include "core/prompter.h"
#include "document/document_state.h"
#include "document/file_ports.h"
#include "document/score.h"
#include "print/handout_layout.h"
#include "score/harmony_load.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace quillane::core {
class ChordCatalogue;
}

namespace quillane::print::view {

// What the handout dialog asks: the exercises (the open one and/or files, in the list's
// order), the staff size, the name line and the answers.
struct HandoutChoice {
    bool openExercise = false;
    QStringList files;
    HandoutOptions options;
};

// The "課題プリント" dialog: a list of exercises (the open one, ticked, when there is one, and
// files added with "ファイルを追加..."), the staff size, "氏名・日付の欄" and "解答を入れる".
// "PDFに書き出す..." accepts it when at least one exercise is chosen.
class HandoutDialog : public QDialog {
public:
    HandoutDialog(const QString& openExerciseName, document::IFileDialogs& dialogs,
                  QWidget* parent = nullptr);

    HandoutChoice Choice() const;

    // The parts, for tests.
    QListWidget* Exercises() const { return m_exercises; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    QComboBox* StaffSizeBox() const { return m_size; }
    QCheckBox* NameLineBox() const { return m_nameLine; }
    QCheckBox* AnswersBox() const { return m_answers; }
    QPushButton* WriteButton() const { return m_write; }

private:
    void AddFile();
    void RemoveSelected();
    void UpdateWriteButton();

    document::IFileDialogs& m_dialogs;
    bool m_hasOpen = false;
    QString m_lastFolder;
    QListWidget* m_exercises = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QComboBox* m_size = nullptr;
    QCheckBox* m_nameLine = nullptr;
    QCheckBox* m_answers = nullptr;
    QPushButton* m_write = nullptr;
};

// Writes the handout the dialog chose, as `quillane-cli handout` writes it: the open
// exercise (a copy of `open`, the student's notes left out) and the files loaded with
// `context`, then the sheets drawn from the same code. A refused file or an exercise without
// an answer writes nothing and says which and why through the prompter.
struct HandoutJob {
    const document::Score* open = nullptr;  // the open exercise, when chosen
    QString openName;
    score::LoadContext context;
    const core::ChordCatalogue* catalogue = nullptr;  // required
    QString musicFamily;
};
bool WriteChosenHandout(const HandoutChoice& choice, const HandoutJob& job, const QString& path,
                        core::IPrompter& prompter);

// The whole command: the dialog, then the PDF's path in the save dialog (starting from the
// document's last save folder, proposed "課題プリント.pdf"), then the file.
void RunHandoutCommand(const HandoutJob& job, document::DocumentState& doc,
                       document::IFileDialogs& dialogs, core::IPrompter& prompter, QWidget* parent);

}  // namespace quillane::print::view
