// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "document/score.h"

namespace quillane::correction {

// The congratulation of a faultless answer (TimerCongratulation, every 100 ms): each tick
// releases the note of the previous tick and, while it goes on, sounds a random note of the
// answer that hops and lights up. It ends after 4·M·B counted ticks (ticks while the duck
// walks are not counted), or at the first tick after the correction window's tag became
// "None".
class Congratulation {
public:
    // What one tick does.
    struct Step {
        int16_t release = 0;  // note to send with velocity 0 (0 before the first note)
        int element = 0;      // note element picked, 0 when none (the end, or no notes)
        int16_t note = 0;     // its note number, sent with velocity 60
        int32_t colour = 0;   // its colour: green while the duck walks, else 0xFFFF00
        bool end = false;     // the congratulation is over
    };

    // random(n) answers a number 0..n-1.
    explicit Congratulation(std::function<int(int)> random);

    void Start();
    // One tick. tagIsNone: the correction window's tag is "None"; duckWalking: the duck's
    // timer runs.
    Step Tick(const document::Score& score, bool tagIsNone, bool duckWalking);

    bool Running() const { return m_running; }
    int Counter() const { return m_counter; }

    static constexpr int32_t kColourCounted = 0xFFFF00;
    static constexpr int32_t kColourDuck = 0x00FF00;

private:
    std::function<int(int)> m_random;
    bool m_running = false;
    int m_counter = 0;
    int16_t m_lastNote = 0;
};

// The note elements of the main canvas the congratulation picks from (chord-member notes
// aside). Picking among them is the same draw as redrawing until a main-canvas note comes
// up, but it always ends.
std::vector<int> CongratulationNotes(const document::Score& score);

}  // namespace quillane::correction
