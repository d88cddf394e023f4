// SPDX-License-Identifier: GPL-3.0-or-later
// The student's record:
// - HandOver: what the window's thread spends on recording one correction: the attempt made
//   from a checked answer with several faults (its fault list included) and handed to the
//   progress store. The writer thread works meanwhile, as in the program.
// - Write: attempts written to the SQLite file per second by the writer thread (each in a
//   transaction of its own, write-ahead journal), from hand-over to the end of the flush.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "app/document_session.h"
#include "app/progress_recorder.h"
#include "core/chord_catalogue.h"
#include "core/message_table.h"
#include "core/prompter.h"
#include "correction/correction.h"
#include "record/progress_store.h"
#include "score/harmony_load.h"

using namespace quillane;

namespace {

QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "progress_record_bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(2);
}

class NoPrompter : public core::IPrompter {
public:
    Answer Show(const QString&, Icon, Buttons, const QString&) override { return Answer::Ok; }
    void Beep() override {}
};

class NoHost : public correction::ICorrectCommandHost {
public:
    void CommitKeyboardNote() override {}
    void ClearHighlighting() override {}
};

class QuietPort : public record::IProgressPort {
public:
    void ShowNotice(const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    void AttemptStored(const record::Attempt&) override {}
};

// A checked answer with faults of several families.
struct Checked {
    core::MessageTable messages;
    core::ChordCatalogue chords;
    document::Score score;
    correction::CorrectCommandOutcome extraction;
    correction::CheckOutcome checked;

    Checked() {
        if (messages.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Message1.mgt")) !=
                core::MessageTable::LoadStatus::Ok ||
            !chords.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Chord2.crd"))) {
            Fail("the data folder's message or chord file is missing");
        }
        auto loaded = score::LoadHarmonyScore(
            QStringLiteral(QUILLANE_BENCH_TEST_DATA "/cli/a_minor_faults.hm"),
            {&messages, chords.Count()});
        if (!loaded) {
            Fail("a_minor_faults.hm does not load");
        }
        score = std::move(loaded.value());
        correction::Correction correction(chords);
        NoPrompter prompter;
        NoHost host;
        extraction = correction.CorrectCommand(score, messages, prompter, host);
        checked = correction.Check(score.Exercise, extraction.extraction.tables);
        if (!checked.ok || checked.verdict.congratulation) {
            Fail("a_minor_faults.hm should be checked with faults");
        }
    }
};

void HandOver(benchmark::State& state) {
    Application();
    static Checked input;
    QTemporaryDir dir;
    QuietPort port;
    record::ProgressStore store(dir.filePath("progress.sqlite"), port);
    if (!store.Usable()) {
        Fail("the record cannot be opened");
    }
    app::DocumentSession session;
    app::ProgressRecorder recorder(session);
    const QString file = QStringLiteral("/home/student/a_minor_faults.hm");
    size_t faults = 0;
    for (auto _ : state) {
        record::Attempt attempt = recorder.AttemptOf(
            input.score, file, input.checked, input.extraction.extraction.tables, input.messages);
        faults = attempt.faults.size();
        store.Record(std::move(attempt));
    }
    // Outside the measured loop: the writer finishes before the store goes.
    store.Flush();
    state.counters["faults"] = static_cast<double>(faults);
}
BENCHMARK(HandOver)->Unit(benchmark::kMillisecond)->Iterations(200);

void Write(benchmark::State& state) {
    Application();
    static Checked input;
    QTemporaryDir dir;
    QuietPort port;
    record::ProgressStore store(dir.filePath("progress.sqlite"), port);
    app::DocumentSession session;
    app::ProgressRecorder recorder(session);
    const record::Attempt attempt =
        recorder.AttemptOf(input.score, QStringLiteral("/home/student/a_minor_faults.hm"),
                           input.checked, input.extraction.extraction.tables, input.messages);
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            store.Record(attempt);
        }
        store.Flush();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(Write)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
