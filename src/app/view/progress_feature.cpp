// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/progress_feature.h"

#include "record/catalogue_marks.h"

namespace quillane::app::view {

ProgressFeature::ProgressFeature(State state, core::IPrompter& prompter)
    : m_state(state), m_prompter(prompter), m_recorder(state.session) {}

ProgressFeature::~ProgressFeature() = default;

record::ProgressStore* ProgressFeature::Store() {
    // The store is created only once. While ProgressPath is empty, each call returns nullptr and
    // tries again next time. The store gets *this as its port, so its notices reach ShowNotice and
    // finished writes reach AttemptStored.
    if (!m_store && !m_state.shell.ProgressPath.isEmpty()) {
        m_store = std::make_unique<record::ProgressStore>(m_state.shell.ProgressPath, *this);
    }
    return m_store.get();
}

void ProgressFeature::Checked(const correction::CheckOutcome& checked,
                              const correction::ChordTables& tables) {
    // Corrections whose checks did not run are never recorded.
    if (!checked.ok) {
        return;
    }
    record::ProgressStore* store = Store();
    if (store == nullptr) {
        return;
    }
    store->Record(m_recorder.AttemptOf(m_state.score, m_state.document.CurrentFilePath, checked,
                                       tables, m_state.messages));
}

std::vector<browser::CatalogueMark> ProgressFeature::CatalogueMarks() {
    std::vector<browser::CatalogueMark> marks;
    record::ProgressStore* store = Store();
    if (store == nullptr) {
        return marks;
    }
    // Gives one mark for each exercise that ProgressByExercise groups out of the stored attempts.
    for (const record::ExerciseProgress& progress : record::ProgressByExercise(store->Attempts())) {
        marks.push_back(
            {progress.code, record::MarkText(progress), progress.solved, progress.attempts});
    }
    return marks;
}

void ProgressFeature::ShowNotice(const QString& text) {
    m_prompter.Show(text, core::IPrompter::Icon::Warning);
}

void ProgressFeature::AttemptStored(const record::Attempt&) {
    // onStored may be left empty; then a stored attempt triggers nothing here.
    if (onStored) {
        onStored();
    }
}

}  // namespace quillane::app::view
