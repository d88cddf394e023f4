// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/findings.h"

namespace quillane::correction {

// The table is built once on the first call and then shared. Clear, Empty and any code that walks
// the lists by name all read it, so a new int16_t list must be added here to be cleared and
// counted.
const std::vector<Findings::NamedList>& Findings::NoteLists() {
    static const std::vector<NamedList> kLists = {
        {"BassFindings", &Findings::BassFindings},
        {"MemberFindings", &Findings::MemberFindings},
        {"RangeFindings", &Findings::RangeFindings},
        {"LeadingToneFindings", &Findings::LeadingToneFindings},
        {"SpacingFindings", &Findings::SpacingFindings},
        {"OmissionFindings", &Findings::OmissionFindings},
        {"DeceptiveDoublingFindings", &Findings::DeceptiveDoublingFindings},
        {"ResolutionFindings", &Findings::ResolutionFindings},
        {"UnisonFindings", &Findings::UnisonFindings},
        {"OctaveFindings", &Findings::OctaveFindings},
        {"FifthFindings", &Findings::FifthFindings},
        {"SimilarUnisonFindings", &Findings::SimilarUnisonFindings},
        {"HiddenOctaveFindings", &Findings::HiddenOctaveFindings},
        {"HiddenFifthFindings", &Findings::HiddenFifthFindings},
        {"AugmentedFindings", &Findings::AugmentedFindings},
        {"DescentFindings", &Findings::DescentFindings},
        {"InnerLeapFindings", &Findings::InnerLeapFindings},
        {"BassLeapFindings", &Findings::BassLeapFindings},
    };
    return kLists;
}

void Findings::Clear() {
    // Each entry holds a pointer to member; applying it to this object reaches the vector that
    // entry names.
    for (const NamedList& l : NoteLists()) {
        (this->*l.list).clear();
    }
    // ProgressionFindings holds records rather than element numbers, so it is outside the table
    // and is cleared on its own.
    ProgressionFindings.clear();
}

bool Findings::Empty() const {
    for (const NamedList& l : NoteLists()) {
        if (!(this->*l.list).empty()) {
            return false;
        }
    }
    // This line is reached only when every note list is empty, so the result then depends on the
    // progression records alone.
    return ProgressionFindings.empty();
}

}  // namespace quillane::correction
