// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "correction/play_tables.h"

namespace quillane::playback {

// Where the playback stands: the slot reached (0 before the first) and the tick within it
// (0..7, eight per slot).
struct PlayPosition {
    int PlaySlot = 0;
    int PlayPhase = 0;
    bool operator==(const PlayPosition&) const = default;
};

// What the end of the score asks the engine to do.
enum class PlayEnd { None, Repeat, Rewind, Stop };

// Everything one tick of the play clock does, worked out from the play tables.
struct TickStep {
    bool boundary = false;              // a new slot began
    std::array<int16_t, 4> releases{};  // ranks 1..4, sent with velocity 0 (0 included)
    std::vector<std::pair<int16_t, int32_t>> attacks;  // note and velocity, rank order
    std::vector<int16_t> blackLabels;                  // note labels of the previous slot
    std::vector<int16_t> greenLabels;                  // note labels of the slot that begins
    PlayEnd end = PlayEnd::None;
};

// Velocity of an attack by rank: 92 for rank 1, 87 for ranks 2 and 3, 107 for rank 4.
int32_t AttackVelocity(int rank);

// One tick of the play clock on pane onAir, moving pos on. At a slot boundary (the phase
// wraps to 0) the slot advances, the releases of the new slot are read, the labels of the
// previous slot turn black and those of the new slot green, and its attacks are read. Past
// the last of slotCount slots the position is held at (slotCount, 7) and end tells whether
// to repeat, rewind or stop; nothing is struck then.
TickStep PlayTick(PlayPosition& pos, const correction::PlayTables& tables, int onAir, int slotCount,
                  bool repeat, bool autoRewind);

// True when the slot after pos has an attack on pane onAir (then the play line leans).
bool NextSlotHasAttack(const PlayPosition& pos, const correction::PlayTables& tables, int onAir,
                       int slotCount);

// The lean of the play line at a phase before a slot with an attack: the bottom end's offset
// from the top end, or nothing when the line is left as it is (phases 1 and 2).
struct LineLean {
    int dx = 0;
    int dy = 0;
    bool operator==(const LineLean&) const = default;
};
std::optional<LineLean> LeanOfPhase(int phase);

// The play clock's interval in milliseconds for tempo T and beat unit U:
// round(60 / T × (4 / U × 1000) / 7), halves to even; 71 for 120 in quarters. A slot of
// eight ticks therefore lasts 8/7 of the written beat. T below 1 counts as 1.
int PlayTimerInterval(int tempo, int beatUnit);

// The tempo the label shows: the integer in its caption from the fifth character on
// ("BPM= 120" gives 120); 0 when there is none.
int TempoOfCaption(const QString& caption);

// The slider's default tempo for a loaded score: Int(60 B / U + 240 / U).
int DefaultTempo(int beats, int beatUnit);

// Position of the play bar's line at canvas x while the handle is dragged: slot
// round((x - 105) / 50), phase round(0.8 × (round(x - 80) mod 50)) \ 5, held at (S, 7) past
// the end and at (0, 0) before the first slot.
PlayPosition DragPosition(double x, int slotCount);

// Where a released handle's line settles: below 80 at 80 with (0, 0); beyond
// 50 × S + 110 there with (S, 7); otherwise unchanged (nothing).
struct DragSettle {
    int x = 0;
    PlayPosition pos;
};
std::optional<DragSettle> SettleDrag(int lineX, int slotCount);

// The interval of the auto-scroll timers during a drag: round(30000 / f²) ms, f at least 1.
int DragScrollInterval(int f);

}  // namespace quillane::playback
