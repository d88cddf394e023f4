// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

#include "core/chord_catalogue.h"
#include "core/prompter.h"
#include "correction/rule_chords.h"
#include "document/file_ports.h"
#include "document/score.h"
#include "solver/big_count.h"

namespace quillane::solver {

// The controls of the generator panel that the two stages drive: the progress bars
// prgCorrection (0), prgCorrection1 (1) and prgCorrection2 (2), the labels lblProgress and
// lblIndicator, and the buttons cmdChord, cmdConnect and cmdCancel.
class IGeneratorPanelView {
public:
    virtual ~IGeneratorPanelView() = default;
    virtual void SetProgressVisible(int bar, bool visible) = 0;
    virtual void SetProgressValue(int bar, int percent) = 0;
    virtual void SetProgressLabel(const QString& text, bool visible) = 0;
    virtual void SetIndicator(const QString& text) = 0;
    // While a stage runs: cmdCancel shown, cmdChord and cmdConnect hidden; and back.
    virtual void SetRunning(bool running) = 0;
    virtual void SetWaitPointer(bool wait) = 0;
    // Lets pending window events run (the Cancel button among them).
    virtual void ProcessEvents() = 0;
};

// The generator panel's logic: "和音" (BuildCandidates) lists every admissible chord sequence
// of the exercise and saves the candidate file; "連結" (SearchConnections) reads one and
// writes an answer file for every sequence with answers, next to the candidate file;
// "ｷｬﾝｾﾙ" (Cancel) stops the connection stage at the next poll, keeping the files already
// complete. Both stages report the exact number of sequences and of correct answers.
class GeneratorPanel {
public:
    GeneratorPanel(const document::Score& score, const core::ChordCatalogue& catalogue,
                   core::IPrompter& prompter, document::IFileDialogs& dialogs,
                   IGeneratorPanelView& view);
    ~GeneratorPanel();

    // The folder the dialogs start in until a candidate file has been saved or opened; from
    // then on they start in that file's folder.
    void SetFolder(const QString& folder) { m_folder = folder; }
    // The folder of the last candidate file saved or opened, "" before the first.
    const QString& CandidateFolder() const { return m_candidateFolder; }

    // cmdChord. Returns the candidate file written, or "" (nothing written).
    QString BuildCandidates();
    // cmdConnect. Returns the number of answer files written.
    int SearchConnections();
    // cmdCancel.
    void Cancel() { m_cancel = true; }
    bool Running() const { return m_running; }

private:
    class Progress;
    void Cleanup();

    const document::Score& m_score;
    const core::ChordCatalogue& m_catalogue;
    std::unique_ptr<correction::RuleCatalogue> m_rules;
    core::IPrompter& m_prompter;
    document::IFileDialogs& m_dialogs;
    IGeneratorPanelView& m_view;
    QString m_folder;
    QString m_candidateFolder;
    bool m_cancel = false;
    bool m_running = false;
};

// The folder the dialogs of Answer by PC start in for an exercise: the folder of its harmony
// file when that folder can take the files written next to it; otherwise (a score never
// saved, a read-only folder such as the program's own) `fallback`.
QString ExerciseFolder(const QString& exercisePath, const QString& fallback);

// "和音データがあと N 件あります。続行しますか？"
QString ContinueQuestion(const Count& remaining);

}  // namespace quillane::solver
