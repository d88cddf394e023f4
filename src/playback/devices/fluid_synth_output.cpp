// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/devices/fluid_synth_output.h"

#include <SDL.h>
#include <fluidsynth.h>

#include <sched.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace quillane::playback::devices {

AudioBuffer AudioBufferFor(const QString& driver) {
    // 512 frames (11.6 ms) per period: the audio thread wakes about 86 times a second instead
    // of 690 at FluidSynth's 64, and a wake-up a few milliseconds late no longer empties the
    // buffer. PulseAudio's and ALSA's buffers hold two periods, SDL2's one; with the period of
    // delay of the timed placement a note sounds at most 35 ms after it is sent.
    (void)driver;
    return {512, 2, 44100.0};
}

void ConfigureAudioDriver(fluid_settings_t* settings, const QString& driver) {
    const AudioBuffer buffer = AudioBufferFor(driver);
    fluid_settings_setstr(settings, "audio.driver", driver.toLatin1().constData());
    fluid_settings_setint(settings, "audio.period-size", buffer.periodSize);
    fluid_settings_setint(settings, "audio.periods", buffer.periods);
    fluid_settings_setnum(settings, "synth.sample-rate", buffer.sampleRate);
    if (driver == QStringLiteral("pulseaudio") &&
        qEnvironmentVariableIsEmpty("PULSE_LATENCY_MSEC")) {
        // FluidSynth's PulseAudio driver asks for a stream buffer of one period, which leaves
        // no room for a late wake-up of the client's or the server's thread; PulseAudio's own
        // setting gives the stream the whole buffer, periods x period, as ALSA has it. Set once
        // for the process (a value the user set is kept).
        qputenv("PULSE_LATENCY_MSEC", QByteArray::number(PulseLatencyMs(buffer)));
    }
}

int PulseLatencyMs(const AudioBuffer& buffer) {
    return static_cast<int>(
        std::lround(1000.0 * buffer.periods * buffer.periodSize / buffer.sampleRate));
}

AudioBuffer AudioBufferOf(fluid_settings_t* settings) {
    AudioBuffer buffer;
    fluid_settings_getint(settings, "audio.period-size", &buffer.periodSize);
    fluid_settings_getint(settings, "audio.periods", &buffer.periods);
    fluid_settings_getnum(settings, "synth.sample-rate", &buffer.sampleRate);
    return buffer;
}

namespace detail {

namespace {
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Below this level (-80 dBFS) a period counts as silent.
constexpr float kSilence = 1e-4f;

// The threads of this process with a name (Linux names threads through /proc).
std::vector<int> ThreadsNamed(const QByteArray& name) {
    std::vector<int> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name) {
            threads.push_back(tid.toInt());
        }
    }
    return threads;
}

// The PulseAudio client library sends the audio from a thread of its own ("threaded-ml"),
// which a busy machine can keep waiting long enough to empty the stream. Threads of that
// name that were not there before get the audio thread's real-time priority where the system
// grants it (root, or a real-time limit); otherwise they stay as they are.
void RaiseNewPulseThreads(const std::vector<int>& before, int priority) {
    for (int tid : ThreadsNamed(QByteArrayLiteral("threaded-ml"))) {
        if (std::find(before.begin(), before.end(), tid) == before.end()) {
            sched_param param{};
            param.sched_priority = priority;
            ::sched_setscheduler(tid, SCHED_FIFO, &param);
        }
    }
}

// Runs job on a thread of its own and waits at most limit for it. A job that overruns goes on
// alone, so it shares ownership of everything it touches. True when it finished in time.
bool RunWithin(std::chrono::milliseconds limit, std::function<void()> job) {
    struct Done {
        std::mutex lock;
        std::condition_variable changed;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    std::thread([done, job = std::move(job)] {
        job();
        {
            const std::lock_guard<std::mutex> guard(done->lock);
            done->done = true;
        }
        done->changed.notify_all();
    }).detach();
    std::unique_lock<std::mutex> guard(done->lock);
    return done->changed.wait_for(guard, limit, [&] { return done->done; });
}
}  // namespace

// The synthesizer and what its audio thread shares with the senders. Drivers hold it by
// pointer; every driver is deleted by someone who shares ownership, so it outlives them.
struct SynthCore {
    struct Message {
        int64_t at = 0;
        int32_t message = 0;
    };

