// SPDX-License-Identifier: GPL-3.0-or-later
// quillane-cli render: a start exercise becomes a WAV file that sounds and lasts as long as
// the tempo says.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "process_run.h"
#include "answer_builder.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"

namespace {

using quillane::testing::Execute;
using quillane::testing::ProcessRun;

// Prefixes the "render" subcommand to the given arguments.
ProcessRun Render(const QStringList& args) {
    return Execute(QStringLiteral(QUILLANE_CLI), QStringList{QStringLiteral("render")} + args);
}

// A figure of `sox FILE -n stat`, e.g. "Length (seconds)".
double SoxStat(const QString& wav, const QString& name) {
    // sox prints its stat report to standard error, so the figure is looked for in r.err.
    const ProcessRun r =
        Execute(QStringLiteral("sox"), {wav, QStringLiteral("-n"), QStringLiteral("stat")});
    // The name is escaped because names such as "Length (seconds)" contain parentheses.
    const QRegularExpression line(QRegularExpression::escape(name) + QStringLiteral(":\\s*(\\S+)"));
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(r.err));
    EXPECT_TRUE(m.hasMatch()) << name.toStdString() << " in " << r.err.toStdString();
    return m.captured(1).toDouble();
}

TEST(CliRender, StartExerciseSoundsForEightTicksPerSlotAtTheTempo) {
    QTemporaryDir dir;
    const QString exercise = QStringLiteral(QUILLANE_APP_DATA_DIR "/st01.hm");
    // Tempo 0 runs without --tempo, using the CLI's default; 90 is passed explicitly and must be
    // echoed back.
    for (const int tempo : {0, 90}) {
        const QString wav = dir.filePath(QStringLiteral("st01_%1.wav").arg(tempo));
        QStringList args{exercise, QStringLiteral("-o"), wav};
        if (tempo != 0) {
            args << QStringLiteral("--tempo") << QString::number(tempo);
        }
        const ProcessRun r = Render(args);
        ASSERT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(r.out).object();
        const int slotCount = json[QStringLiteral("slots")].toInt();
        const int interval = json[QStringLiteral("interval_ms")].toInt();
        ASSERT_GT(slotCount, 0);
        if (tempo != 0) {
            EXPECT_EQ(json[QStringLiteral("tempo")].toInt(), tempo);
        }
        // Eight ticks per slot, then half a second for the last notes to fade.
        const double expected = slotCount * 8 * interval / 1000.0 + 0.5;
        EXPECT_NEAR(SoxStat(wav, QStringLiteral("Length (seconds)")), expected, 0.01);
        EXPECT_NEAR(json[QStringLiteral("seconds")].toDouble(), expected, 0.01);
        EXPECT_GT(SoxStat(wav, QStringLiteral("Maximum amplitude")), 0.05);  // not silent
        // The WAV must be stereo at 44100 Hz.
        EXPECT_EQ(Execute(QStringLiteral("soxi"), {QStringLiteral("-c"), wav}).out.trimmed(), "2");
        EXPECT_EQ(Execute(QStringLiteral("soxi"), {QStringLiteral("-r"), wav}).out.trimmed(),
                  "44100");
    }
}

TEST(CliRender, BadArgumentsAndRefusedFiles) {
    QTemporaryDir dir;
    const QString exercise = QStringLiteral(QUILLANE_APP_DATA_DIR "/st01.hm");
    const QString wav = dir.filePath(QStringLiteral("x.wav"));
    // Exit codes: 2 for usage errors (missing -o, tempo 0 or not a number), 3 for a refused input,
    // 1 for an output that cannot be written.
    EXPECT_EQ(Render({exercise}).status, 2);  // no -o
    EXPECT_EQ(Render({exercise, "-o", wav, "--tempo", "0"}).status, 2);
    EXPECT_EQ(Render({exercise, "-o", wav, "--tempo", "fast"}).status, 2);
    const ProcessRun refused =
        Render({QStringLiteral(QUILLANE_TEST_DATA_DIR "/cli/not_a_harmony_file.hm"), "-o", wav});
    EXPECT_EQ(refused.status, 3);
    EXPECT_TRUE(QJsonDocument::fromJson(refused.out).object().contains("load_error"));
    // The missing folder is not created, so the write fails.
    const ProcessRun unwritable = Render({exercise, "-o", dir.filePath("missing/x.wav")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(QJsonDocument::fromJson(unwritable.out).object().contains("error"));
}

// Writes tests/data/cli/correct_six_measures.hm, a faultless answer long enough for the
// duck of the congratulation (run with --gtest_also_run_disabled_tests).
TEST(CliRender, DISABLED_WriteSixMeasureAnswer) {
    using namespace quillane::correction::testing;
    constexpr int C3 = 48, F3 = 53, G3 = 55, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71,
                  C5 = 72;
    Answer answer;
    answer.Beats(4);
    // I IV V seven times, then I V I: no chord follows itself in the same form.
    for (int k = 0; k < 21; ++k) {
        switch (k % 3) {
            case 0:
                answer.Chord(I, C3, E4, G4, C5);
                break;
            case 1:
                answer.Chord(IV, F3, F4, A4, C5);
                break;
            default:
                answer.Chord(V, G3, D4, G4, B4);
        }
    }
    answer.Chord(I, C3, E4, G4, C5).Chord(V, G3, D4, G4, B4).Chord(I, C3, E4, G4, C5);
    quillane::document::Score score = answer.Build();
    quillane::document::AddcolnClass(score);
    quillane::document::HarmonyFile file{score.Header, score.Exercise, score.ElementCollection};
    file.Exercise.ClassificationCode = QStringLiteral("cli-correct_six_measures");
    const auto written = quillane::document::WriteHarmonyFile(
        QStringLiteral(QUILLANE_TEST_DATA_DIR "/cli/correct_six_measures.hm"), file);
    // The error's text is printed so a failed write says why.
    ASSERT_TRUE(written.has_value()) << written.error().text.toStdString();
}

}  // namespace
