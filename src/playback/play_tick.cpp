// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/play_tick.h"

#include <QString>
#include <cmath>

#include "core/numeric.h"

namespace quillane::playback {

int32_t AttackVelocity(int rank) {
    // Ranks outside 1..4, such as 0 or 5, also get the default 87.
    switch (rank) {
        case 1:
            return 92;
        case 4:
            return 107;
        default:
            return 87;
    }
}

TickStep PlayTick(PlayPosition& pos, const correction::PlayTables& tables, int onAir, int slotCount,
                  bool repeat, bool autoRewind) {
    TickStep step;
    // Only the tick that wraps to phase 0 does anything; the other seven return an empty step. At
    // 71 ms a tick, a slot lasts 568 ms.
    pos.PlayPhase = pos.PlayPhase == 7 ? 0 : pos.PlayPhase + 1;
    if (pos.PlayPhase != 0) {
        return step;
    }
    step.boundary = true;
    // The slot advances before the tables are read. From the rewound (0, 0), the eighth tick
    // reaches phase 0 and begins slot 1.
    const int s = ++pos.PlaySlot;
    std::array<int16_t, 4> on{};
    for (int r = 1; r <= 4; ++r) {
        // Releases are read for the new slot even when it lies past slotCount, so the end step
        // still carries them.
        step.releases[static_cast<size_t>(r - 1)] = tables.NoteOff(onAir, s, r);
        if (s != 1) {
            // Slot 1 has no previous slot to turn black.
            step.blackLabels.push_back(tables.NoteLabel(onAir, s - 1, r));
        }
        if (s <= slotCount) {
            on[static_cast<size_t>(r - 1)] = tables.NoteOn(onAir, s, r);
            step.greenLabels.push_back(tables.NoteLabel(onAir, s, r));
        }
    }
    // The position is held at (slotCount, 7). A Play from there wraps on its next tick and ends
    // again at once.
    if (s > slotCount) {
        pos.PlaySlot = slotCount;
        pos.PlayPhase = 7;
        // Repeat takes precedence over auto-rewind.
        step.end = repeat ? PlayEnd::Repeat : autoRewind ? PlayEnd::Rewind : PlayEnd::Stop;
        return step;
    }
    for (int r = 1; r <= 4; ++r) {
        const int16_t note = on[static_cast<size_t>(r - 1)];
        // Note 0 means the rank has no attack. Releases keep their zero entries.
        if (note != 0) {
            step.attacks.emplace_back(note, AttackVelocity(r));
        }
    }
    return step;
}

bool NextSlotHasAttack(const PlayPosition& pos, const correction::PlayTables& tables, int onAir,
                       int slotCount) {
    // Looks one slot ahead: from slot 3 it checks slot 4, ranks 1..4. From the last slot on, there
    // is none.
    if (pos.PlaySlot >= slotCount) {
        return false;
    }
    for (int r = 1; r <= 4; ++r) {
        if (tables.NoteOn(onAir, pos.PlaySlot + 1, r) > 0) {
            return true;
        }
    }
    return false;
}

// The lean grows toward mid-slot: upright (0, 32) at phases 0 and 7, (-10, 27) at 3 and 6, (-20,
// 22) at 4 and 5.
std::optional<LineLean> LeanOfPhase(int phase) {
    switch (phase) {
        case 0:
        case 7:
            return LineLean{0, 32};
        case 3:
        case 6:
            return LineLean{-10, 27};
        case 4:
        case 5:
            return LineLean{-20, 22};
        default:
            return std::nullopt;
    }
}

int PlayTimerInterval(int tempo, int beatUnit) {
    const double t = tempo < 1 ? 1.0 : tempo;
    const double u = beatUnit < 1 ? 4.0 : beatUnit;
    // Example: tempo 120 in eighths gives 60/120 × 500 / 7 = 35.71, so 36. A beat unit below 1
    // counts as 4.
    return core::RoundHalfEven(60.0 / t * (4.0 / u * 1000.0) / 7.0);
}

int TempoOfCaption(const QString& caption) {
    // Val(): leading blanks skipped, digits up to the first other character.
    const QString rest = caption.mid(4).trimmed();
    int value = 0;
    for (const QChar c : rest) {
        if (!c.isDigit() || value > 100000) {
            break;
        }
        value = value * 10 + c.digitValue();
    }
    return value;
}

int DefaultTempo(int beats, int beatUnit) {
    if (beatUnit < 1) {
        return 120;
    }
    // Examples: 4/4 gives 60 + 60 = 120; 3/8 gives 22.5 + 30 = 52.5, which is floored to 52. A
    // beat unit below 1 gives 120.
    return static_cast<int>(std::floor(60.0 * beats / beatUnit + 240.0 / beatUnit));
}

PlayPosition DragPosition(double x, int slotCount) {
    PlayPosition pos;
    pos.PlaySlot = core::RoundHalfEven((x - 105.0) / 50.0);
    pos.PlayPhase = core::DivTrunc(
        core::RoundHalfEven(0.8 * core::ModSigned(core::RoundHalfEven(x - 80.0), 50)), 5);
    if (pos.PlaySlot > slotCount) {
        pos = {slotCount, 7};
    } else if (pos.PlaySlot < 1) {
        pos = {0, 0};
    }
    return pos;
}

std::optional<DragSettle> SettleDrag(int lineX, int slotCount) {
    if (lineX < 80) {
        return DragSettle{80, {0, 0}};
    }
    // Example: 10 slots put the end at 610.
    const int end = 50 * slotCount + 110;
    if (lineX > end) {
        return DragSettle{end, {slotCount, 7}};
    }
    return std::nullopt;
}

int DragScrollInterval(int f) {
    const double v = f < 1 ? 1.0 : f;
    // Examples: f = 10 gives 300 ms, and f = 1 (or below) gives 30000 ms.
    return core::RoundHalfEven(30000.0 / (v * v));
}

}  // namespace quillane::playback
