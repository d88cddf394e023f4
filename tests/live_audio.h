// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Live sound for tests and benches: a private PulseAudio server with a null sink, started
// and ended by the test itself, a recording of the sink's monitor, and the measures taken on
// what was recorded (silent gaps, sample jumps, level, onsets).
//
// The server runs in a private runtime folder and listens on a socket there; the process
// that starts it points its own PulseAudio clients at it (PULSE_SERVER), so nothing of the
// desktop's sound is touched. Without the pulseaudio program the server is not running and
// Why() says so.

#include <sched.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace quillane::testing {

// 16-bit stereo frames at 44.1 kHz, interleaved.
struct Pcm {
    std::vector<int16_t> samples;
    static constexpr int kRate = 44100;
    size_t Frames() const { return samples.size() / 2; }
    int At(size_t frame, int channel) const {
        return samples[frame * 2 + static_cast<size_t>(channel)];
    }
    double Seconds() const { return static_cast<double>(Frames()) / kRate; }
};

class PrivatePulseServer {
public:
    PrivatePulseServer() {
        m_program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        m_recorder = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (m_program.isEmpty() || m_recorder.isEmpty()) {
            m_why = QStringLiteral(
                "pulseaudio or parec is not installed (scripts/setup installs them)");
            return;
        }
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        m_socket = m_dir.filePath(QStringLiteral("native"));
        qputenv("PULSE_SERVER", Address().toLocal8Bit());
        Start();
    }
    ~PrivatePulseServer() {
        StopRecording();
        Kill();
    }
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    bool Running() const { return m_server && m_server->state() == QProcess::Running; }
    QString Why() const { return m_why; }
    QString Address() const { return QStringLiteral("unix:") + m_socket; }
    qint64 Pid() const { return m_server ? m_server->processId() : 0; }

    // Starts the server (again after Kill); true when it answers within five seconds.
    bool Start() {
        Kill();
        QFile::remove(m_socket);
        m_server = std::make_unique<QProcess>();
        m_server->setProcessEnvironment(Environment());
        m_server->setProcessChannelMode(QProcess::MergedChannels);
        m_server->setStandardOutputFile(m_dir.filePath(QStringLiteral("server.log")));
        // As root the server runs per user only when told nothing of the system instance;
        // -n: no default script, only the two modules it needs.
        QStringList arguments{
            QStringLiteral("-n"),
            QStringLiteral("--daemonize=no"),
            QStringLiteral("--system=no"),
            QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--use-pid-file=no"),
            QStringLiteral("--disable-shm=yes"),
            QStringLiteral("--log-target=stderr"),
            QStringLiteral("-L"),
            QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + m_socket,
            QStringLiteral("-L"),
            QStringLiteral("module-null-sink sink_name=out rate=44100 channels=2")};
        m_server->start(m_program, arguments);
        if (!m_server->waitForStarted(5000)) {
            m_why = QStringLiteral("pulseaudio did not start: ") + m_server->errorString();
            m_server.reset();
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            if (!Running()) {
                break;
            }
            if (QFile::exists(m_socket) && Answers()) {
                // The server's main thread, which takes the clients' audio, runs at real-time
                // priority where allowed (as root), as its sink thread does, so that the builds
                // around a test do not make it drop the program's audio.
                sched_param param{};
                param.sched_priority = 20;
                ::sched_setscheduler(static_cast<pid_t>(Pid()), SCHED_RR, &param);
                return true;
            }
            QThread::msleep(20);
        }
        m_why = QStringLiteral("pulseaudio did not answer; its log: ") +
                QString::fromLocal8Bit(ReadLog());
        Kill();
        return false;
    }
    // Ends the server at once, as a crash would.
    void Kill() {
        if (!m_server) {
            return;
        }
        if (m_server->state() == QProcess::Running) {
            ::kill(static_cast<pid_t>(m_server->processId()), SIGCONT);
            m_server->kill();
            m_server->waitForFinished(5000);
        }
        m_server.reset();
    }
    // Stops and resumes the server (it hangs without going away).
    void Freeze() { ::kill(static_cast<pid_t>(Pid()), SIGSTOP); }
    void Thaw() { ::kill(static_cast<pid_t>(Pid()), SIGCONT); }

