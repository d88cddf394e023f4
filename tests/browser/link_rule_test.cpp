// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "browser/content_browser.h"
#include "browser/link_rule.h"

namespace quillane::browser {
namespace {

// The test expects a case-sensitive ".hm" ending: upper case ".HM", a ".hm" followed by another
// extension, and a bare "hm" with no dot are all rejected.
TEST(LinkRule, OnlyAnExactLowerCaseHmEndingIsAHarmonyLink) {
    EXPECT_TRUE(IsHarmonyLink("file:///data/contents/hmopen/Ex/a01.hm"));
    EXPECT_FALSE(IsHarmonyLink("file:///data/contents/hmopen/Ex/a01.HM"));
    EXPECT_FALSE(IsHarmonyLink("file:///data/contents/a01.hm.html"));
    EXPECT_FALSE(IsHarmonyLink("hm"));
}

// With "hmopen" present, the text after its last occurrence is kept with its leading slash, so
// "/x/hmopen/y/hmopen/Ex/a01.hm" gives "/Ex/a01.hm". Without it, the text from the sixth character
// on is kept, so "file:Ex/a01.hm" loses "file:" and gives "Ex/a01.hm".
TEST(LinkRule, RelativePathFollowsTheLastHmopenOrTheSixthCharacter) {
    EXPECT_EQ(RelativeHarmonyPath("file:///x/hmopen/y/hmopen/Ex/a01.hm"), "/Ex/a01.hm");
    EXPECT_EQ(RelativeHarmonyPath("file:Ex/a01.hm"), "Ex/a01.hm");
}

// One row of the table: an address, whether it should open, and the expected path when it does.
struct LinkCase {
    const char* address;  // "@" stands for the application folder's file address
    bool opens;
    const char* path;  // relative to the application folder when it opens
};

class LinkResolution : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkResolution, StaysInsideTheApplicationFolder) {
    // Every file and link below lives in this folder and is removed with it when the test ends.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString app = root.path() + "/app";
    ASSERT_TRUE(QDir().mkpath(app + "/Ex"));
    ASSERT_TRUE(QDir().mkpath(root.path() + "/outside"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(app + "/Ex/a01.hm").open(QIODevice::WriteOnly);
    QFile(root.path() + "/outside/x.hm").open(QIODevice::WriteOnly);
    // A link inside the folder that points out of it, and one that stays in.
    ASSERT_TRUE(QFile::link(root.path() + "/outside", app + "/escape"));
    // The "escape" rows are refused even though their text stays under the application folder, so
    // resolution has to follow links on disk. The "same" row still opens.
    ASSERT_TRUE(QFile::link(app + "/Ex", app + "/same"));

    const LinkCase& c = GetParam();
    QString address = QString::fromUtf8(c.address);
    address.replace("@", "file://" + app);
    const HarmonyLinkTarget target = ResolveHarmonyLink(address, app + "/");
    if (c.opens) {
        EXPECT_EQ(target.kind, HarmonyLinkTarget::Kind::Open) << c.address;
        // For the "same" row the expected path is app + "/same/a01.hm", so the returned path keeps
        // the link's name rather than the folder it points to.
        EXPECT_EQ(target.path, app + QString::fromUtf8(c.path));
    } else {
        EXPECT_EQ(target.kind, HarmonyLinkTarget::Kind::Refused) << c.address;
        // A refusal carries no path but always a non-empty message to show.
        EXPECT_TRUE(target.path.isEmpty());
        EXPECT_FALSE(target.message.isEmpty());
    }
}

// Opening rows cover doubled slashes and "." segments, a file that does not exist, percent
// escapes, an http address with "hmopen", a relative "file:" address, and backslashes as
// separators. Refused rows cover ".." written plainly, percent-escaped or with backslashes, the
// escaping link, and an https address without "hmopen".
INSTANTIATE_TEST_SUITE_P(
    Table, LinkResolution,
    ::testing::Values(LinkCase{"@/contents/hmopen/Ex/a01.hm", true, "/Ex/a01.hm"},
                      LinkCase{"@/contents/hmopen//Ex/./a01.hm", true, "/Ex/a01.hm"},
                      LinkCase{"@/contents/hmopen/Ex/missing.hm", true, "/Ex/missing.hm"},
                      LinkCase{"@/contents/hmopen/Ex/%E8%AA%B2%E9%A1%8C.hm", true, "/Ex/課題.hm"},
                      LinkCase{"http://example.org/hmopen/Ex/a01.hm", true, "/Ex/a01.hm"},
                      LinkCase{"file:Ex/a01.hm", true, "/Ex/a01.hm"},
                      LinkCase{"file:Ex\\a01.hm", true, "/Ex/a01.hm"},
                      LinkCase{"@/contents/hmopen/same/a01.hm", true, "/same/a01.hm"},
                      LinkCase{"@/contents/hmopen/../outside/x.hm", false, ""},
                      LinkCase{"@/contents/hmopen/Ex/../../outside/x.hm", false, ""},
                      LinkCase{"@/contents/hmopen/Ex/%2E%2E/%2E%2E/outside/x.hm", false, ""},
                      LinkCase{"@/contents/hmopen/Ex/..\\..\\outside\\x.hm", false, ""},
                      LinkCase{"@/contents/hmopen/escape/x.hm", false, ""},
                      LinkCase{"@/contents/hmopen/escape/new.hm", false, ""},
                      LinkCase{"file:../outside/x.hm", false, ""},
                      LinkCase{"https://example.org/ex/a01.hm", false, ""}),
    [](const ::testing::TestParamInfo<LinkCase>& info) {
        // Parameter names may hold only letters, digits and underscores, so the index and outcome
        // are used instead of the address.
        return "Case" + std::to_string(info.index) + (info.param.opens ? "Opens" : "Refused");
    });

// Records what the browser asks of the program.
class FakeHost : public IContentBrowserHost {
public:
    // Returning false here models the user cancelling the save question.
    bool SaveCheck() override {
        calls << "SaveCheck";
        return saveAnswer;
    }
    bool AllDisplayOn() const override { return allDisplay; }
    void LeaveAllDisplay() override {
        calls << "LeaveAllDisplay";
        allDisplay = false;
    }
    // Each call is logged as "Open " plus the path, so the tests can check both the order and the
    // resolved path.
    void OpenInScoreWindow(const QString& path) override { calls << "Open " + path; }

    bool saveAnswer = true;
    bool allDisplay = false;
    QStringList calls;
};

class FakePrompter : public core::IPrompter {
public:
    // Every message box text is kept and always answered Ok, so a test can count the boxes shown.
    Answer Show(const QString& text, Icon, Buttons, const QString&) override {
        boxes << text;
        return Answer::Ok;
    }
    void Beep() override {}
    QStringList boxes;
};

TEST(ContentBrowser, HarmonyLinksAreCancelledAndOpenAfterTheSaveQuestion) {
    FakeHost host;
    FakePrompter prompter;
    ContentBrowser browser("/opt/q/", host, prompter);

    // A harmony link returns false, which cancels the navigation. The host is asked to save first
    // and then opens the path under "/opt/q/".
    EXPECT_FALSE(browser.BeforeNavigate("file:///opt/q/contents/hmopen/Ex/a01.hm", "Exercises"));
    EXPECT_EQ(host.calls, QStringList({"SaveCheck", "Open /opt/q/Ex/a01.hm"}));
    // The cancelled link is not remembered as frame 2's address, even though it targeted
    // "Exercises".
    EXPECT_TRUE(browser.FrameAddress(2).isEmpty());

    // Cancelling the save question opens nothing.
    host.calls.clear();
    host.saveAnswer = false;
    EXPECT_FALSE(browser.BeforeNavigate("file:///opt/q/contents/hmopen/Ex/a01.hm", ""));
    EXPECT_EQ(host.calls, QStringList({"SaveCheck"}));

    // In all-display mode the normal layout comes back first.
    host.calls.clear();
    host.saveAnswer = true;
    host.allDisplay = true;
    EXPECT_FALSE(browser.BeforeNavigate("file:///opt/q/contents/hmopen/Ex/a02.hm", ""));
    EXPECT_EQ(host.calls, QStringList({"SaveCheck", "LeaveAllDisplay", "Open /opt/q/Ex/a02.hm"}));

    // A refused link asks nothing and says why.
    host.calls.clear();
    // The ".." path leaves "/opt/q/", so neither the save question nor an open reaches the host,
    // and exactly one box is shown.
    EXPECT_FALSE(browser.BeforeNavigate("file:///opt/q/contents/hmopen/../../etc/x.hm", ""));
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(prompter.boxes.size(), 1);
}

TEST(ContentBrowser, OrdinaryPagesAreFollowedAndRememberedByFrame) {
    FakeHost host;
    FakePrompter prompter;
    ContentBrowser browser("/opt/q/", host, prompter);
    EXPECT_TRUE(browser.BeforeNavigate("file:///opt/q/contents/commframe.html", ""));
    EXPECT_TRUE(browser.BeforeNavigate("file:///opt/q/contents/rules.html", "Comment"));
    EXPECT_TRUE(browser.BeforeNavigate("file:///opt/q/contents/list.html", "Exercises"));
    // "A01.HM" is not a harmony link by the case rule, so it is followed. Its unknown frame name
    // changes none of the three addresses checked below.
    EXPECT_TRUE(browser.BeforeNavigate("file:///opt/q/contents/A01.HM", "other"));
    EXPECT_EQ(browser.FrameAddress(0), "file:///opt/q/contents/commframe.html");
    EXPECT_EQ(browser.FrameAddress(1), "file:///opt/q/contents/rules.html");
    EXPECT_EQ(browser.FrameAddress(2), "file:///opt/q/contents/list.html");
    EXPECT_TRUE(host.calls.isEmpty());

    browser.NavigationCompleted("a");
    browser.NavigationCompleted("b");
    browser.NavigationCompleted("a");
    // A repeated address is not added again and does not move: "a", "b", "a" leaves ["a", "b"].
    EXPECT_EQ(browser.History(), QStringList({"a", "b"}));

    // The test expects the first four characters of the stored value to be dropped. An empty value
    // falls back to the second argument.
    EXPECT_EQ(ContentBrowser::HomeAddress("0203https://x.example/", "file:///top.html"),
              "https://x.example/");
    EXPECT_EQ(ContentBrowser::HomeAddress("", "file:///top.html"), "file:///top.html");
}

}  // namespace
}  // namespace quillane::browser
