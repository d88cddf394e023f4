#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "playback/midi_output.h"

namespace quillane::playback {
namespace {

class RecordingPrompter : public core::IPrompter {
public:
    Answer Show(const QString& text, Icon icon, Buttons, const QString&) override {
        texts << text;
        icons.push_back(icon);
        return Answer::Ok;
    }
    void Beep() override {}
    QStringList texts;
    std::vector<Icon> icons;
};

class ScriptedDevice : public IMidiOutput {
public:
    int DeviceCount() override { return count; }
    int Open() override { return ++opens, openResult; }
    int ShortMessage(int32_t message) override { return sent.push_back(message), sendResult; }
    int Close() override { return ++closes, closeResult; }
    int count = 1, openResult = 0, sendResult = 0, closeResult = 0, opens = 0, closes = 0;
    std::vector<int32_t> sent;
};

class MidiOutputTest : public ::testing::Test {
protected:
    MidiOutputTest() {
        messages.LoadFromText("44\n" + QString("0000x\n").repeated(42) +
                              "0043open failed\n0044no sound\n");
    }
    core::MessageTable messages;
    RecordingPrompter prompter;
    ScriptedDevice device;
    MidiOutput midi{device, prompter, messages};
};

TEST_F(MidiOutputTest, NoDeviceWarnsOnceAndNeverCloses) {
    NoMidiDevice none;
    MidiOutput output(none, prompter, messages);
    output.OpenMidiOutput();
    ASSERT_EQ(prompter.texts.size(), 1);
    EXPECT_EQ(prompter.texts[0],
              QStringLiteral("MIDI出力デバイスが使えません。楽譜を作成して添削することはできますが"
                             "、音を確認できません。\r"
                             "なるべくMIDI出力デバイスをインストールして使用してください\uFF61 "));
    EXPECT_EQ(prompter.icons[0], core::IPrompter::Icon::Warning);
    EXPECT_FALSE(output.MidiIsOpen());
    output.CloseMidiOutput();
    EXPECT_EQ(prompter.texts.size(), 1);
}

TEST_F(MidiOutputTest, FailedOpenReportsTheCodeAndMessages43And44) {
    device.openResult = 4;
    midi.OpenMidiOutput();
    ASSERT_EQ(prompter.texts.size(), 1);
    EXPECT_EQ(prompter.texts[0], "midiOutOpen()Error result= 4\ropen failed\nno sound");
    EXPECT_FALSE(midi.MidiIsOpen());
    midi.CloseMidiOutput();
    EXPECT_EQ(device.closes, 0);
}

TEST_F(MidiOutputTest, MessagesAreNoteOnChannelTwo) {
    midi.OpenMidiOutput();
    EXPECT_TRUE(midi.MidiIsOpen());
    midi.midiShortMsg(0, 0);
    midi.midiShortMsg(60, 92);
    ASSERT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(device.sent[0], 0x91);
    EXPECT_EQ(device.sent[1], 0x5C3C91);
    EXPECT_TRUE(prompter.texts.isEmpty());

    device.sendResult = 7;
    midi.midiShortMsg(61, 0);
    EXPECT_EQ(prompter.texts, QStringList({"midiShortMsg()Error result= 7"}));
    EXPECT_EQ(prompter.icons[0], core::IPrompter::Icon::None);
}

TEST_F(MidiOutputTest, FailedCloseIsReportedOnceWithTheSignedCode) {
    midi.OpenMidiOutput();
    device.closeResult = -3;
    midi.CloseMidiOutput();
    midi.CloseMidiOutput();
    EXPECT_EQ(device.closes, 1);
    EXPECT_EQ(prompter.texts, QStringList({"midiOutClose()Error result=-3"}));
    EXPECT_TRUE(midi.MidiIsOpen());
}

}  // namespace
}  // namespace quillane::playback