    // Records the null sink's monitor from now on.
    bool StartRecording() {
        StopRecording();
        m_recording = m_dir.filePath(QStringLiteral("monitor.raw"));
        QFile::remove(m_recording);
        m_parec = std::make_unique<QProcess>();
        m_parec->setProcessEnvironment(Environment());
        m_parec->setStandardOutputFile(m_recording);
        m_parec->start(m_recorder, {QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                                    QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                                    QStringLiteral("--latency-msec=20"), QStringLiteral("-d"),
                                    QStringLiteral("out.monitor")});
        if (!m_parec->waitForStarted(5000)) {
            m_parec.reset();
            return false;
        }
        // The stream is connected once the first silence arrives.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000 && QFileInfo(m_recording).size() < 4 * 441) {
            QThread::msleep(10);
        }
        return QFileInfo(m_recording).size() > 0;
    }
    // Ends the recording and returns what was recorded.
    Pcm StopRecording() {
        Pcm pcm;
        if (!m_parec) {
            return pcm;
        }
        ::kill(static_cast<pid_t>(m_parec->processId()), SIGINT);
        if (!m_parec->waitForFinished(3000)) {
            m_parec->kill();
            m_parec->waitForFinished(3000);
        }
        m_parec.reset();
        QFile file(m_recording);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            pcm.samples.resize(static_cast<size_t>(bytes.size()) / 4 * 2);
            std::memcpy(pcm.samples.data(), bytes.constData(), pcm.samples.size() * 2);
        }
        return pcm;
    }

private:
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("PULSE_SERVER"), Address());
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }
    bool Answers() const {
        QProcess info;
        info.setProcessEnvironment(Environment());
        info.start(QStandardPaths::findExecutable(QStringLiteral("pactl")),
                   {QStringLiteral("info")});
        return info.waitForFinished(2000) && info.exitStatus() == QProcess::NormalExit &&
               info.exitCode() == 0;
    }
    QByteArray ReadLog() const {
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        return log.open(QIODevice::ReadOnly) ? log.readAll().right(600) : QByteArray();
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/quillane-pulse-XXXXXX")};
    QString m_program;
    QString m_recorder;
    QString m_socket;
    QString m_why;
    QString m_recording;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_parec;
};

// Level of a sample against full scale: -60 dB is 32.8 in 16 bits.
inline int LevelOfDb(double db) {
    return static_cast<int>(std::ceil(32768.0 * std::pow(10.0, db / 20.0)));
}

// First and last frame whose level reaches -60 dB, or nothing in silence.
inline std::optional<std::pair<size_t, size_t>> SoundingSpan(const Pcm& pcm) {
    const int level = LevelOfDb(-60);
    std::optional<size_t> first;
    size_t last = 0;
    for (size_t f = 0; f < pcm.Frames(); ++f) {
        if (std::abs(pcm.At(f, 0)) >= level || std::abs(pcm.At(f, 1)) >= level) {
            if (!first) {
                first = f;
            }
            last = f;
        }
    }
    if (!first) {
        return std::nullopt;
    }
    return std::make_pair(*first, last);
}

