// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of opening a harmony file of 10 MB, the largest size the hardening goals name: decoding
// the records alone, and the whole load (read, checks, staves, placing the notes).
// The counters give the peak of memory the load allocated, as a multiple of the file size.
// Also the recovery copy of the largest score loading accepts: the copy of the score taken on
// the window's thread, and the encoding and writing done on the writer's thread.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/recovery.h"
#include "core/chord_catalogue.h"
#include "core/message_table.h"
#include "document/harmony_file.h"
#include "score/harmony_load.h"

using namespace quillane;

// Every allocation of the program is counted, to report the peak a load reaches.
namespace {
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) {
        throw std::bad_alloc();
    }
    const long long live = g_live += static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (p) {
        g_live -= static_cast<long long>(malloc_usable_size(p));
        std::free(p);
    }
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

const core::ChordCatalogue& Catalogue() {
    static const core::ChordCatalogue catalogue = [] {
        core::ChordCatalogue c;
        if (!c.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Chord2.crd"))) {
            std::fputs("Chord2.crd not found in the data folder\n", stderr);
            std::exit(2);
        }
        return c;
    }();
    return catalogue;
}

// A 4/4 exercise of the longest score the staves lay out, with note records on every beat
// (four voices, then again and again) until the file reaches `size` bytes or holds `notes`
// notes.
QByteArray LargeHarmonyFile(qsizetype size, qsizetype notes = -1) {
    document::HarmonyFile file;
    document::ExerciseRecord& x = file.Exercise;
    x.MeasureCount = 163;
    x.BeatsPerMeasure = 4;
    x.BeatUnit = 4;
    x.BassExercise = -1;
    x.ValidChordCount = 5;
    x.ClassificationCode = QStringLiteral("a01");
    QByteArray bytes = *document::EncodeHarmonyFile(file);
    const qsizetype header = bytes.size();
    document::Element note;
    note.LabelType = document::kNoteElement;
    note.Caption = QStringLiteral("q");
    note.Tag = QStringLiteral("U4");
    note.LinkItem = QStringLiteral("0");
    note.FontName = QStringLiteral("Bravura");
    file.Elements.push_back(note);
    const QByteArray one = *document::EncodeHarmonyFile(file);
    const qsizetype record = one.size() - header;
    const int pitches[4] = {48, 55, 64, 72};
    for (qsizetype n = 0; header + (n + 1) * record <= size && n != notes; ++n) {
        note.AbsTime = static_cast<int16_t>(1 + (n / 4) % x.SlotCount());
        note.StdNoteNum = static_cast<int16_t>(pitches[n % 4]);
        note.AbsNoteNum = static_cast<int16_t>(n % 4 < 2 ? 4 : 20);
        file.Elements.push_back(note);
    }
    file.Elements.erase(file.Elements.begin());
    bytes = *document::EncodeHarmonyFile(file);
    return bytes;
}

const qsizetype kTenMegabytes = qEnvironmentVariableIntValue("QUILLANE_BENCH_MB") > 0
                                    ? qEnvironmentVariableIntValue("QUILLANE_BENCH_MB") * 1024 *
                                          1024
                                    : 10 * 1024 * 1024;

void BM_DecodeTenMegabytes(benchmark::State& state) {
    const QByteArray bytes = LargeHarmonyFile(kTenMegabytes);
    long long peak = 0;
    for (auto _ : state) {
        const long long base = g_live.load();
        g_peak = base;
        const auto read = document::DecodeHarmonyFile(bytes);
        benchmark::DoNotOptimize(read);
        peak = std::max(peak, g_peak.load() - base);
        // 0 for a file read, else 1 + the refusal's status.
        state.counters["status"] = read ? 0.0 : 1.0 + static_cast<double>(read.error().status);
    }
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["peak_x_file"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeTenMegabytes)->Unit(benchmark::kMillisecond);

void LoadCommand(benchmark::State& state, const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.hm"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    core::MessageTable messages;
    messages.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Message1.mgt"));
    score::LoadContext context;
    context.messages = &messages;
    context.chordDefinitionCount = Catalogue().Count();
    long long peak = 0;
    int refused = 0;
    int notes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const long long base = g_live.load();
            g_peak = base;
            state.ResumeTiming();
            auto loaded = score::LoadHarmonyScore(path, context);
            state.PauseTiming();
            peak = std::max(peak, g_peak.load() - base);
            refused = loaded ? 0 : 1;
            notes = loaded ? static_cast<int>(loaded->Notes.Indices().size()) : 0;
        }
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["peak_x_file"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
    state.counters["refused"] = refused;
    state.counters["notes"] = notes;
}
// A file of 10 MB: refused once its notes exceed what the score can hold.
void BM_LoadCommandTenMegabytes(benchmark::State& state) {
    LoadCommand(state, LargeHarmonyFile(kTenMegabytes));
}
BENCHMARK(BM_LoadCommandTenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest file loading accepts: the longest score with every note it may hold.
void BM_LoadCommandLargestAccepted(benchmark::State& state) {
    const document::ExerciseRecord x = document::DecodeHarmonyFile(LargeHarmonyFile(0))->Exercise;
    LoadCommand(state,
                LargeHarmonyFile(kTenMegabytes, (x.SlotCount() + 2) * document::kMaxNotesPerSlot));
}
BENCHMARK(BM_LoadCommandLargestAccepted)->Unit(benchmark::kMillisecond)->Iterations(3);

// The recovery copy of the largest score loading accepts, in its two parts: the copy of the
// live score taken on the window's thread (Copy), and on the writer's thread the file Save
// would write made from it, encoded, written, flushed and renamed (Write).
document::Score& LargestAcceptedScore() {
    static document::Score score;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        const document::ExerciseRecord x =
            document::DecodeHarmonyFile(LargeHarmonyFile(0))->Exercise;
        const QByteArray bytes =
            LargeHarmonyFile(kTenMegabytes, (x.SlotCount() + 2) * document::kMaxNotesPerSlot);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("largest.hm"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            std::abort();
        }
        out.close();
        core::MessageTable messages;
        score::LoadContext context;
        context.messages = &messages;
        context.chordDefinitionCount = Catalogue().Count();
        auto loaded = score::LoadHarmonyScore(path, context);
        if (loaded) {
            score = std::move(*loaded);
        }
    }
    return score;
}

void BM_RecoveryCopyLargestAccepted(benchmark::State& state) {
    const document::Score& score = LargestAcceptedScore();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.hm"));
    const app::RecoveryInfo info{QStringLiteral("/home/s/largest.hm"), QStringLiteral("q01"),
                                 QDateTime::currentDateTimeUtc()};
    const bool write = state.range(0) == 1;
    qsizetype bytesWritten = 0;
    for (auto _ : state) {
        if (!write) {
            document::Score copy = score;
            benchmark::DoNotOptimize(copy);
            continue;
        }
        const document::HarmonyFile image = score::SavedImage(score);
        const QByteArray bytes = *document::EncodeHarmonyFile(image);
        if (!app::WriteRecoveryCopy(path, bytes, info, nullptr)) {
            state.SkipWithError("cannot write the copy");
            return;
        }
        bytesWritten = bytes.size();
    }
    state.counters["notes"] = static_cast<double>(score.Notes.Size());
    if (write) {
        state.counters["file_MB"] = static_cast<double>(bytesWritten) / 1e6;
    }
    state.SetLabel(write ? "Write (writer thread)" : "Copy (window thread)");
}
BENCHMARK(BM_RecoveryCopyLargestAccepted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