    std::unique_ptr<Synthesizer> synthesizer;
    fluid_settings_t* settings = nullptr;  // the synthesizer's, for the drivers
    fluid_synth_t* synth = nullptr;
    double rate = 44100.0;

    std::mutex queueLock;
    std::vector<Message> queue;
    std::vector<Message> taken;  // audio thread only

    std::atomic<int64_t> lastPeriod{0};  // when the audio thread last rendered
    std::atomic<int64_t> lastSound{0};   // when it last rendered something audible
    std::atomic<int64_t> lastNote{0};    // when a note was last struck
    std::atomic<bool> fresh{true};       // the next period is the first of a new driver
    // The audio clock (audio thread only): frames rendered since the driver opened, and the
    // system time at which frame 0 would have been rendered had no period ever come late.
    int64_t frames = 0;
    double origin = 0;

    void Queue(int32_t message) {
        const std::lock_guard<std::mutex> guard(queueLock);
        queue.push_back({NowNs(), message});
    }

    // Plays the queued messages at once (no driver takes them any more), then this one.
    int PlayNow(int32_t message) {
        std::vector<Message> pending;
        {
            const std::lock_guard<std::mutex> guard(queueLock);
            pending.swap(queue);
        }
        for (const Message& m : pending) {
            PlayShortMessage(synth, m.message);
        }
        return message != 0 ? PlayShortMessage(synth, message) : 0;
    }

    // After the driver has gone: the messages it held for a later period, then the queue.
    void DrainAll() {
        for (const Message& m : taken) {
            PlayShortMessage(synth, m.message);
        }
        taken.clear();
        PlayNow(0);
    }

    void RenderPart(int from, int to, int nfx, float** fx, int nout, float** out) {
        std::array<float*, 8> o{};
        std::array<float*, 8> f{};
        nout = std::min(nout, 8);
        for (int i = 0; i < nout; ++i) {
            o[static_cast<size_t>(i)] = out[i] + from;
        }
        if (nfx == 0) {
            // No effect buffers: reverb and chorus are mixed into the dry pair, as the WAV
            // renderer mixes them.
            for (size_t i = 0; i < 4; ++i) {
                f[i] = o[i % 2];
            }
            fluid_synth_process(synth, to - from, 4, f.data(), nout, o.data());
            return;
        }
        nfx = std::min(nfx, 8);
        for (int i = 0; i < nfx; ++i) {
            f[static_cast<size_t>(i)] = fx[i] + from;
        }
        fluid_synth_process(synth, to - from, nfx, f.data(), nout, o.data());
    }

    // The audio thread's period. Periods are asked for at the pace the audio is played, some
    // of them late; the earliest ones show the audio clock. A message sent at time t is played
    // one period after the audio clock reached t, at its exact frame, so the spacing of the
    // notes is kept whatever the period size and however late a period is rendered (up to a
    // period); a message the clock has not reached yet waits for the next period.
    static int Render(void* data, int len, int nfx, float* fx[], int nout, float* out[]) {
        auto* core = static_cast<SynthCore*>(data);
        const auto now = static_cast<double>(NowNs());
        const double nsPerFrame = 1e9 / core->rate;
        if (core->fresh.exchange(false)) {
            core->frames = 0;
            core->origin = now;
        }
        // The origin follows the earliest periods; it creeps forward by 1 ms a second so that a
        // sound card slower than the system clock is followed too.
        const double creep = 1e6 * len / core->rate;
        core->origin = std::min(core->origin + creep, now - core->frames * nsPerFrame);
        const double blockStart = core->origin + (core->frames - len) * nsPerFrame;
        // Never wait for a sender: one that holds the queue while the machine is busy would
        // hold the audio with it. Messages left in the queue are taken next period.
        if (core->queueLock.try_lock()) {
            core->taken.insert(core->taken.end(), core->queue.begin(), core->queue.end());
            core->queue.clear();
            core->queueLock.unlock();
        }
        for (int i = 0; i < nout; ++i) {
            std::fill(out[i], out[i] + len, 0.0f);
        }
        for (int i = 0; i < nfx; ++i) {
            std::fill(fx[i], fx[i] + len, 0.0f);
        }
        int done = 0;
        size_t played = 0;
        for (; played < core->taken.size(); ++played) {
            const Message& m = core->taken[played];
            const double frame = (static_cast<double>(m.at) - blockStart) / nsPerFrame;
            if (frame >= len) {
                break;  // for the next period
            }
            const int at = std::clamp(static_cast<int>(frame), done, len);
            if (at > done) {
                core->RenderPart(done, at, nfx, fx, nout, out);
                done = at;
            }
            PlayShortMessage(core->synth, m.message);
        }
        core->taken.erase(core->taken.begin(),
                          core->taken.begin() + static_cast<std::ptrdiff_t>(played));
        if (done < len) {
            core->RenderPart(done, len, nfx, fx, nout, out);
        }
        core->frames += len;
        float peak = 0.0f;
        for (int i = 0; i < std::min(nout, 2); ++i) {
            for (int k = 0; k < len; ++k) {
                peak = std::max(peak, std::abs(out[i][k]));
            }
        }
        if (peak > kSilence) {
            core->lastSound.store(static_cast<int64_t>(now));
        }
        core->lastPeriod.store(static_cast<int64_t>(now));
        return FLUID_OK;
    }
};

