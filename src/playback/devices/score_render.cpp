// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/devices/score_render.h"

#include "core/message_ids.h"

#include "correction/extraction.h"
#include "correction/play_tables.h"
#include "playback/devices/wav_render_output.h"
#include "playback/play_tick.h"

namespace quillane::playback::devices {

namespace {
// Milliseconds of audio rendered after the final step.
constexpr double kTailMs = 500.0;
}

RenderResult RenderScoreToWav(const document::Score& original, int tempo, const QString& wavFile,
                              core::IPrompter& prompter, const core::MessageTable& messages,
                              const QString& soundFont) {
    RenderedWav result;
    document::Score score = original;  // the bar-line check paints notes
    const int beats = score.Exercise.BeatsPerMeasure;
    const int unit = score.Exercise.BeatUnit;
    const int slotCount = score.Exercise.SlotCount();
    // An empty score or a zero meter is refused before any table is sized.
    if (slotCount < 1 || beats < 1 || unit < 1) {
        return core::Fail(QStringLiteral("the score has no measures"));
    }
    if (const int crowded = correction::CrowdedSlot(score); crowded != 0) {
        // The slot is 1-based: with 4 beats, slot 6 gives measure (6-1)/4+1 = 2 and beat (6-1)%4+1
        // = 2.
        return core::Fail(QString::number((crowded - 1) / beats + 1) +
                          messages.Text(core::msg::kPlayMeasurePrefix) +
                          QString::number((crowded - 1) % beats + 1) +
                          messages.Text(core::msg::kPlayTooManyNotes));
    }
    if (correction::MarkBarOverflow(score) != 0) {
        return core::Fail(messages.Text(core::msg::kPlayNoteOverBarline));
    }
    correction::PlayTables tables;
    tables.Resize(slotCount);
    // A failure here has already been shown through the prompter; the returned text is only a
    // general one.
    if (!correction::BuildPlayTables(score, 0, tables, prompter, messages)) {
        return core::Fail(QStringLiteral("the score cannot be played"));
    }
    // A tempo of 0 or less falls back to the default for the meter.
    result.tempo = tempo > 0 ? tempo : DefaultTempo(beats, unit);
    result.intervalMs = PlayTimerInterval(result.tempo, unit);

    WavRenderOutput device(wavFile, soundFont);
    MidiOutput midi(device, prompter, messages);
    // Both checks must pass before any tick; the device's own error text is returned as is.
    if (device.DeviceCount() < 1 || device.Open() != 0) {
        return core::Fail(device.Error());
    }
    // Tick k of the play clock falls at k intervals after Play; the file starts at tick 8,
    // where the first slot sounds.
    PlayPosition pos{0, 7};
    bool ok = true;
    for (int tick = 8;; ++tick) {
        // Audio is rendered up to this tick's time before its events are sent, so the events of
        // tick k land at (k-8) intervals; with an interval of 250 ms tick 10 sounds at 500 ms.
        ok = device.AdvanceTo(static_cast<double>(tick - 8) * result.intervalMs);
        if (!ok) {
            break;
        }
        // Each call moves pos one tick; a step without a boundary carries no notes and renders
        // only time.
        const TickStep step = PlayTick(pos, tables, 0, slotCount, false, false);
        if (!step.boundary) {
            continue;
        }
        // Releases go out before the end check, so the last notes are released even on the final
        // step.
        for (int16_t note : step.releases) {
            midi.midiShortMsg(note, 0);
        }
        // At the end playback is stopped and kTailMs more audio is rendered past this tick's time
        // before the loop ends.
        if (step.end != PlayEnd::None) {
            midi.StopPlayback(nullptr, nullptr);
            ok = device.AdvanceTo(static_cast<double>(tick - 8) * result.intervalMs + kTailMs);
            break;
        }
        for (const auto& [note, velocity] : step.attacks) {
            midi.midiShortMsg(note, velocity);
        }
    }
    // Computed from the samples actually written, tail included: 88200 samples at 44100 per second
    // is 2.0 s.
    result.seconds = static_cast<double>(device.SamplesWritten()) / WavRenderOutput::kSampleRate;
    // The error is taken before Close, whose own result is not checked.
    const QString error = device.Error();
    device.Close();
    if (!ok) {
        return core::Fail(error);
    }
    return result;
}

}  // namespace quillane::playback::devices
