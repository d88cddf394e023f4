// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "core/message_table.h"
#include "core/prompter.h"
#include "document/score.h"

namespace quillane::correction {

// The three tables playback plays from, indexed (pane 0..1, slot, rank). A rank orders the
// notes that begin in a slot by pitch, 4 the highest; rank 5 of NoteOnTable carries the
// chord code of the slot on the pane that is on the air.
class PlayTables {
public:
    // Sizes the tables for S slots: NoteOnTable slots 0..S ranks 0..5, NoteOffTable slots
    // 0..S+1 ranks 0..4, NoteLabelTable slots 0..S ranks 0..4, all 0.
    void Resize(int slotCount);
    int Slots() const { return m_slots; }

    // Reads give 0 outside the tables.
    int16_t NoteOn(int pane, int slot, int rank) const;
    int16_t NoteOff(int pane, int slot, int rank) const;
    int16_t NoteLabel(int pane, int slot, int rank) const;
    // Writes outside the tables are dropped (a note held beyond the end of the score).
    void SetNoteOn(int pane, int slot, int rank, int16_t value);
    void SetNoteOff(int pane, int slot, int rank, int16_t value);
    void SetNoteLabel(int pane, int slot, int rank, int16_t value);

    bool PlayTablesReady = false;

private:
    static int16_t Read(const std::vector<int16_t>& t, int slotCount, int ranks, int pane, int slot,
                        int rank);
    static void Write(std::vector<int16_t>& t, int slotCount, int ranks, int pane, int slot,
                      int rank, int16_t value);
    int m_slots = 0;
    std::vector<int16_t> m_on;     // 2 x (S+1) x 6
    std::vector<int16_t> m_off;    // 2 x (S+2) x 5
    std::vector<int16_t> m_label;  // 2 x (S+1) x 5
};

// Builds the play tables of both panes from the score. Returns false, after telling the user
// through the prompter, when there is no note to play (message 40, warning icon) or when a
// note has no playable length (the beat unit followed by message 41 or 42, information
// icon); the tables are then not ready. onAirCanvas is the pane whose chord codes go to
// rank 5.
bool BuildPlayTables(const document::Score& score, int onAirCanvas, PlayTables& tables,
                     core::IPrompter& prompter, const core::MessageTable& messages);

}  // namespace quillane::correction
