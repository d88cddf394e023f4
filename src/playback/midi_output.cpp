// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/midi_output.h"

#include "core/message_ids.h"

namespace quillane::playback {

using core::IPrompter;

MidiOutput::MidiOutput(IMidiOutput& device, IPrompter& prompter, const core::MessageTable& messages)
    : m_device(device), m_prompter(prompter), m_messages(messages) {}

QString MidiOutput::NoDeviceText() {
    return QStringLiteral(
               "MIDI出力デバイスが使えません。楽譜を作成して添削することはできますが、音を確認でき"
               "ません。") +
           QLatin1Char('\r') +
           QStringLiteral("なるべくMIDI出力デバイスをインストールして使用してください｡ ");
}

void MidiOutput::OpenMidiOutput() {
    // The count is a 16-bit value on the device interface.
    const auto count = static_cast<int16_t>(m_device.DeviceCount());
    // With no device the user is warned, MidiIsOpen is false and Open is never called.
    if (count < 1) {
        m_prompter.Show(NoDeviceText(), IPrompter::Icon::Warning, IPrompter::Buttons::Ok);
        m_isOpen = false;
        return;
    }
    m_isOpen = true;
    const int result = m_device.Open();
    if (result == 0) {
        return;
    }
    // The code is followed by the two messages, joined by a carriage return and a line feed.
    m_prompter.Show(QStringLiteral("midiOutOpen()Error result=") + ResultCodeText(result) +
                        QLatin1Char('\r') + m_messages.Text(core::msg::kMidiOutputNotOpened) + QLatin1Char('\n') +
                        m_messages.Text(core::msg::kScoreWithoutSound),
                    IPrompter::Icon::Warning, IPrompter::Buttons::Ok);
    m_isOpen = false;
}

int32_t MidiOutput::ShortMessageOf(int32_t note, int32_t velocity) {
    // Unsigned arithmetic makes overflow wrap instead of being undefined. Example: note 60,
    // velocity 100 gives 15360 + 6553600 + 145 = 6569105 (0x643C91): status 0x91, then note 0x3C,
    // then velocity 0x64.
    const uint32_t value =
        static_cast<uint32_t>(note) * 256u + static_cast<uint32_t>(velocity) * 65536u + 0x91u;
    return static_cast<int32_t>(value);
}

bool MidiOutput::midiShortMsg(int32_t note, int32_t velocity) {
    const int result = m_device.ShortMessage(ShortMessageOf(note, velocity));
    if (result == 0) {
        // A success re-arms the box, so a later failure after recovering is shown again.
        m_failureShown = false;
        return true;
    }
    // A vanished port fails every message of a sweep: one box says it, not forty-three.
    if (!m_failureShown) {
        m_failureShown = true;
        m_prompter.Show(QStringLiteral("midiShortMsg()Error result=") + ResultCodeText(result));
    }
    return false;
}

void MidiOutput::StopPlayback(const std::function<void()>& disableTimer,
                              const std::function<void()>& clearSelection) {
    if (disableTimer) {
        disableTimer();
    }
    // The 43 notes 41..83, each sent with velocity 0. Failures go through midiShortMsg, so a whole
    // sweep shows at most one box.
    for (int32_t note = 41; note <= 83; ++note) {
        midiShortMsg(note, 0);
    }
    if (clearSelection) {
        clearSelection();
    }
}

void MidiOutput::CloseMidiOutput() {
    // The flag stays set after closing; the device is closed once even when the fatal exit
    // and the window's unload both ask.
    if (!m_isOpen || m_closed) {
        return;
    }
    // The flag is set before closing, so a close that fails is not retried.
    m_closed = true;
    const int result = m_device.Close();
    if (result != 0) {
        m_prompter.Show(QStringLiteral("midiOutClose()Error result=") + ResultCodeText(result));
    }
}

QString MidiOutput::ResultCodeText(int code) {
    // Examples: 5 gives " 5", 0 gives " 0", -3 gives "-3".
    return code < 0 ? QString::number(code) : QLatin1Char(' ') + QString::number(code);
}

}  // namespace quillane::playback
