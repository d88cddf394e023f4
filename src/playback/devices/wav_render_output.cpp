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

bool WavRenderOutput::Start() {
    if (m_tried) {
        return m_renderer != nullptr;
    }
    m_tried = true;
    if (!QFileInfo(m_soundFont).isReadable()) {
        m_error = QStringLiteral("soundfont not found: ") + m_soundFont;
        return false;
    }
    m_settings = new_fluid_settings();
    if (!m_settings) {
        m_error = QStringLiteral("the synthesizer could not be set up");
        return false;
    }
    ConfigureSynthSettings(m_settings);
    const QByteArray file = QFileInfo(m_wavFile).absoluteFilePath().toLocal8Bit();
    fluid_settings_setstr(m_settings, "audio.file.name", file.constData());
    fluid_settings_setstr(m_settings, "audio.file.type", "wav");
    fluid_settings_setstr(m_settings, "audio.file.format", "s16");
    fluid_settings_setint(m_settings, "audio.period-size", m_period);
    // Rendering is offline: the sounding notes must not be cut by the real-time limit.
    fluid_settings_setint(m_settings, "synth.polyphony", 256);
    m_synth = new_fluid_synth(m_settings);
    if (!m_synth ||
        fluid_synth_sfload(m_synth, m_soundFont.toLocal8Bit().constData(), 1) == FLUID_FAILED) {
        m_error = QStringLiteral("soundfont could not be loaded: ") + m_soundFont;
        Release();
        return false;
    }
    m_renderer = new_fluid_file_renderer(m_synth);
    if (!m_renderer) {
        m_error = QStringLiteral("cannot write ") + m_wavFile;
        Release();
        return false;
    }
    return true;
}

void WavRenderOutput::Release() {
    if (m_renderer) {
        delete_fluid_file_renderer(m_renderer);
        m_renderer = nullptr;
    }
    if (m_synth) {
        delete_fluid_synth(m_synth);
        m_synth = nullptr;
    }
    if (m_settings) {
        delete_fluid_settings(m_settings);
        m_settings = nullptr;
    }
    m_open = false;
}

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
    return PlayShortMessage(m_synth, message);
}

bool WavRenderOutput::AdvanceTo(double milliseconds) {
    if (!m_open) {
        return false;
    }
    const auto target = static_cast<int64_t>(milliseconds * kSampleRate / 1000.0);
    while (m_samples + m_period <= target) {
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
