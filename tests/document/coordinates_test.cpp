// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/coordinates.h"
#include "document/element.h"

#include <gtest/gtest.h>

using namespace quillane::document;

// Raw and staff steps both come from a y coordinate. Below y 125 the raw step is 16 and from y 125
// it is 17, so raw numbering runs on from the bass staff into the treble. Staff steps run from 0
// at y 260 up to 23 at y 30.
TEST(Coordinates, RawAndStaffStepsMeetAtY125) {
    EXPECT_EQ(RawStepOfY(124.9F), 16);
    EXPECT_EQ(RawStepOfY(125.0F), 17);
    EXPECT_EQ(StaffStepOfY(30.0F), 23);
    EXPECT_EQ(StaffStepOfY(260.0F), 0);
    // Every step reads back from its own note-head centre on both staves.
    for (int e = 0; e <= 16; ++e) {
        EXPECT_EQ(RawStepOfY(BassStaffY(e)), e) << e;
        EXPECT_EQ(StaffStepOfY(BassStaffY(e)), e) << e;
    }
    for (int e = 8; e <= 23; ++e) {
        // Treble staff step e reads as raw step e + 9, so treble step 8 is raw 17, just above bass
        // step 16.
        EXPECT_EQ(RawStepOfY(TrebleStaffY(e)), e + 9) << e;
        EXPECT_EQ(StaffStepOfY(TrebleStaffY(e)), e) << e;
    }
}

TEST(Coordinates, TimeSlotsMeasuresAndBeats) {
    // Two different x positions, 232.5 and 232.5, land in slot 3. The slot edges pinned here are
    // 60.5 to 60.6 between slots 0 and 1, and 159.4 to 159.5 between slots 1 and 2.
    EXPECT_EQ(TimeSlotOfX(220.0F + 12.5F), 3);
    EXPECT_EQ(TimeSlotOfX(210.0F + 22.5F), 3);
    EXPECT_EQ(TimeSlotOfX(60.5F), 0);
    EXPECT_EQ(TimeSlotOfX(60.6F), 1);
    EXPECT_EQ(TimeSlotOfX(159.4F), 1);
    EXPECT_EQ(TimeSlotOfX(159.5F), 2);
    for (int t = 1; t <= 4; ++t) {
        const float x = NoteLeftOfSlot(t) + 12.5F;
        // With 3 beats per measure, slots 1 to 3 are beats 1 to 3 of measure 1, and slot 4 is beat
        // 1 of measure 2.
        EXPECT_EQ(MeasureOfX(x, 3), t <= 3 ? 1 : 2);
        EXPECT_EQ(BeatOfX(x, 3), t <= 3 ? t : 1);
    }
}
