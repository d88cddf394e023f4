// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the correction: the checks of a 320-slot answer, the whole correction of it
// (extraction, checks, verdict), and ContextRules alone as the answer generator calls it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "core/chord_catalogue.h"
#include "correction/checks.h"
#include "correction/extraction.h"
#include "correction/verdict.h"
#include "document/coordinates.h"
#include "document/score.h"

using namespace quillane;
using namespace quillane::correction;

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

// A note on the bass or treble staff, with a sharp when the key's step lies a semitone
// below (keys without sharps in the signature only).
void Place(document::Score& s, int slot, int pitch, bool treble) {
    for (int raise = 0; raise <= 1; ++raise) {
        for (int e = treble ? 8 : 0; e <= (treble ? 23 : 16); ++e) {
            if (s.Keys.KeyScale[static_cast<size_t>(e)] != pitch - raise) {
                continue;
            }
            const int index = s.Notes.Add();
            document::Element& n = *s.Notes.Find(index);
            n.Left = document::NoteLeftOfSlot(slot);
            n.Top = (treble ? document::TrebleStaffY(e) : document::BassStaffY(e)) - n.Height / 2;
            n.Tag = QStringLiteral("U4");
            n.Caption = QStringLiteral("q");
            if (raise) {
                document::Element& sharp = *s.Symbols.Find(s.Symbols.Add());
                sharp.Caption = QStringLiteral("#");
                sharp.Tag = QString::number(index);
                sharp.Left = n.Left - 12;
                sharp.Top = n.Top;
            }
            return;
        }
    }
    std::fprintf(stderr, "pitch %d has no plain staff step\n", pitch);
    std::exit(2);
}

// An answer of 80 measures in 4/4, one chord per beat, in four voices. In C major: the
// cadence I IV V I, alternating with If IV V I so that neighbouring bars do not repeat a
// chord. In A minor: i iv V i, the leading tone of every V written with a sharp.
document::Score Answer320(bool minor) {
    document::Score s;
    s.Exercise.MeasureCount = 80;
    s.Exercise.BeatsPerMeasure = 4;
    s.Exercise.BeatUnit = 4;
    s.Exercise.BassExercise = -1;
    s.Exercise.ValidChordCount = 9;
    s.Exercise.Minor = minor ? -1 : 0;
    s.Keys.Rebuild(0);
    struct Chord {
        int code, b, t, a, sop;
    };
    const Chord major[2][4] = {
        {{1, 48, 64, 67, 72}, {3, 53, 65, 69, 72}, {4, 55, 62, 67, 71}, {1, 48, 64, 67, 72}},
        {{6, 52, 60, 67, 72}, {3, 53, 65, 69, 72}, {4, 55, 62, 67, 71}, {1, 48, 64, 67, 72}},
    };
    const Chord aMinor[2][4] = {
        {{1001, 45, 52, 57, 60},
         {1003, 50, 53, 57, 62},
         {1004, 52, 56, 59, 64},
         {1001, 45, 52, 57, 60}},
        {{1001, 45, 52, 57, 60},
         {1003, 50, 53, 57, 62},
         {1004, 52, 56, 59, 64},
         {1001, 45, 52, 57, 60}},
    };
    const auto& bar = minor ? aMinor : major;
    for (int slot = 1; slot <= 320; ++slot) {
        const Chord& c = bar[((slot - 1) / 4) % 2][(slot - 1) % 4];
        Place(s, slot, c.b, false);
        Place(s, slot, c.t, false);
        Place(s, slot, c.a, true);
        Place(s, slot, c.sop, true);
        document::Element& box = *s.Chords.Find(s.Chords.Add());
        box.Left = document::ChordBoxLeftOfSlot(slot);
        box.Tag = QStringLiteral("U") + core::ChordCatalogue::KeyOf(c.code);
    }
    return s;
}

struct Fixture {
    explicit Fixture(bool minor) : score(Answer320(minor)) {}
    document::Score score;
    RuleCatalogue rules{Catalogue()};
    ExerciseSettings settings = ExerciseSettings::FromRecord(score.Exercise);
    ChordTables tables = ExtractChords(score, ExtractMode::Correct).tables;
};

const Fixture& Shared(bool minor = false) {
    static const Fixture major(false);
    static const Fixture aMinor(true);
    const Fixture& f = minor ? aMinor : major;
    if (f.tables.N() != 320) {
        std::fputs("the benchmark answer did not extract\n", stderr);
        std::exit(2);
    }
    return f;
}

void BM_RunChecks320(benchmark::State& state) {
    const Fixture& f = Shared();
    for (auto _ : state) {
        CheckResult r = RunChecks(f.rules, f.settings, f.tables);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RunChecks320)->Unit(benchmark::kMicrosecond);

void BM_Extraction320(benchmark::State& state) {
    const Fixture& f = Shared();
    for (auto _ : state) {
        ExtractionResult r = ExtractChords(f.score, ExtractMode::Correct);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Extraction320)->Unit(benchmark::kMillisecond);

// state.range(0): 0 C major without accidentals, 1 A minor with a sharp in every bar.
void BM_FullCorrection320(benchmark::State& state) {
    const Fixture& f = Shared(state.range(0) != 0);
    for (auto _ : state) {
        const ExtractionResult r = ExtractChords(f.score, ExtractMode::Correct);
        const CheckResult checks = RunChecks(f.rules, f.settings, r.tables);
        Verdict v = ChooseVerdict(checks.findings, true);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_FullCorrection320)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The answer generator's inner loop: counting only, nothing recorded.
void BM_ContextRules(benchmark::State& state) {
    const Fixture& f = Shared();
    const RuleEngine engine(f.rules, f.settings);
    OmissionState omission;
    int k = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.ContextRules(f.tables, k, omission, nullptr));
        k = k == 320 ? 2 : k + 1;
    }
}
BENCHMARK(BM_ContextRules);

void BM_ProgressionRule(benchmark::State& state) {
    const Fixture& f = Shared();
    const RuleEngine engine(f.rules, f.settings);
    int k = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.ProgressionRule(f.tables, k));
        k = k == 320 ? 1 : k + 1;
    }
}
BENCHMARK(BM_ProgressionRule);

}  // namespace
