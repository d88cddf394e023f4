// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include "core/chord_catalogue.h"
#include "core/result.h"
#include "document/score.h"
#include "export/voice_layout.h"

namespace quillane::exporter {

// The formats a score can be exported to.
enum class ExportFormat { Unknown, MusicXml, Midi };

// The format named by a path's extension: ".musicxml" or ".xml" MusicXML, ".mid" or ".midi"
// a Standard MIDI File (case ignored); anything else Unknown.
ExportFormat FormatOfPath(const QString& path);

// MusicXML 4.0 (partwise, UTF-8) of a laid-out score: one part on a grand staff, the four
// voices as voices 1 to 4 (soprano and alto on staff 1, tenor and bass on staff 2) with
// their stems, key and time signatures, rests where a voice is silent, and every chord
// symbol as a harmony with its Roman numeral in the key, kind and inversion, the symbol as
// the score shows it as the numeral's text. catalogue may be null: the chord symbols are
// then left out.
QByteArray WriteMusicXml(const VoiceLayout& layout, const core::ChordCatalogue* catalogue);

// Velocities and channels of the voices, as playback strikes them.
inline constexpr int kVoiceVelocity[4] = {107, 87, 87, 92};
inline constexpr int kTicksPerQuarter = 480;

// A Standard MIDI File, format 1, 480 ticks per quarter: a tempo track with the tempo
// (beats of the score's beat unit per minute), the time and the key signature, then one
// track per voice (soprano, alto, tenor, bass) on channels 1 to 4 with the piano and the
// velocities of playback.
QByteArray WriteMidiFile(const VoiceLayout& layout, int beatsPerMinute);

// The tempo a score is loaded with: floor(60 / U x B + 240 / U).
int DefaultTempo(const document::ExerciseRecord& exercise);

// Outcome of an export to a file: nothing, or why it failed (for the user, Japanese).
using ExportResult = core::Result<void, QString>;

// Exports the score to `path` in the format of its extension, through a temporary file
// renamed over the target, so that a failed export leaves an existing file as it was.
// Fails for an unknown extension, a score without measures and a file that cannot be
// written.
ExportResult ExportScore(const document::Score& score, const core::ChordCatalogue* catalogue,
                         int beatsPerMinute, const QString& path);

}  // namespace quillane::exporter
