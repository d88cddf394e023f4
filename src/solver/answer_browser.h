// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

#include "core/chord_catalogue.h"
#include "core/message_table.h"
#include "core/prompter.h"
#include "document/file_ports.h"
#include "score/note_placement.h"
#include "solver/answer_file.h"

namespace quillane::solver {

// The answer bar frameEditAnswer at the bottom of the score window and the answer pane.
class IAnswerBar {
public:
    virtual ~IAnswerBar() = default;
    virtual void ShowBar(bool visible) = 0;               // frameEditAnswer
    virtual void SetTotal(int answers) = 0;               // lblTotalCount
    virtual void SetNumberText(const QString& text) = 0;  // txtAnsNumber
    virtual void SetMaximum(int maximum) = 0;             // udnAnswer.Max
    virtual void ShowAnswerPane(bool visible) = 0;        // picBase(1)
    // The answer canvas becomes the pane that playback and the editor act on (OnAirCanvas).
    virtual void SelectAnswerCanvas() = 0;
    // The exercise's canvas becomes that pane again.
    virtual void SelectMainCanvas() {}
    // A line about the answer shown (the suggested correction's count of notes to change);
    // empty for the answers of a file.
    virtual void SetNote(const QString& text) { (void)text; }
};

// The answer browser: shows the answers of an answer file one at a time on the answer canvas
// (canvas 1) under the exercise, with the counter and the up-down control to page through
// them. Every shown answer clears `playTablesReady`, so that playback rebuilds its tables.
class AnswerBrowser {
public:
    // Answers are written through placement; its Changed observer repaints the score.
    AnswerBrowser(score::NotePlacement& placement, const core::ChordCatalogue& catalogue, const core::MessageTable& messages,
                  core::IPrompter& prompter, document::IFileDialogs& dialogs, IAnswerBar& bar,
                  bool& playTablesReady);

    // The folder the open dialog starts in until an answer file has been opened; from then
    // on it starts in that file's folder.
    void SetFolder(const QString& folder) { m_folder = folder; }

    // Open (mnuFileRobotOpen, the "File" button): message 85 without an exercise, the open
    // dialog (cancel ends silently), then OpenFile.
    bool OpenCommand();
    // Reads the answer file and shows answer 1. A missing file shows its name and message 57
    // (warning); an unreadable or short file is reported and changes nothing.
    bool OpenFile(const QString& path);
    // Shows answers already read (an answer file, or one example answer) from answer 1. Fails,
    // with a message and nothing changed, when they do not fit the exercise.
    bool Present(AnswerTable answers);
    // Shows answer n (1..A) on the answer canvas.
    void ShowNext(int n);
    // txtAnsNumber changed: a number within 1..A shows that answer; anything else is ignored.
    void NumberTextChanged(const QString& text);
    // udnAnswer moved to `value`: the text box takes it (and so shows that answer).
    void UpDownChanged(int value);
    // Another score or another exercise replaced the one the answers belong to: removes the
    // answer pane's notes, signs and chord boxes, hides the pane and the answer bar, and
    // makes the exercise's canvas the one played and edited.
    void Close();

    int Total() const { return m_file.answers; }
    int Current() const { return m_current; }

private:
    void CopyChordBoxes();

    score::NotePlacement& m_placement;
    const core::ChordCatalogue& m_catalogue;
    const core::MessageTable& m_messages;
    core::IPrompter& m_prompter;
    document::IFileDialogs& m_dialogs;
    IAnswerBar& m_bar;
    bool& m_playTablesReady;
    QString m_folder;
    QString m_openedFolder;  // the folder of the last answer file opened
    AnswerTable m_file;
    int m_current = 0;
    int m_base = 0;                    // chord boxes of the answer canvas are base + c
    std::vector<int> m_givenNotes{0};  // given note element of chord c
    std::vector<int> m_slots{0};       // time slot of chord c
};

}  // namespace quillane::solver
