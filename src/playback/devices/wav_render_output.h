// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "playback/devices/fluid_synth_output.h"
#include "playback/devices/synthesizer.h"

extern "C" {
typedef struct _fluid_file_renderer_t fluid_file_renderer_t;
}

namespace quillane::playback::devices {

// The built-in synthesizer rendering into a 44.1 kHz 16-bit stereo WAV file instead of the
// sound card, faster than real time. Time does not pass by itself: the caller moves the
// render position forward with AdvanceTo, and each short message sounds at the position
// reached when it is sent.
class WavRenderOutput final : public IMidiOutput {
public:
    WavRenderOutput(QString wavFile, QString soundFont = DefaultSoundFontPath());
    ~WavRenderOutput() override;
    WavRenderOutput(const WavRenderOutput&) = delete;
    WavRenderOutput& operator=(const WavRenderOutput&) = delete;

    // One device when the soundfont loads and the file can be created.
    int DeviceCount() override;
    int Open() override;
    int ShortMessage(int32_t message) override;
    // Finishes and closes the file.
    int Close() override;

    // Renders audio up to this many milliseconds after the start (nothing when already past).
    // Returns false when writing failed.
    bool AdvanceTo(double milliseconds);
    // Samples per channel written so far.
    int64_t SamplesWritten() const { return m_samples; }
    // Why the last operation failed, for the user.
    QString Error() const { return m_error; }

    static constexpr int kSampleRate = 44100;
    static constexpr int kNoDevice = 2;
    static constexpr int kNotOpen = 11;
    static constexpr int kWriteFailed = 13;

private:
    bool Start();
    void Release();

    QString m_wavFile;
    QString m_soundFont;
    QString m_error;
    bool m_tried = false;
    bool m_open = false;
    int m_period = 64;
    int64_t m_samples = 0;
    std::unique_ptr<Synthesizer> m_synth;
    fluid_file_renderer_t* m_renderer = nullptr;
};

}  // namespace quillane::playback::devices
