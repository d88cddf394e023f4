// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/devices/rtmidi_port_output.h"

#include <rtmidi/RtMidi.h>

#include <vector>

#include "playback/devices/fluid_synth_output.h"

namespace quillane::playback::devices {

namespace {

// With an error callback RtMidi reports problems to it instead of throwing or writing to the
// terminal; the callback raises the flag it is given, warnings aside.
void Note(RtMidiError::Type type, const std::string&, void* failed) {
    // Only real errors raise the flag; warnings and debug warnings leave it as it is, and a null
    // flag pointer is ignored.
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING && failed) {
        *static_cast<bool*>(failed) = true;
    }
}

// ALSA's terminal messages are silenced first, because creating the client probes the sequencer;
// the flag is registered with the callback, so it must outlive the client.
std::unique_ptr<RtMidiOut> NewClient(bool* failed) {
    QuietSoundLibraries();
    try {
        auto out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "Quillane");
        out->setErrorCallback(Note, failed);
        return out;
    } catch (const RtMidiError&) {
        return nullptr;  // no sequencer on this machine
    }
}

}  // namespace

QStringList SequencerPortNames() {
    QStringList names;
    bool failed = false;
    // A client is made for each listing and dropped on return.
    std::unique_ptr<RtMidiOut> out = NewClient(&failed);
    if (!out) {
        return names;
    }
    try {
        const unsigned count = out->getPortCount();
        // An exception during the listing keeps the names gathered before it.
        for (unsigned i = 0; i < count; ++i) {
            names << QString::fromStdString(out->getPortName(i));
        }
    } catch (const RtMidiError&) {
    }
    return names;
}

RtMidiPortOutput::RtMidiPortOutput(QString portName) : m_portName(std::move(portName)) {}

RtMidiPortOutput::~RtMidiPortOutput() {
    // Exceptions are swallowed here because a destructor must not throw.
    if (m_out) {
        try {
            m_out->closePort();
        } catch (const RtMidiError&) {
        }
    }
}

// The client is made on first use and kept; a failed creation is tried again on the next call. The
// result is a port index, or -1 for no client, no name or no matching port.
int RtMidiPortOutput::FindPort() {
    if (!m_out) {
        m_out = NewClient(&m_failed);
    }
    if (!m_out || m_portName.isEmpty()) {
        return -1;
    }
    try {
        const unsigned count = m_out->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            // Case-sensitive substring match: the name "Synth" matches a port "Synth 1:0", and
            // when several ports match, the first in RtMidi's order is used.
            if (QString::fromStdString(m_out->getPortName(i)).contains(m_portName)) {
                return static_cast<int>(i);
            }
        }
    } catch (const RtMidiError&) {
    }
    return -1;
}

int RtMidiPortOutput::DeviceCount() {
    return FindPort() >= 0 ? 1 : 0;
}

int RtMidiPortOutput::Open() {
    const int port = FindPort();
    if (port < 0) {
        return kNoDevice;
    }
    // Cleared just before opening, so that only errors reported during openPort count.
    m_failed = false;
    try {
        m_out->openPort(static_cast<unsigned>(port), "Quillane");
        // RtMidi can report a failure through the callback without throwing, so both the flag and
        // isPortOpen are checked.
        if (m_failed || !m_out->isPortOpen()) {
            return kOpenFailed;
        }
        m_opened = QString::fromStdString(m_out->getPortName(static_cast<unsigned>(port)));
    } catch (const RtMidiError&) {
        return kOpenFailed;
    }
    m_open = true;
    return 0;
}

int RtMidiPortOutput::ShortMessage(int32_t message) {
    if (!m_open || !m_out) {
        return kNotOpen;
    }
    // Bytes are taken from the low end: status in bits 0–7, note in 8–15, velocity in 16–23, so
    // 0x7F3C90 sends 0x90, 0x3C, 0x7F; bits above 23 are dropped.
    const std::vector<unsigned char> bytes{static_cast<unsigned char>(message & 0xFF),
                                           static_cast<unsigned char>((message >> 8) & 0xFF),
                                           static_cast<unsigned char>((message >> 16) & 0xFF)};
    // Reset for each send so that an error from an earlier send does not fail this one.
    m_failed = false;
    try {
        m_out->sendMessage(&bytes);
    } catch (const RtMidiError&) {
        return kSendFailed;
    }
    return m_failed ? kSendFailed : 0;
}

int RtMidiPortOutput::Close() {
    if (!m_open || !m_out) {
        return kNotOpen;
    }
    // Cleared before closing, so even when closePort throws, later sends get kNotOpen and Open
    // must be called again.
    m_open = false;
    try {
        m_out->closePort();
    } catch (const RtMidiError&) {
        return kSendFailed;
    }
    return 0;
}

}  // namespace quillane::playback::devices
