// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/devices/wav_render_output.h"

#include <fluidsynth.h>

#include <QFileInfo>

namespace quillane::playback::devices {

WavRenderOutput::WavRenderOutput(QString wavFile, QString soundFont)
    : m_wavFile(std::move(wavFile)), m_soundFont(std::move(soundFont)) {}

WavRenderOutput::~WavRenderOutput() {
    Release();
}

// Start does its setup only once. Later calls just report whether that first attempt left a
// renderer, so DeviceCount and Open share one synthesizer and file, and a failure is not retried;
// m_error keeps its reason.
bool WavRenderOutput::Start() {
    if (m_tried) {
        return m_renderer != nullptr;
    }
    m_tried = true;
    const int period = m_period;
    // FluidSynth takes a C string, so the path is made absolute in the local 8-bit encoding. The
    // lambda below captures it by reference, so it must outlive the Create call that runs the
    // lambda.
    const QByteArray file = QFileInfo(m_wavFile).absoluteFilePath().toLocal8Bit();
    auto synth = Synthesizer::Create(m_soundFont, [&](fluid_settings_t* settings) {
        fluid_settings_setstr(settings, "audio.file.name", file.constData());
        fluid_settings_setstr(settings, "audio.file.type", "wav");
        fluid_settings_setstr(settings, "audio.file.format", "s16");
        // The period is also the block size that AdvanceTo counts in, so m_samples moves in the
        // same steps as the renderer's blocks.
        fluid_settings_setint(settings, "audio.period-size", period);
        // Rendering is offline: the sounding notes must not be cut by the real-time limit.
        fluid_settings_setint(settings, "synth.polyphony", 256);
    });
    if (!synth) {
        m_error = synth.error();
        return false;
    }
    m_synth = std::move(*synth);
    // A null renderer means the WAV file could not be created. Release then drops the synthesizer,
    // so nothing stays loaded after the failed attempt.
    m_renderer = new_fluid_file_renderer(m_synth->Synth());
    if (!m_renderer) {
        m_error = QStringLiteral("cannot write ") + m_wavFile;
        Release();
        return false;
    }
    return true;
}

// Shared by the failure path, Close and the destructor. Repeating it does nothing more, since each
// pointer is cleared.
void WavRenderOutput::Release() {
    // The renderer reads from the synthesizer: it goes first.
    if (m_renderer) {
        delete_fluid_file_renderer(m_renderer);
        m_renderer = nullptr;
    }
    m_synth.reset();
    m_open = false;
}

// Counting devices already loads the soundfont and creates the file.
int WavRenderOutput::DeviceCount() {
    return Start() ? 1 : 0;
}

int WavRenderOutput::Open() {
    if (!Start()) {
        return kNoDevice;
    }
    m_open = true;
    return 0;
}

int WavRenderOutput::ShortMessage(int32_t message) {
    if (!m_open) {
        return kNotOpen;
    }
    return m_synth->Play(message);
}

bool WavRenderOutput::AdvanceTo(double milliseconds) {
    if (!m_open) {
        return false;
    }
    // The target truncates toward zero, and blocks are written only while a whole one fits.
    // Example: at 1000 ms the target is 44100, so 689 blocks of 64 (44096 samples) are written and
    // 4 samples wait for a later call.
    const auto target = static_cast<int64_t>(milliseconds * kSampleRate / 1000.0);
    while (m_samples + m_period <= target) {
        // A failed block leaves m_samples at the last written block and the file still open for
        // Close to finish.
        if (fluid_file_renderer_process_block(m_renderer) != FLUID_OK) {
            m_error = QStringLiteral("cannot write ") + m_wavFile;
            return false;
        }
        m_samples += m_period;
    }
    return true;
}

int WavRenderOutput::Close() {
    if (!m_open) {
        return kNotOpen;
    }
    // Deleting the renderer writes the WAV header's lengths and closes the file.
    Release();
    return 0;
}

}  // namespace quillane::playback::devices
