// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "playback/midi_output.h"

namespace quillane::playback {
namespace {

// Keeps every text and icon passed to Show so the tests can check the exact wording and severity,
// and always answers Ok so the code under test runs on.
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

// Each call returns a result the test can set beforehand; Open and Close also count their calls,
// and ShortMessage keeps every packed message it was given.
class ScriptedDevice : public IMidiOutput {
public:
    int DeviceCount() override { return count; }
    // The comma operator counts the call first and then returns the scripted result.
    int Open() override { return ++opens, openResult; }
    int ShortMessage(int32_t message) override { return sent.push_back(message), sendResult; }
    int Close() override { return ++closes, closeResult; }
    // By default there is one device and every call succeeds with 0.
    int count = 1, openResult = 0, sendResult = 0, closeResult = 0, opens = 0, closes = 0;
    std::vector<int32_t> sent;
};

class MidiOutputTest : public ::testing::Test {
protected:
    MidiOutputTest() {
        // Entries up to 42 are filler, so only entries 43 and 44 carry text, which the failed-open
        // test expects after the error code.
        messages.LoadFromText("44\n" + QString("0000x\n").repeated(42) +
                              "0043open failed\n0044no sound\n");
    }
    core::MessageTable messages;
    RecordingPrompter prompter;
    ScriptedDevice device;
    MidiOutput midi{device, prompter, messages};
};

// Opening without a device shows one warning and leaves the output closed, so the later close has
// nothing to report.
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

// Because the open failed, CloseMidiOutput must not call the device's Close, as the close count of
// 0 shows.
TEST_F(MidiOutputTest, FailedOpenReportsTheCodeAndMessages43And44) {
    device.openResult = 4;
    midi.OpenMidiOutput();
    ASSERT_EQ(prompter.texts.size(), 1);
    EXPECT_EQ(prompter.texts[0], "midiOutOpen()Error result= 4\ropen failed\nno sound");
    EXPECT_FALSE(midi.MidiIsOpen());
    midi.CloseMidiOutput();
    EXPECT_EQ(device.closes, 0);
}

// A message packs 0x91 in the low byte, the note above it and the velocity above that: note 60
// (0x3C) with velocity 92 (0x5C) gives 0x5C3C91, and 0 with 0 gives 0x91. A failed send is
// reported without an icon.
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

// After a failed close the output still counts as open, yet the second close neither calls the
// device nor shows a message. A non-negative code is printed after a space (" 4") and a negative
// one without it ("-3").
TEST_F(MidiOutputTest, FailedCloseIsReportedOnceWithTheSignedCode) {
    midi.OpenMidiOutput();
    device.closeResult = -3;
    midi.CloseMidiOutput();
    midi.CloseMidiOutput();
    EXPECT_EQ(device.closes, 1);
    EXPECT_EQ(prompter.texts, QStringList({"midiOutClose()Error result=-3"}));
    EXPECT_TRUE(midi.MidiIsOpen());
}

// The first callback runs before anything is sent and the second after all 43 releases, for notes
// 41 to 83. For example, the first entry is 41 × 256 + 0x91.
TEST_F(MidiOutputTest, StopPlaybackStopsTheClockSweeps41To83ThenClearsTheSelection) {
    midi.OpenMidiOutput();
    std::vector<std::string> order;
    midi.StopPlayback([&] { order.push_back("timer " + std::to_string(device.sent.size())); },
                      [&] { order.push_back("clear " + std::to_string(device.sent.size())); });
    EXPECT_EQ(order, (std::vector<std::string>{"timer 0", "clear 43"}));
    ASSERT_EQ(device.sent.size(), 43u);
    for (int i = 0; i < 43; ++i) {
        EXPECT_EQ(device.sent[static_cast<size_t>(i)], (41 + i) * 256 + 0x91);
    }
}

// All 43 failing sends of the sweep give only one message. A success ends that run, so the next
// failure is reported again, and midiShortMsg returns false for it.
TEST_F(MidiOutputTest, APortThatWentAwayIsReportedOncePerRunOfFailures) {
    midi.OpenMidiOutput();
    device.sendResult = 14;
    midi.StopPlayback(nullptr, nullptr);
    EXPECT_EQ(prompter.texts, QStringList({"midiShortMsg()Error result= 14"}));
    device.sendResult = 0;
    EXPECT_TRUE(midi.midiShortMsg(60, 0));
    device.sendResult = 14;
    EXPECT_FALSE(midi.midiShortMsg(60, 0));
    EXPECT_EQ(prompter.texts.size(), 2);
}

}  // namespace
}  // namespace quillane::playback
