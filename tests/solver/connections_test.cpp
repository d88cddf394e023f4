// SPDX-License-Identifier: GPL-3.0-or-later
// Voicings, chains and answer files: counts against enumeration, every answer against the
// correction, the connection stage's files, questions, cancel and refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "exercise_builder.h"
#include "solver/answer_file.h"
#include "solver/candidate_file.h"
#include "solver/connect_run.h"
#include "solver/search.h"

namespace quillane::solver::testing {
namespace {

namespace ct = correction::testing;

constexpr int A2 = 45, C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55;

// Builds an exercise whose given notes are the soprano, with bassGiven switched off.
ExerciseOutline Soprano(std::vector<int> notes, bool minor, int vocabulary) {
    ExerciseOutline s = Given(std::move(notes));
    s.bassGiven = false;
    s.minor = minor;
    s.vocabulary = vocabulary;
    return s;
}
// Keeps bassGiven at its default, so the given notes are the bass.
ExerciseOutline Bass(std::vector<int> notes, bool minor, int vocabulary) {
    ExerciseOutline s = Given(std::move(notes));
    s.minor = minor;
    s.vocabulary = vocabulary;
    return s;
}

// Small exercises of every kind: major and minor, given bass and given soprano.
std::vector<ExerciseOutline> SelfCheckExercises() {
    // The practice flag frees the first and last chord, as the practice test in the candidates
    // tests shows.
    ExerciseOutline practice = Bass({G3, C3, F3, G3}, false, 9);
    practice.practice = true;
    ExerciseOutline cadence = Bass({C3, A2, F3, G3, C3}, false, 9);
    cadence.halfCadences = QStringLiteral("0002");
    // C major with every chord offered: the chords that need a sign are no answers there.
    const ExerciseOutline chromaticC = Bass({C3, A2, D3, G3, C3}, false, 56);
    // G3 - 12 puts the bass G an octave lower. Key 1 in major is the G major the comment names.
    ExerciseOutline doubleDominant = Bass({G3 - 12, A2, D3, G3 - 12}, false, 56);  // G major
    doubleDominant.key = 1;
    return {
        chromaticC,
        doubleDominant,
        Bass({C3, F3, G3, C3}, false, 5),
        Bass({C3, A2, D3, G3, E3, F3, G3, C3}, false, 9),
        cadence,
        practice,
        Bass({45, 50, 52, 45}, true, 5),          // A minor: A D E A
        Bass({45, 48, 50, 52, 45}, true, 13),     // A C D E A
        Soprano({72, 71, 72}, false, 13),         // C B C
        Soprano({76, 77, 74, 72}, false, 9),      // E F D C
        Soprano({76, 74, 72, 71, 69}, true, 9),   // A minor: E D C B A
        Soprano({69, 71, 72, 71, 69}, true, 13),  // A minor: A B C B A
    };
}

// For each self-check exercise, the enumerated answers must match TotalAnswers and must not be
// empty. Each answer must also pass the full correction after being written into a score.
TEST(Connections, EveryAnswerPassesTheCorrectionAndCountsMatch) {
    const std::vector<ExerciseOutline> exercises = SelfCheckExercises();
    for (size_t e = 0; e < exercises.size(); ++e) {
        const ExerciseOutline& outline = exercises[e];
        Solver solver(ct::Rules(), Exercise(outline));
        const std::vector<AnswerChain> all = AllAnswers(solver);
        EXPECT_EQ(Count(static_cast<long>(all.size())), solver.TotalAnswers()) << "exercise " << e;
        EXPECT_FALSE(all.empty()) << "exercise " << e;
        int failures = 0;
        for (const AnswerChain& a : all) {
            std::string why;
            // The && means ++failures runs only for failing answers, so every failure is counted
            // but only the first three are reported.
            if (!PassesCorrection(outline, a, &why) && ++failures <= 3) {
                ADD_FAILURE() << "answer faulted: " << why;
            }
        }
        EXPECT_EQ(failures, 0);
    }
}

TEST(Connections, GivenSopranoKeepsItsVoicesBelow) {
    const ExerciseOutline outline = Soprano({72, 71, 72}, false, 5);
    Solver solver(ct::Rules(), Exercise(outline));
    const auto all = AllAnswers(solver);
    ASSERT_FALSE(all.empty());
    for (const AnswerChain& a : all) {
        for (size_t j = 1; j < a.codes.size(); ++j) {
            // Element 0 of codes and voicings is a leading slot, so voicing j pairs with given
            // note j-1. Index 3 is the soprano and index 0 the bass.
            EXPECT_EQ(a.voicings[j][3], outline.given[j - 1]);
            EXPECT_LE(a.voicings[j][0], a.voicings[j][1]);
        }
    }
    // The voices nearest the soprano vary fastest: within a chord's list the bass moves last.
    const auto& first = solver.Voicings().At(1, 1);
    ASSERT_GE(first.size(), 2u);
    EXPECT_GE(first[0][0], first.back()[0]);
}

TEST(Connections, FinalFifthInTheSopranoGivesNoAnswer) {
    // C - B - C - G above: the last soprano is the fifth of I, which no final chord may have.
    const ExerciseOutline outline = Soprano({72, 71, 72, 67}, false, 9);
    Solver solver(ct::Rules(), Exercise(outline));
    // Chord sequences exist, yet no chain of voicings survives. In practice mode the final chord
    // is free and answers appear.
    EXPECT_GT(solver.Sequences().Sequences(), 0);
    EXPECT_EQ(solver.TotalAnswers(), 0);
    ExerciseOutline practice = outline;
    practice.practice = true;
    Solver free(ct::Rules(), Exercise(practice));
    EXPECT_GT(free.TotalAnswers(), 0);
}

// Records the stage's questions and answers them as scripted.
class ScriptedProgress : public IConnectProgress {
public:
    // Counts every poll and turns false once the polls exceed cancelAfterPolls; the default of
    // 2^40 is never reached in these tests.
    bool KeepGoing() override { return ++polls <= cancelAfterPolls; }
    bool AskContinue(const Count& remaining) override {
        // Stores the remaining count offered with the question as a long, then returns the
        // scripted reply.
        asked = remaining.get_si();
        return answerContinue;
    }
    long polls = 0;
    long cancelAfterPolls = 1L << 40;
    bool answerContinue = true;
    // Stays -1 while AskContinue has never been called.
    long asked = -1;
};

// Holds one exercise's solver, its candidate file and an output folder inside a temporary
// directory that is removed with the Stage.
struct Stage {
    QTemporaryDir dir;
    ExerciseOutline outline;
    std::unique_ptr<Solver> solver;
    std::unique_ptr<CandidateFileSource> source;