// What a playback sounded like: the silent gaps (runs of at least 32 frames of exact zeros in
// both channels between the first and the last sound), their total, the largest jump
// between neighbouring samples and the peak, both as fractions of full scale.
struct SoundStats {
    int gaps = 0;
    double longestGapMs = 0;
    double gapMsTotal = 0;
    double largestJump = 0;
    double peak = 0;
};
inline SoundStats Measure(const Pcm& pcm, size_t minimumGap = 32) {
    SoundStats s;
    const auto span = SoundingSpan(pcm);
    if (!span) {
        return s;
    }
    size_t run = 0;
    const auto endRun = [&] {
        if (run >= minimumGap) {
            ++s.gaps;
            const double ms = 1000.0 * static_cast<double>(run) / Pcm::kRate;
            s.gapMsTotal += ms;
            s.longestGapMs = std::max(s.longestGapMs, ms);
        }
        run = 0;
    };
    for (size_t f = span->first; f <= span->second; ++f) {
        if (pcm.At(f, 0) == 0 && pcm.At(f, 1) == 0) {
            ++run;
        } else {
            endRun();
        }
    }
    endRun();
    int jump = 0;
    int peak = 0;
    for (size_t f = 0; f < pcm.Frames(); ++f) {
        for (int c = 0; c < 2; ++c) {
            peak = std::max(peak, std::abs(pcm.At(f, c)));
            if (f > 0) {
                jump = std::max(jump, std::abs(pcm.At(f, c) - pcm.At(f - 1, c)));
            }
        }
    }
    s.largestJump = jump / 32768.0;
    s.peak = peak / 32768.0;
    return s;
}

// The loudest level from frame `from` on, in dB against full scale (-inf in silence).
inline double LevelFromDb(const Pcm& pcm, size_t from) {
    int peak = 0;
    for (size_t f = from; f < pcm.Frames(); ++f) {
        peak = std::max({peak, std::abs(pcm.At(f, 0)), std::abs(pcm.At(f, 1))});
    }
    return peak == 0 ? -INFINITY : 20.0 * std::log10(peak / 32768.0);
}

// Onset strength of a recording every `kOnsetHopFrames` frames: how much the loudness (mean
// magnitude of both channels over the last 20 ms, longer than the pitch period of any bass
// note) rose since the previous hop. Steady tones give nothing, so a sustained bass does not
// make its pitch period look like a match.
constexpr int kOnsetHopFrames = 11;
inline std::vector<double> OnsetStrength(const Pcm& pcm) {
    constexpr size_t kWindow = 882;
    std::vector<double> running(pcm.Frames() + 1, 0.0);
    for (size_t f = 0; f < pcm.Frames(); ++f) {
        running[f + 1] = running[f] + std::abs(pcm.At(f, 0)) + std::abs(pcm.At(f, 1));
    }
    const size_t hops = pcm.Frames() / kOnsetHopFrames;
    std::vector<double> onset(hops, 0.0);
    double previous = 0;
    for (size_t h = 0; h < hops; ++h) {
        const size_t end = h * kOnsetHopFrames;
        const double loudness = running[end] - running[end > kWindow ? end - kWindow : 0];
        onset[h] = std::max(0.0, loudness - previous);
        previous = loudness;
    }
    return onset;
}

// Where a passage of the reference sounds in another recording: the lag (ms, other minus
// reference) within `searchMs` of `expectedLagMs` at which the onsets of 75 ms of the
// reference from 5 ms before `atMs` match those of the other recording best, by normalised
// correlation (resolution 0.25 ms).
inline double LagNear(const std::vector<double>& reference, double atMs,
                      const std::vector<double>& other, double expectedLagMs, double searchMs) {
    const double hopMs = 1000.0 * kOnsetHopFrames / Pcm::kRate;
    const auto at = [](const std::vector<double>& v, long i) {
        return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0.0;
    };
    const long from = std::lround((atMs - 5.0) / hopMs);
    const long length = std::lround(75.0 / hopMs);
    const long centre = std::lround(expectedLagMs / hopMs);
    const long span = std::lround(searchMs / hopMs);
    long best = centre;
    double bestScore = -2;
    for (long lag = centre - span; lag <= centre + span; ++lag) {
        double dot = 0;
        double a2 = 0;
        double b2 = 0;
        for (long k = 0; k < length; ++k) {
            const double a = at(reference, from + k);
            const double b = at(other, from + k + lag);
            dot += a * b;
            a2 += a * a;
            b2 += b * b;
        }
        const double score = dot / (std::sqrt(a2 * b2) + 1e-9);
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return static_cast<double>(best) * hopMs;
}

}  // namespace quillane::testing
