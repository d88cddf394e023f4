// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

#include "playback/midi_output.h"

namespace quillane::playback::devices {

// The sequencer port chosen with --midi-port, kept apart from the settings record (whose
// layout is fixed) in "midi-port" of the user's configuration folder. Empty: the built-in
// synthesizer.
QString RememberedMidiPort(const QString& configFolder);
// Remembers the port; an empty name forgets it. Returns false when the file cannot be
// written.
bool RememberMidiPort(const QString& configFolder, const QString& portName);

// The back end for the program: a recording back end logging to QUILLANE_MIDI_RECORD when
// that variable is set (for running without sound), else the sequencer port when a name is
// given, else the built-in synthesizer.
std::unique_ptr<IMidiOutput> ChooseMidiDevice(const QString& portName);

}  // namespace quillane::playback::devices
