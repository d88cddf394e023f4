// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "app/program_state.h"
#include "app/progress_recorder.h"
#include "browser/catalogue_marks.h"
#include "core/prompter.h"
#include "correction/correction.h"
#include "record/progress_store.h"

namespace quillane::app::view {

// The student's record in the running program: every correction whose checks ran is handed
// over to the progress store, the store's messages are shown in a box, and the catalogue
// reads its marks from the record. The store opens at its first use, at the path the shell
// state names; without a path nothing is recorded.
class ProgressFeature : public QObject, public record::IProgressPort {
    Q_OBJECT
public:
    // The parts of the program state the feature reads.
    struct State {
        const ShellState& shell;
        const document::Score& score;
        const document::DocumentState& document;
        const core::MessageTable& messages;
        DocumentSession& session;
    };

    ProgressFeature(State state, core::IPrompter& prompter);
    ~ProgressFeature() override;

    // The record, opened at the first call; nullptr when the program keeps none.
    record::ProgressStore* Store();
    const ProgressRecorder& Recorder() const { return m_recorder; }

    // The checks of a correction ran over the live score: its attempt goes to the record.
    void Checked(const correction::CheckOutcome& checked, const correction::ChordTables& tables);
    // The catalogue's marks, one per exercise with attempts.
    std::vector<browser::CatalogueMark> CatalogueMarks();

    // An attempt has been written: the catalogue shows the new marks.
    std::function<void()> onStored;

    // record::IProgressPort
    void ShowNotice(const QString& text) override;
    void AttemptStored(const record::Attempt& attempt) override;

private:
    State m_state;
    core::IPrompter& m_prompter;
    ProgressRecorder m_recorder;
    std::unique_ptr<record::ProgressStore> m_store;
};

}  // namespace quillane::app::view