// One opened driver and the synthesizer it renders.
struct DriverSlot {
    fluid_audio_driver_t* driver = nullptr;
    std::shared_ptr<SynthCore> core;
    bool timed = false;  // the driver calls SynthCore::Render (it reports its periods)
};

}  // namespace detail

using detail::DriverSlot;
using detail::NowNs;
using detail::RunWithin;
using detail::SynthCore;

FluidSynthOutput::FluidSynthOutput(QString soundFont, QStringList drivers, SynthTiming timing)
    : m_soundFont(std::move(soundFont)), m_drivers(std::move(drivers)), m_timing(timing) {}

FluidSynthOutput::~FluidSynthOutput() {
    StopWatch();
    DropDriver(true);
    m_core.reset();
}

bool FluidSynthOutput::Start() {
    if (m_tried) {
        return !m_driver.isEmpty();
    }
    m_tried = true;
    auto synthesizer = Synthesizer::Create(m_soundFont);
    if (!synthesizer) {
        return false;
    }
    auto core = std::make_shared<SynthCore>();
    core->synthesizer = std::move(*synthesizer);
    core->settings = core->synthesizer->Settings();
    core->synth = core->synthesizer->Synth();
    m_core = core;
    for (const QString& driver : m_drivers) {
        if (OpenDriver(driver)) {
            m_driver = driver;
            m_watcher = std::thread([this] { Watch(); });
            return true;
        }
    }
    m_core.reset();
    return false;
}

bool FluidSynthOutput::OpenDriver(const QString& driver) {
    // FluidSynth's SDL2 driver leaves the initialisation of SDL's audio to the program.
    if (driver == QStringLiteral("sdl2") && SDL_WasInit(SDL_INIT_AUDIO) == 0 &&
        SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    ConfigureAudioDriver(m_core->settings, driver);
    m_core->rate = AudioBufferOf(m_core->settings).sampleRate;
    m_core->fresh.store(true);
    const int64_t now = NowNs();
    m_core->lastPeriod.store(now);
    m_core->lastSound.store(now);

    // The driver opens on a thread of its own: a server that does not answer must not hold
    // the program. A driver that opens after the limit is closed again by that thread.
    struct Opening {
        std::mutex lock;
        bool abandoned = false;
        std::shared_ptr<DriverSlot> slot;
    };
    auto opening = std::make_shared<Opening>();
    std::shared_ptr<SynthCore> core = m_core;
    const std::vector<int> pulseThreads = detail::ThreadsNamed(QByteArrayLiteral("threaded-ml"));
    RunWithin(m_timing.driverLimit, [opening, core] {
        auto slot = std::make_shared<DriverSlot>();
        slot->core = core;
        // Drivers that take a render function get the timed placement of the messages; one
        // that does not (SDL2 here) renders the synthesizer directly.
        slot->driver = new_fluid_audio_driver2(core->settings, &SynthCore::Render, core.get());
        slot->timed = slot->driver != nullptr;
        if (!slot->driver) {
            slot->driver = new_fluid_audio_driver(core->settings, core->synth);
        }
        const std::lock_guard<std::mutex> guard(opening->lock);
        if (!slot->driver) {
            return;
        }
        if (opening->abandoned) {
            delete_fluid_audio_driver(slot->driver);
            return;
        }
        opening->slot = slot;
    });
    std::shared_ptr<DriverSlot> slot;
    {
        const std::lock_guard<std::mutex> guard(opening->lock);
        opening->abandoned = true;
        slot = opening->slot;
    }
    if (!slot) {
        return false;
    }
    if (driver == QStringLiteral("pulseaudio")) {
        int priority = 0;
        fluid_settings_getint(m_core->settings, "audio.realtime-prio", &priority);
        if (priority > 0) {
            detail::RaiseNewPulseThreads(pulseThreads, priority);
        }
    }
    const std::lock_guard<std::mutex> guard(m_lock);
    m_slot = slot;
    m_lost = false;
    return true;
}

void FluidSynthOutput::DropDriver(bool wait) {
    std::shared_ptr<DriverSlot> slot;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        slot.swap(m_slot);
    }
    if (!slot) {
        return;
    }
    // Deleting a driver joins its audio thread, which may be stuck in a server that hangs.
    RunWithin(wait ? m_timing.driverLimit : std::chrono::milliseconds(0), [slot] {
        delete_fluid_audio_driver(slot->driver);
        slot->core->DrainAll();
    });
}

