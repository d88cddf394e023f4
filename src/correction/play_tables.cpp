// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/play_tables.h"

#include "core/message_ids.h"
#include "correction/extraction.h"

namespace quillane::correction {

// A negative count is clamped to 0 slots. Each table keeps two panes. The on and label tables have
// S+1 slot rows, and the off table has S+2 so that a note ending at slot S can record its release
// at S+1. Resizing zeroes everything and marks the tables not ready until BuildPlayTables fills
// them.
void PlayTables::Resize(int slotCount) {
    m_slots = std::max(slotCount, 0);
    const size_t s = static_cast<size_t>(m_slots);
    m_on.assign(2 * (s + 1) * 6, 0);
    m_off.assign(2 * (s + 2) * 5, 0);
    m_label.assign(2 * (s + 1) * 5, 0);
    PlayTablesReady = false;
}

// The layout is flat: pane first, then slot, then rank. With S = 3 the on table has 4 slot rows of
// 6 ranks, so pane 1, slot 2, rank 5 sits at (1*4+2)*6+5 = 41.
int16_t PlayTables::Read(const std::vector<int16_t>& t, int slotCount, int ranks, int pane,
                         int slot, int rank) {
    if (pane < 0 || pane > 1 || slot < 0 || slot >= slotCount || rank < 0 || rank >= ranks) {
        return 0;
    }
    return t[static_cast<size_t>((pane * slotCount + slot) * ranks + rank)];
}

// The bounds test is the same as in Read. A write past the last slot is ignored, which lets
// BuildPlayTables extend a held note without checking the end of the score.
void PlayTables::Write(std::vector<int16_t>& t, int slotCount, int ranks, int pane, int slot,
                       int rank, int16_t value) {
    if (pane < 0 || pane > 1 || slot < 0 || slot >= slotCount || rank < 0 || rank >= ranks) {
        return;
    }
    t[static_cast<size_t>((pane * slotCount + slot) * ranks + rank)] = value;
}

int16_t PlayTables::NoteOn(int pane, int slot, int rank) const {
    return Read(m_on, m_slots + 1, 6, pane, slot, rank);
}
int16_t PlayTables::NoteOff(int pane, int slot, int rank) const {
    return Read(m_off, m_slots + 2, 5, pane, slot, rank);
}
int16_t PlayTables::NoteLabel(int pane, int slot, int rank) const {
    return Read(m_label, m_slots + 1, 5, pane, slot, rank);
}
void PlayTables::SetNoteOn(int pane, int slot, int rank, int16_t value) {
    Write(m_on, m_slots + 1, 6, pane, slot, rank, value);
}
void PlayTables::SetNoteOff(int pane, int slot, int rank, int16_t value) {
    Write(m_off, m_slots + 2, 5, pane, slot, rank, value);
}
void PlayTables::SetNoteLabel(int pane, int slot, int rank, int16_t value) {
    Write(m_label, m_slots + 1, 5, pane, slot, rank, value);
}

bool BuildPlayTables(const document::Score& score, int onAirCanvas, PlayTables& tables,
                     core::IPrompter& prompter, const core::MessageTable& messages) {
    // The template counts as one: a score of the template alone has nothing to play.
    int notes = score.Notes.Template().Tag.startsWith(u'C') ? 0 : 1;
    for (int i : score.Notes.Indices()) {
        if (!score.Notes.Find(i)->Tag.startsWith(u'C')) {
            ++notes;
        }
    }
    // When only the template counted, there is nothing to play. The function warns and returns
    // before resizing, so the tables keep their earlier content.
    if (notes == 1) {
        messages.Show(prompter, core::msg::kPlayNothingToPlay, core::IPrompter::Icon::Warning);
        return false;
    }
    const int slotCount = std::max(score.Exercise.SlotCount(), 0);
    tables.Resize(slotCount);
    // The collected notes are indexed by slot, then by pane, then by the four pairs of that pane.
    const auto collected = CollectAllSlotNotes(score, slotCount);
    for (int pane = 0; pane < 2; ++pane) {
        for (int d = 1; d <= slotCount; ++d) {
            const auto& lists = collected[static_cast<size_t>(d)];
            SlotNote pairs[4];
            for (size_t p = 0; p < 4; ++p) {
                pairs[p] = lists[static_cast<size_t>(pane)][p];
            }
            // Ranks are filled from the top down. Each pass takes the pair with the highest
            // remaining note number and then zeroes it. Notes 60, 67, 64 and 48 give rank 4 = 67,
            // rank 3 = 64, rank 2 = 60 and rank 1 = 48.
            for (int rank = 4; rank >= 1; --rank) {
                int pick = 0;
                for (int p = 0; p < 4; ++p) {
                    if (pairs[p].note >= pairs[pick].note) {
                        pick = p;  // on equal numbers the later pair wins
                    }
                }
                SlotNote& chosen = pairs[pick];
                tables.SetNoteOn(pane, d, rank, chosen.note);
                tables.SetNoteLabel(pane, d, rank, chosen.element);
                // A note sounds in its start slot and in the length − 1 slots after it, and is
                // released in the slot where it ends. For example, start 3 with length 2 gives on
                // at 3 and 4 and off at 5.
                if (chosen.note > 0) {
                    const int length = NoteSlotCount(score, chosen.element);
                    // A length below one slot stops the build. A length of -1 selects the
                    // not-whole-beats text; any other value selects the shorter-than-a-beat text.
                    // Either text is shown after the beat unit number.
                    if (length < 1) {
                        prompter.Show(
                            QString::number(score.Exercise.BeatUnit) +
                                messages.Text(length == -1 ? core::msg::kPlayNotWholeBeats
                                                           : core::msg::kPlayShorterThanBeat),
                            core::IPrompter::Icon::Information);
                        tables.PlayTablesReady = false;
                        return false;
                    }
                    for (int o = 1; o <= length - 1; ++o) {
                        tables.SetNoteOn(pane, d + o, rank, chosen.note);
                    }
                    tables.SetNoteOff(pane, d + length, rank, chosen.note);
                }
                chosen.note = 0;
            }
        }
    }
    // Chord codes go only to rank 5 of the on-air pane, for slots where a chord box starts and its
    // code is non-zero.
    for (int d = 1; d <= slotCount; ++d) {
        if (const int16_t box = ChordBoxAtSlot(score, d)) {
            if (const int code = ChordCodeOfBox(*score.Chords.Find(box))) {
                tables.SetNoteOn(onAirCanvas, d, 5, static_cast<int16_t>(code));
            }
        }
    }
    // Ready is set only after both panes and the chord codes are complete; each early return
    // leaves it false.
    tables.PlayTablesReady = true;
    return true;
}

}  // namespace quillane::correction
