// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QStringList>

#include "app/correction_flow.h"
#include "document/score.h"
#include "editor/fault_marks.h"

namespace quillane::app {
namespace {

// Records what the flow asks of the window; the checks end as scripted.
class FakeCorrectionPanel : public ICorrectionPanel {
public:
    void ShowResultPanel() override { calls << "result panel"; }
    void ShowGeneratorPanel() override { calls << "generator panel"; }
    CheckResult RunChecks() override {
        calls << "checks";
        return result;
    }
    void Close() override { calls << "close"; }
    void FocusScore() override { calls << "focus score"; }

    CheckResult result = CheckResult::Faulty;
    QStringList calls;
};

TEST(CorrectionFlow, CorrectChecksFromAClosedWindowAndClosesOrHandsBackAnOpenOne) {
    struct Case {
        const char* name;
        CorrectionTag before;
        CheckResult result;
        QStringList calls;
        CorrectionTag after;
    };
    const Case cases[] = {
        {"first Correct, a fault",
         CorrectionTag::Generator,
         CheckResult::Faulty,
         {"result panel", "checks"},
         CorrectionTag::None},
        {"first Correct, faultless",
         CorrectionTag::Generator,
         CheckResult::Faultless,
         {"result panel", "checks"},
         CorrectionTag::Congratulation},
        {"first Correct, checks failed",
         CorrectionTag::Generator,
         CheckResult::Failed,
         {"result panel", "checks"},
         CorrectionTag::None},
        // A shown verdict, or a running congratulation, is closed by the next Correct.
        {"second Correct",
         CorrectionTag::None,
         CheckResult::Faulty,
         {"close"},
         CorrectionTag::None},
        {"Correct while congratulating",
         CorrectionTag::Congratulation,
         CheckResult::Faulty,
         {"close"},
         CorrectionTag::None},
    };
    for (const Case& c : cases) {
        FakeCorrectionPanel panel;
        panel.result = c.result;
        CorrectionFlow flow(panel);
        flow.SetTag(c.before);
        flow.Correct();
        EXPECT_EQ(panel.calls, c.calls) << c.name;
        EXPECT_EQ(flow.Tag(), c.after) << c.name;
    }
}

TEST(CorrectionFlow, ActivationDoesWhatTheTagSays) {
    struct Case {
        CorrectionTag before;
        QStringList calls;
        CorrectionTag after;
    };
    const Case cases[] = {
        {CorrectionTag::Correct, {"result panel", "checks"}, CorrectionTag::None},
        {CorrectionTag::None, {"close"}, CorrectionTag::None},
        {CorrectionTag::Congratulation, {"focus score"}, CorrectionTag::None},
        {CorrectionTag::Generator, {"generator panel"}, CorrectionTag::Generator},
    };
    for (const Case& c : cases) {
        FakeCorrectionPanel panel;
        CorrectionFlow flow(panel);
        flow.SetTag(c.before);
        flow.Activate();
        EXPECT_EQ(panel.calls, c.calls) << static_cast<int>(c.before);
        EXPECT_EQ(flow.Tag(), c.after) << static_cast<int>(c.before);
    }
}

// The Create command shows the generator panel whatever the window showed, and the next
// Correct then checks instead of closing.
TEST(CorrectionFlow, TheGeneratorPanelTakesTheWindowOverAndCorrectChecksAfterIt) {
    FakeCorrectionPanel panel;
    CorrectionFlow flow(panel);
    flow.SetTag(CorrectionTag::None);
    flow.ShowGenerator();
    EXPECT_EQ(flow.Tag(), CorrectionTag::Generator);
    flow.Correct();
    EXPECT_EQ(panel.calls, QStringList({"generator panel", "result panel", "checks"}));
}

// Choosing a fault of the list repaints the score: the chosen fault's notes and boxes red,
// the other faults' in light red (an element the chosen fault shares stays red), the marks of
// the verdict that no longer apply back to normal, a selection left as it is.
TEST(CorrectionFaultMarks, ChoosingAFaultPaintsItRedAndTheOthersLightRed) {
    correction::Fault fifths;
    fifths.notes = {1, 2, 5, 6};
    correction::Fault progression;
    progression.boxes = {1, 2};
    correction::Fault leap;
    leap.notes = {6, 7, 6};  // a note may be named twice
    leap.boxes = {2};
    const std::vector<correction::Fault> faults = {fifths, progression, leap};

    struct Case {
        size_t chosen;
        std::vector<int> redNotes, lightNotes, redBoxes, lightBoxes;
    };
    const Case cases[] = {
        {0, {1, 2, 5, 6}, {7}, {}, {1, 2}},
        {1, {}, {1, 2, 5, 6, 7}, {1, 2}, {}},
        {2, {6, 7}, {1, 2, 5}, {2}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        document::Score score;
        for (int i = 0; i < 8; ++i) {
            score.Notes.Add();
        }
        for (int i = 0; i < 3; ++i) {
            score.Chords.Add();
        }
        // The verdict painted notes 3 and 4 and box 3; the student selected note 8.
        score.Notes.Find(3)->ForeColor = document::kColourMarked;
        score.Notes.Find(4)->ForeColor = editor::kColourAlsoMarked;
        score.Notes.Find(8)->ForeColor = document::kColourSelected;
        score.Chords.Find(3)->BackColor = document::kColourMarked;

        editor::RepaintFaultMarks(score, MarksOfFault(faults, c.chosen));

        std::vector<int> redNotes, lightNotes, redBoxes, lightBoxes;
        for (int i : score.Notes.Indices()) {
            const int32_t colour = score.Notes.Find(i)->ForeColor;
            if (colour == document::kColourMarked) {
                redNotes.push_back(i);
            } else if (colour == editor::kColourAlsoMarked) {
                lightNotes.push_back(i);
            } else if (i != 8) {
                EXPECT_EQ(colour, document::kColourBlack) << "note " << i;
            }
        }
        for (int i : score.Chords.Indices()) {
            const int32_t colour = score.Chords.Find(i)->BackColor;
            if (colour == document::kColourMarked) {
                redBoxes.push_back(i);
            } else if (colour == editor::kColourAlsoMarked) {
                lightBoxes.push_back(i);
            } else {
                EXPECT_EQ(colour, score.Chords.Template().BackColor) << "box " << i;
            }
        }
        EXPECT_EQ(redNotes, c.redNotes);
        EXPECT_EQ(lightNotes, c.lightNotes);
        EXPECT_EQ(redBoxes, c.redBoxes);
        EXPECT_EQ(lightBoxes, c.lightBoxes);
        EXPECT_EQ(score.Notes.Find(8)->ForeColor, document::kColourSelected);
    }
}

}  // namespace
}  // namespace quillane::app