void FluidSynthOutput::Watch() {
    std::unique_lock<std::mutex> guard(m_lock);
    while (!m_ending) {
        m_wake.wait_for(guard, std::chrono::milliseconds(200));
        if (m_ending || !m_slot) {
            continue;
        }
        const int64_t now = NowNs();
        const auto since = [&](const std::atomic<int64_t>& at) {
            return std::chrono::nanoseconds(now - at.load());
        };
        const bool stalled = m_slot->timed && since(m_core->lastPeriod) > m_timing.stall;
        // A driver that does not report its periods is taken as silent once its voices have
        // ended and the reverb has had two seconds to die away.
        const bool silent =
            m_slot->timed
                ? since(m_core->lastSound) > m_timing.idleClose
                : fluid_synth_get_active_voice_count(m_core->synth) == 0 &&
                      since(m_core->lastNote) > m_timing.idleClose + std::chrono::seconds(2);
        const bool idle = since(m_core->lastNote) > m_timing.idleClose && silent;
        if (stalled || idle) {
            m_lost = stalled;
            guard.unlock();
            DropDriver(false);
            guard.lock();
        }
    }
}

void FluidSynthOutput::StopWatch() {
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_ending = true;
    }
    m_wake.notify_all();
    if (m_watcher.joinable()) {
        m_watcher.join();
    }
}

AudioBuffer FluidSynthOutput::Buffer() const {
    return m_core ? AudioBufferOf(m_core->settings) : AudioBuffer();
}

bool FluidSynthOutput::OutputRunning() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_slot != nullptr;
}

int FluidSynthOutput::DeviceCount() {
    return Start() ? 1 : 0;
}

int FluidSynthOutput::Open() {
    if (!Start()) {
        return kNoDevice;
    }
    m_open = true;
    return 0;
}

int FluidSynthOutput::ShortMessage(int32_t message) {
    if (!m_open || !m_core) {
        return kNotOpen;
    }
    if ((message & 0xF0) != 0x90) {
        return kBadMessage;
    }
    const bool attack = ((message >> 16) & 0x7F) != 0;
    if (attack) {
        m_core->lastNote.store(NowNs());
    }
    bool running = false;
    bool lost = false;
    bool stalled = false;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        running = m_slot != nullptr;
        lost = m_lost;
        stalled = running && m_slot->timed &&
                  std::chrono::nanoseconds(NowNs() - m_core->lastPeriod.load()) > m_timing.stall;
    }
    if (stalled) {
        // The output stopped taking audio (its server went away or hangs): this note cannot
        // sound. The next one opens the output again.
        DropDriver(false);
        const std::lock_guard<std::mutex> guard(m_lock);
        m_lost = true;
        return attack ? kOutputLost : m_core->PlayNow(message);
    }
    // An output closed for idleness opens again at any message (Play's release sweep opens it
    // before the first note); a lost one only for a note, so that the release sweep after a
    // failure does not wait on a server that is gone.
    if (!running && (attack || !lost) && !OpenDriver(m_driver)) {
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_lost = true;
        }
        return attack ? kOutputLost : m_core->PlayNow(message);
    }
    const std::lock_guard<std::mutex> guard(m_lock);
    if (m_slot && m_slot->timed) {
        m_core->Queue(message);
        return 0;
    }
    return m_core->PlayNow(message);
}

int FluidSynthOutput::Close() {
    if (!m_open) {
        return kNotOpen;
    }
    StopWatch();
    DropDriver(true);
    m_core.reset();
    m_open = false;
    return 0;
}

}  // namespace quillane::playback::devices
