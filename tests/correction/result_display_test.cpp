// SPDX-License-Identifier: GPL-3.0-or-later
// What the correction window shows for a verdict, where the fault is, and the congratulation.
#include <gtest/gtest.h>

#include "answer_builder.h"
#include "correction/congratulation.h"
#include "correction/result_display.h"
#include "document/note_pitch.h"

namespace quillane::correction {
namespace {

using namespace testing;

constexpr int G2 = 43, C3 = 48, D3 = 50, F3 = 53, B3 = 59, C4 = 60, D4 = 62, E4 = 64, G4 = 67,
              A4 = 69;

// Four chords, two beats to the measure: fifths between bass and soprano from chord 1 to 2.
class WhereTest : public ::testing::Test {
protected:
    WhereTest() {
        answer.Beats(2)
            .Chord(I, C3, C4, E4, G4)
            .Chord(II, D3, F3, D4, A4)
            .Chord(V, G2, B3, D4, G4)
            .Chord(I, C3, C4, E4, G4);
        score = answer.Build();
        tables = answer.Extract();
    }
    int16_t Note(int chord, int voice) const {
        return tables.ChordElements[static_cast<size_t>(chord)][static_cast<size_t>(voice)];
    }
    Answer answer;
    document::Score score;
    ChordTables tables;
};

TEST_F(WhereTest, NamesMeasureBeatAndTheOneOrTwoVoicesOfTheEarliestFault) {
    struct Case {
        std::vector<int16_t> notes, boxes;
        QString where;
        int slot;
    };
    const std::vector<Case> cases = {
        {{Note(2, 1), Note(2, 4), Note(1, 1), Note(1, 4)}, {}, "第1小節 第1拍：ソプラノとバス", 1},
        {{Note(3, 3)}, {}, "第2小節 第1拍：アルト", 3},
        {{Note(2, 1), Note(2, 2), Note(2, 3)}, {}, "第1小節 第2拍", 2},  // three voices
        {{}, {Note(4, 0)}, "第2小節 第2拍", 4},                          // a chord box only
        {{Note(4, 2)}, {Note(3, 0)}, "第2小節 第1拍", 3},                // the box is earlier
        {{}, {}, "", 0},
    };
    for (const Case& c : cases) {
        Verdict v;
        v.redNotes = c.notes;
        v.redBoxes = c.boxes;
        int slot = -1;
        EXPECT_EQ(WhereText(v, score, tables, &slot), c.where);
        EXPECT_EQ(slot, c.slot) << c.where.toStdString();
    }
}

TEST(WhereLines, BreakOnlyAfterColonOrCommaAndOnlyWhenTheLineIsFull) {
    // One unit per character, so the widths are counted in characters.
    const auto chars = [](const QString& t) { return static_cast<int>(t.size()); };
    struct Case {
        const char* where;
        int width;
        QStringList lines;
    };
    const Case cases[] = {
        {"第3小節 第2拍：ソプラノとテノール", 18, {"第3小節 第2拍：ソプラノとテノール"}},
        {"第3小節 第2拍：ソプラノとテノール", 17, {"第3小節 第2拍：", "ソプラノとテノール"}},
        // A part wider than the line is never cut.
        {"第999小節 第4拍：ソプラノとテノール", 5, {"第999小節 第4拍：", "ソプラノとテノール"}},
        {"第1小節 第1拍", 3, {"第1小節 第1拍"}},
        {"あ、いう、えお：か", 5, {"あ、いう、", "えお：か"}},
        {"あ、いう、えお：か", 3, {"あ、", "いう、", "えお：", "か"}},
        {"", 10, {}},
    };
    for (const Case& c : cases) {
        const QString where = QString::fromUtf8(c.where);
        const QStringList lines = WhereLines(where, c.width, chars);
        EXPECT_EQ(lines, c.lines) << c.where << " in " << c.width;
        EXPECT_EQ(lines.join(QString()), where);
    }
}

TEST_F(WhereTest, DisplayOfFaultWarningsAndSuccess) {
    const core::MessageTable messages = NumberedMessages();
    Verdict warnings;
    warnings.headline = {25};
    warnings.explanation = {26, 27};
    warnings.list = {35, 37};
    warnings.redNotes = {Note(1, 1), Note(1, 4)};
    const ResultDisplay w = ShowResultsDisplay(warnings, messages, true, score, tables);
    EXPECT_EQ(w.headline, "m25");
    EXPECT_EQ(w.explanation, "m26\rm27");
    EXPECT_EQ(w.list, (QStringList{"m35", "m37"}));
    EXPECT_TRUE(w.listVisible);
    EXPECT_EQ(w.panelHeight, 600 + 540 + 100 + 1620 + 1140 + 100 + 300);
    EXPECT_EQ(w.headlineColour, 0x000000);
    EXPECT_TRUE(w.beep);
    EXPECT_FALSE(w.congratulation);
    EXPECT_EQ(w.where, "第1小節 第1拍：ソプラノとバス");

    Verdict success;
    success.headline = {39};
    success.explanation = {112};
    success.congratulation = true;
    const ResultDisplay withMidi = ShowResultsDisplay(success, messages, true, score, tables);
    EXPECT_EQ(withMidi.headlineColour, 0xFF0000);
    EXPECT_EQ(withMidi.explanation, "m112");
    EXPECT_TRUE(withMidi.congratulation);
    EXPECT_FALSE(withMidi.beep);
    EXPECT_TRUE(withMidi.where.isEmpty());
    EXPECT_EQ(withMidi.panelHeight, 600 + 540 + 100 + 1620);
    const ResultDisplay silent = ShowResultsDisplay(success, messages, false, score, tables);
    EXPECT_TRUE(silent.explanation.isEmpty());
    EXPECT_FALSE(silent.congratulation);
}

TEST_F(WhereTest, CongratulationCountsFourTicksPerSlotAndEndsWithARelease) {
    // 4 slots: 4 x 4 + 1 counted notes (the counter is compared before it is raised), then
    // the tick that ends it.
    int draws = 0;
    Congratulation c([&](int n) { return draws++ % n; });
    c.Start();
    std::vector<Congratulation::Step> steps;
    for (int guard = 0; guard < 100 && c.Running(); ++guard) {
        steps.push_back(c.Tick(score, false, /*duckWalking=*/steps.size() < 5));
    }
    ASSERT_EQ(steps.size(), 5u + 17u + 1u);  // five uncounted ticks while the duck walks
    EXPECT_EQ(steps[0].release, 0);
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        EXPECT_NE(steps[i].element, 0);
        EXPECT_EQ(steps[i].note, document::PitchOfNote(score, steps[i].element));
        EXPECT_EQ(steps[i].colour, i < 5 ? 0x00FF00 : 0xFFFF00);
        if (i > 0) {
            EXPECT_EQ(steps[i].release, steps[i - 1].note);
        }
    }
    EXPECT_TRUE(steps.back().end);
    EXPECT_EQ(steps.back().element, 0);
    EXPECT_EQ(steps.back().release, steps[steps.size() - 2].note);

    // The tag "None" (the duck was clicked, the panel closed) ends it at the next tick.
    c.Start();
    EXPECT_FALSE(c.Tick(score, false, false).end);
    EXPECT_TRUE(c.Tick(score, true, false).end);
    EXPECT_FALSE(c.Running());
}

}  // namespace
}  // namespace quillane::correction
