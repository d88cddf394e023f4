// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QStringList>

#include "app/correction_flow.h"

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

}  // namespace
}  // namespace quillane::app
