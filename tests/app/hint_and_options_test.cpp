// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/hint_command.h"
#include "app/options.h"

namespace quillane::app {
namespace {

// Records every call as text in calls, so a test compares the whole sequence in order.
// CloseSidePanel and ShowEnabled also update tag and inUse, so a second RunHintCommand on the same
// panel sees what the first left.
class FakePanel : public IHintSidePanel {
public:
    QString Tag() const override { return tag; }
    bool InUse() const override { return inUse; }
    void Focus() override { calls << "Focus"; }
    void CloseSidePanel() override {
        calls << "Close";
        inUse = false;
        tag.clear();
    }
    void ShowEnabled(const QString& text, const QString& newTag) override {
        calls << "Show " + newTag + " " + text;
        inUse = true;
        tag = newTag;
    }
    QString tag;
    bool inUse = false;
    QStringList calls;
};

struct Tables {
    core::MessageTable hints;
    core::MessageTable messages;
    Tables() {
        // The test below expects advice "3" to show "三番目のヒント", that is, the entry's text without
        // its four-digit prefix.
        hints.LoadFromText("3\r\n\"0001one\"\r\n\"0002two\"\r\n\"0003三番目のヒント\"\r\n");
        QString text = "50\r\n";
        for (int i = 1; i <= 50; ++i) {
            // The number is padded to four digits with zeros, so i = 7 gives "0007message 7".
            text += QStringLiteral("\"%1message %2\"\r\n").arg(i, 4, 10, QChar('0')).arg(i);
        }
        messages.LoadFromText(text);
    }
};

TEST(HintCommand, AdviceIsAHintNumberATextOrNothing) {
    Tables t;
    struct Case {
        const char* advice;
        const char* shown;
    };
    // The cases cover a hint number, which shows that hint; free text, which is shown as it
    // stands; and empty advice, which falls back to message 50.
    for (const Case& c :
         {Case{"3", "三番目のヒント"}, Case{"Ⅴ7の第７音は下がります。", "Ⅴ7の第７音は下がります。"},
          Case{"", "message 50"}}) {
        FakePanel panel;
        RunHintCommand(4, QString::fromUtf8(c.advice), t.hints, t.messages, panel);
        EXPECT_EQ(panel.calls, QStringList({"Show Hint " + QString::fromUtf8(c.shown)}));
    }
}

TEST(HintCommand, NothingWithoutAScoreAndOnePanelWhenPressedTwice) {
    Tables t;
    FakePanel panel;
    // With 0 as the first argument nothing reaches the panel, not even Focus.
    RunHintCommand(0, "3", t.hints, t.messages, panel);
    EXPECT_TRUE(panel.calls.isEmpty());

    RunHintCommand(2, "3", t.hints, t.messages, panel);
    // The second press finds the panel already in use with the "Hint" tag, so it only focuses the
    // panel and does not show the text again.
    RunHintCommand(2, "3", t.hints, t.messages, panel);
    EXPECT_EQ(panel.calls, QStringList({"Show Hint 三番目のヒント", "Focus"}));

    // A panel showing the chord-input hint gives way to the advice.
    FakePanel chord;
    chord.tag = "Chord";
    chord.inUse = true;
    // A panel in use under another tag is closed first, then shown with the hint.
    RunHintCommand(2, "1", t.hints, t.messages, chord);
    EXPECT_EQ(chord.calls, QStringList({"Close", "Show Hint one"}));
}

TEST(Options, KeyPanelFollowsTheLanguage) {
    document::Score score;
    // A default score gives empty text; setting a measure count on the next line makes the key
    // name appear.
    EXPECT_TRUE(KeyPanelTextForLanguage(score, KeyNameLanguage::Japanese).isEmpty());
    score.Exercise.MeasureCount = 4;
    struct Case {
        int key;
        bool minor;
        KeyNameLanguage language;
        const char* shown;
    };
    for (const Case& c : {Case{0, false, KeyNameLanguage::German, "C :"},
                          Case{0, false, KeyNameLanguage::English, "C :"},
                          Case{0, false, KeyNameLanguage::Japanese, "ハ長調 :"},
                          Case{0, true, KeyNameLanguage::German, "a :"},
                          Case{0, true, KeyNameLanguage::English, "Am :"},
                          Case{0, true, KeyNameLanguage::Japanese, "イ短調 :"}}) {
        score.Exercise.KeySignature = static_cast<int16_t>(c.key);
        // Minor is stored as -1 for minor and 0 for major.
        score.Exercise.Minor = c.minor ? -1 : 0;
        EXPECT_EQ(KeyPanelTextForLanguage(score, c.language), QString::fromUtf8(c.shown))
            << static_cast<int>(c.language) << c.minor;
    }
}

}  // namespace
}  // namespace quillane::app