    // Builds the solver, writes its sequences to cands.asc and opens a CandidateFileSource on that
    // file, so the run reads its sequences back from disk. Answer files go to the out subfolder.
    explicit Stage(const ExerciseOutline& s) : outline(s) {
        solver = std::make_unique<Solver>(ct::Rules(), Exercise(outline));
        const QString asc = dir.filePath(QStringLiteral("cands.asc"));
        EXPECT_TRUE(WriteCandidateFile(asc, solver->Sequences(), ct::Catalogue()).has_value());
        source = std::make_unique<CandidateFileSource>(asc, solver->N(), ct::Rules());
        EXPECT_TRUE(source->Open().has_value());
        QDir(dir.path()).mkdir(QStringLiteral("out"));
    }
    QString Out() const { return dir.filePath(QStringLiteral("out")); }
    // Folder and stem are always overwritten, so callers set only the other options. Files are
    // named after the stem with a four-digit number, as in B010001.asn.
    ConnectReport Run(IConnectProgress& progress, ConnectOptions options = {}) {
        options.folder = Out();
        options.stem = outline.id;
        return RunConnect(*solver, *source, options, progress);
    }
    QStringList Files() const {
        // Hidden files are listed too, so a leftover work file would show up in the comparisons.
        return QDir(Out()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// C - A - F - G - C with nine chords: three sequences, each with answers.
ExerciseOutline ThreeSequences() {
    ExerciseOutline s = Bass({C3, A2, F3, G3, C3}, false, 9);
    s.id = QStringLiteral("B01");
    return s;
}

// Each of the three sequences gets one file, numbered from 0001, and the reported answer total
// equals the solver's.
TEST(ConnectStage, OneFilePerSequenceWithAnswers) {
    Stage stage(ThreeSequences());
    ScriptedProgress progress;
    const ConnectReport r = stage.Run(progress);
    EXPECT_EQ(r.status, ConnectReport::Status::Ok) << r.error.toStdString();
    EXPECT_EQ(stage.Files(), (QStringList{"B010001.asn", "B010002.asn", "B010003.asn"}));
    // The question comes once, after the first of the three sequences, and carries 2.
    EXPECT_EQ(progress.asked, 2);  // asked once, after the first sequence
    EXPECT_EQ(r.answers, stage.solver->TotalAnswers());
    // The files read back with their counts, and hold the exercise's bass.
    Count total = 0;
    // table[a][c][1], for 1-based answer a and chord c, holds the bass, which must equal given
    // note c-1.
    for (const QString& name : stage.Files()) {
        const auto read = ReadAnswerFile(QDir(stage.Out()).filePath(name));
        ASSERT_TRUE(read) << read.error().toStdString();
        const AnswerTable& f = *read;
        EXPECT_EQ(f.chords, 5);
        total += f.answers;
        for (int a = 1; a <= f.answers; ++a) {
            for (int c = 1; c <= 5; ++c) {
                EXPECT_EQ(f.table[a][c][1], stage.outline.given[static_cast<size_t>(c - 1)]);
            }
        }
    }
    EXPECT_EQ(total, r.answers);
}

TEST(ConnectStage, SequencesWithoutAnswersLeaveNoGapInTheNumbers) {
    // E - F - D - C above, nine chords: some sequences have no chain.
    ExerciseOutline outline = Soprano({76, 77, 74, 72}, false, 9);
    outline.id = QStringLiteral("S");
    Stage stage(outline);
    int withAnswers = 0;
    // Counts the sequences whose ChainSearch finds at least one answer. The ASSERT below makes
    // sure at least one sequence has none, so the test really covers a gap.
    stage.solver->Sequences().Enumerate([&](const std::vector<int>& codes) {
        withAnswers += ChainSearch(*stage.solver, codes).Answers() > 0;
        return true;
    });
    ASSERT_LT(Count(withAnswers), stage.solver->Sequences().Sequences());
    // Straight from the exercise, exactly the sequences with answers come, in file order.
    std::vector<std::vector<int>> answered;
    stage.solver->Sequences().Enumerate([&](const std::vector<int>& codes) {
        if (ChainSearch(*stage.solver, codes).Answers() > 0) {
            answered.push_back(codes);
        }
        return true;
    });
    // AnsweredCursor must skip answerless sequences and return the rest in enumeration order, as
    // the same code vectors.
    Solver::AnsweredCursor cursor(*stage.solver);
    std::vector<int> codes;
    for (const auto& expected : answered) {
        ASSERT_TRUE(cursor.Next(codes));
        EXPECT_EQ(codes, expected);
    }
    EXPECT_FALSE(cursor.Next(codes));
    ScriptedProgress progress;
    const ConnectReport r = stage.Run(progress);
    EXPECT_EQ(r.files.size(), withAnswers);
    EXPECT_EQ(stage.Files().size(), withAnswers);
    // Files are numbered without gaps, so the last one carries the number withAnswers. arg pads it
    // to four digits, so 3 gives S0003.asn.
    EXPECT_TRUE(stage.Files().contains(
        QStringLiteral("S%1.asn").arg(withAnswers, 4, 10, QLatin1Char('0'))));
}

// Declining after the first file ends the run as Stopped and keeps that file.
TEST(ConnectStage, NoToTheContinueQuestionKeepsTheFirstFile) {
    Stage stage(ThreeSequences());
    ScriptedProgress progress;
    progress.answerContinue = false;
    const ConnectReport r = stage.Run(progress);
    EXPECT_EQ(r.status, ConnectReport::Status::Stopped);
    EXPECT_EQ(stage.Files(), QStringList{"B010001.asn"});
}

TEST(ConnectStage, CancelKeepsOnlyCompleteFiles) {
    Stage stage(ThreeSequences());
    // Count the polls of a whole run, then cancel in the middle of it.
    ScriptedProgress full;
    // A complete run is used only to count polls. Its files are then deleted so the cancelled run
    // starts in an empty folder.
    stage.Run(full);
    for (const QString& f : stage.Files()) {
        QFile::remove(QDir(stage.Out()).filePath(f));
    }
    ScriptedProgress progress;
    // Cancelling at half the polls lands the stop in the middle of the work.
    progress.cancelAfterPolls = full.polls / 2;
    const ConnectReport r = stage.Run(progress);
    EXPECT_EQ(r.status, ConnectReport::Status::Cancelled);
    // After the cancel, every file left must be complete and readable.
    EXPECT_EQ(stage.Files().size(), r.files.size());  // no work file, no partial file
    for (const QString& name : stage.Files()) {
        EXPECT_TRUE(ReadAnswerFile(QDir(stage.Out()).filePath(name)));
    }
}

// With only 100 free bytes the run is refused, writes nothing, and its message quotes the planned
// byte count.
TEST(ConnectStage, RefusesWhenTheFilesWouldNotFit) {
    Stage stage(ThreeSequences());
    ScriptedProgress progress;
    ConnectOptions options;
    options.freeBytes = Count(100);
    const ConnectReport r = stage.Run(progress, options);
    EXPECT_EQ(r.status, ConnectReport::Status::Refused);
    EXPECT_TRUE(r.error.contains(DigitsText(r.plannedBytes))) << r.error.toStdString();
    EXPECT_TRUE(stage.Files().isEmpty());
    // The planned size is exactly what a full run writes.
    const ConnectReport full = stage.Run(progress);
    qint64 bytes = 0;
    for (const QString& name : stage.Files()) {
        bytes += QFileInfo(QDir(stage.Out()).filePath(name)).size();
    }
    // The planned size must equal the sum of the sizes of the files the full run wrote.
    EXPECT_EQ(Count(static_cast<long>(bytes)), full.plannedBytes);
}

// The limit caps answers across all files, not per file: five in total.
TEST(ConnectStage, LimitStopsAfterThatManyAnswers) {
    Stage stage(ThreeSequences());
    ScriptedProgress progress;
    ConnectOptions options;
    options.limit = Count(5);
    const ConnectReport r = stage.Run(progress, options);
    EXPECT_EQ(r.answers, 5);
    Count total = 0;
    for (const QString& name : stage.Files()) {
        total += ReadAnswerFile(QDir(stage.Out()).filePath(name))->answers;
    }
    EXPECT_EQ(total, 5);
}

// Runs the stage on a bass exercise and on a soprano exercise and compares the first answer file
// of each byte for byte with its golden file. QUILLANE_UPDATE_GOLDEN refreshes the golden files
// first.
TEST(AnswerFile, GoldenBytes) {
    struct Case {
        ExerciseOutline outline;
        const char* golden;
    };
    ExerciseOutline soprano = Soprano({76, 74, 72, 71, 69}, true, 9);
    soprano.id = QStringLiteral("S01");
    ExerciseOutline bass = Bass({C3, F3, G3, C3}, false, 5);
    bass.id = QStringLiteral("B01");
    for (const Case& c : {Case{bass, "B010001.asn"}, Case{soprano, "S010001.asn"}}) {
        Stage stage(c.outline);
        ScriptedProgress progress;
        stage.Run(progress);
        const QString path = QDir(stage.Out()).filePath(QString::fromLatin1(c.golden));
        const QString golden = QStringLiteral(QUILLANE_TEST_DATA_DIR "/solver/") + c.golden;
        if (qEnvironmentVariableIsSet("QUILLANE_UPDATE_GOLDEN")) {
            QFile::remove(golden);
            QFile::copy(path, golden);
        }
        QFile got(path), want(golden);
        ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << c.golden;
        ASSERT_TRUE(want.open(QIODevice::ReadOnly)) << c.golden;
        EXPECT_EQ(got.readAll(), want.readAll()) << c.golden;
    }
}

// Each bad file must be refused by ReadAnswerFile with a message containing its fragment. The
// cases are a count of 2 with only one answer, a note of 128, a note of -1, and an empty file.
TEST(AnswerFile, RefusesShortFilesAndNotesOutOfRange) {
    QTemporaryDir dir;
    struct Bad {
        QByteArray bytes;
        const char* says;
    };
    for (const Bad& b : {Bad{"2\r\n1\r\n1,48,55,64,72\r\n", "途中で切れています"},
                         Bad{"1\r\n1\r\n1,48,55,64,128\r\n", "範囲外"},
                         Bad{"1\r\n1\r\n1,48,-1,64,72\r\n", "範囲外"}, Bad{"", "読めません"}}) {
        const QString path = dir.filePath(QStringLiteral("bad.asn"));
        QFile f(path);
        // Every case reuses bad.asn, so Truncate clears the bytes left by the previous case.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b.bytes);
        f.close();
        const auto r = ReadAnswerFile(path);
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.error().contains(QString::fromUtf8(b.says))) << r.error().toStdString();
    }
}

}  // namespace
}  // namespace quillane::solver::testing
