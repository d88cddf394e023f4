// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/devices/midi_device_choice.h"

#include <QDir>
#include <QSaveFile>

#include "playback/devices/fluid_synth_output.h"
#include "playback/devices/rtmidi_port_output.h"
#include "playback/recording_midi_output.h"

namespace quillane::playback::devices {

namespace {
// The folder need not exist yet, because QDir::filePath only joins the folder and the fixed file
// name.
QString PortFile(const QString& configFolder) {
    return QDir(configFolder).filePath(QStringLiteral("midi-port"));
}
}  // namespace

QString RememberedMidiPort(const QString& configFolder) {
    QFile file(PortFile(configFolder));
    // A missing or unreadable file reads as no remembered port, which ChooseMidiDevice treats as
    // the built-in synthesizer.
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    // Only the first line is read, at most 1024 bytes; trimming drops the newline that
    // RememberMidiPort writes after the name.
    return QString::fromUtf8(file.readLine(1024)).trimmed();
}

bool RememberMidiPort(const QString& configFolder, const QString& portName) {
    // A blank name removes the file and returns true even when there was no file to remove.
    if (portName.trimmed().isEmpty()) {
        QFile::remove(PortFile(configFolder));
        return true;
    }
    if (!QDir().mkpath(configFolder)) {
        return false;
    }
    // QSaveFile writes a temporary file and replaces the old one only on commit, so a failed write
    // leaves the previously remembered port in place.
    QSaveFile file(PortFile(configFolder));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(portName.trimmed().toUtf8() + '\n');
    return file.commit();
}

std::unique_ptr<IMidiOutput> ChooseMidiDevice(const QString& portName) {
    const QString record = qEnvironmentVariable("QUILLANE_MIDI_RECORD");
    // The recording back end wins over any port name.
    if (!record.isEmpty()) {
        return std::make_unique<RecordingMidiOutput>(record);
    }
    if (!portName.isEmpty()) {
        return std::make_unique<RtMidiPortOutput>(portName);
    }
    return std::make_unique<FluidSynthOutput>();
}

}  // namespace quillane::playback::devices
