// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/congratulation.h"

#include "document/note_pitch.h"

namespace quillane::correction {

Congratulation::Congratulation(std::function<int(int)> random) : m_random(std::move(random)) {}

std::vector<int> CongratulationNotes(const document::Score& score) {
    std::vector<int> notes;
    for (int i : score.Notes.Indices()) {
        const document::Element* e = score.Notes.Find(i);
        if (i > 0 && e->Canvas() == document::kMainCanvas) {
            notes.push_back(i);
        }
    }
    return notes;
}

void Congratulation::Start() {
    m_running = true;
    m_counter = 0;
}

Congratulation::Step Congratulation::Tick(const document::Score& score, bool tagIsNone,
                                          bool duckWalking) {
    Step step;
    // Release is always the previous tick's note, so even the ending tick releases the last note
    // sounded.
    step.release = m_lastNote;
    const int limit = 4 * score.Exercise.SlotCount();
    const std::vector<int> notes = CongratulationNotes(score);
    // The tick goes on while the counter is at most the limit, so there are limit + 1 counted
    // notes. With 8 slots the limit is 32, giving 33 counted notes before the next tick ends.
    if (!tagIsNone && m_counter <= limit && !notes.empty()) {
        const int pick = m_random(static_cast<int>(notes.size()));
        // The clamp keeps the index in range even if random answers outside 0..n-1.
        step.element = notes[static_cast<size_t>(std::clamp<int>(pick, 0, notes.size() - 1))];
        step.note = document::PitchOfNote(score, step.element);
        m_lastNote = step.note;
        if (duckWalking) {
            step.colour = kColourDuck;
        } else {
            step.colour = kColourCounted;
            ++m_counter;
        }
        return step;
    }
    // Everything is reset, so a later Start begins with no note sounding.
    step.end = true;
    m_running = false;
    m_counter = 0;
    m_lastNote = 0;
    return step;
}

}  // namespace quillane::correction
