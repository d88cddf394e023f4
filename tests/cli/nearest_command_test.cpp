// SPDX-License-Identifier: GPL-3.0-or-later
// quillane-cli nearest: the JSON it prints for a student's answer and the harmony file it
// writes, read back and corrected.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "answer_builder.h"
#include "correction/extraction.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "score/harmony_load.h"

namespace quillane::correction::testing {
namespace {

// Pitch numbers one semitone apart, so an octave is 12 (C5 − C3 = 24, two octaves).
constexpr int C3 = 48, D4 = 62, E4 = 64, F3 = 53, F4 = 65, G3 = 55, G4 = 67, A4 = 69, B4 = 71,
              C5 = 72;

// status stays -1 when the run did not finish in time, because Nearest then returns a
// default-built result.
struct CliResult {
    int status = -1;
    QByteArray out;
};

// Runs the CLI built under test with "nearest" placed before the given arguments, and keeps its
// exit code and standard output.
CliResult Nearest(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QUILLANE_CLI), QStringList{QStringLiteral("nearest")} + args);
    // After 60 s the process is killed so the test cannot hang; the -1 status then makes each
    // caller's ASSERT_EQ(run.status, 0) fail.
    if (!p.waitForFinished(60000)) {
        p.kill();
        return {};
    }
    return {p.exitCode(), p.readAllStandardOutput()};
}

// I - IV - V - I over a given bass in one measure of four beats.
Answer Cadence(int tenor2, int alto3) {
    // Arguments after the symbol are bass, tenor, alto and soprano; tenor2 is the tenor of chord 2
    // and alto3 the alto of chord 3, with F4 and G4 as the values the tests treat as correct.
    Answer a;
    a.Beats(4)
        .Chord(I, C3, E4, G4, C5)
        .Chord(IV, F3, tenor2, A4, C5)
        .Chord(V, G3, D4, alto3, B4)
        .Chord(I, C3, E4, G4, C5);
    return a;
}

// Writes the answer as an exercise file: the bass notes become the given line; without
// `upperVoices` only the given line and empty chord boxes stay.
QString WriteStudent(const Answer& answer, const QString& path, bool upperVoices = true,
                     int boxCodeOfChord4 = 0) {
    // Notes are numbered 4*k + v for chord k (from 0) and voice v (1 bass to 4 soprano), so bass
    // notes are 1, 5, 9 and 13.
    document::Score score = answer.Build();
    for (int k = 0; k < 4; ++k) {
        // Only the first character of the bass note's tag becomes "L"; the rest of the tag stays
        // as built.
        score.Notes.Find(4 * k + 1)->Tag.replace(0, 1, QStringLiteral("L"));
        if (!upperVoices) {
            for (int v = 2; v <= 4; ++v) {
                score.Notes.Remove(4 * k + v);
            }
            score.Chords.Find(k + 1)->Tag.clear();  // an empty chord box
            score.Chords.Find(k + 1)->Caption.clear();
        }
    }
    // A nonzero code overwrites chord 4's box with "U" plus that code's catalogue key; 0 keeps the
    // symbol the answer was built with.
    if (boxCodeOfChord4) {
        score.Chords.Find(4)->Tag =
            QStringLiteral("U") + core::ChordCatalogue::KeyOf(boxCodeOfChord4);
    }
    score.Exercise.ExerciseName = QStringLiteral("nearest");
    document::AddcolnClass(score);
    document::HarmonyFile file{score.Header, score.Exercise, score.ElementCollection};
    // EXPECT rather than ASSERT because a non-void function cannot use ASSERT; a failed write lets
    // the test go on and fail later when reading the file.
    EXPECT_TRUE(document::WriteHarmonyFile(path, file).has_value());
    return path;
}

// On a parse failure the bytes are printed and an empty object is returned, so callers' toInt(-1)
// lookups see -1 or 0 and fail their own checks.
QJsonObject Parse(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << bytes.toStdString();
    return doc.object();
}

// The four voices of every chord of a written answer, opened as the program opens a file.
std::vector<ChordRow> ReadBack(const QString& path) {
    // Any catalogue large enough for the exercise's vocabulary.
    auto loaded = score::LoadHarmonyScore(path, {nullptr, 1000});
    // EXPECT rather than ASSERT because the function returns a value; the empty vector then fails
    // the caller's ASSERT_EQ(rows.size(), 5u).
    EXPECT_TRUE(loaded.has_value());
    if (!loaded) {
        return {};
    }
    EXPECT_GT(loaded->Exercise.SaveCount, 0) << "opens as a saved answer";
    const ExtractionResult x = ExtractChords(*loaded, ExtractMode::Correct);
    EXPECT_FALSE(x.failed) << x.failure.toStdString();
    EXPECT_EQ(x.code, 0);
    // The caller reads rows 1 to 4 and columns 1 to 4 (bass to soprano), leaving row 0 and column
    // 0 unused.
    return x.tables.ChordNotes;
}

TEST(NearestCommand, PrintsTheChangesAndWritesAnAnswerThatReadsBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        std::string name;
        Answer student;
        bool upperVoices;
        // moved bounds the distance from above when several corrections are possible: with E4 and
        // A4 at most those 2 notes need to move.
        int distance;  // -1: at most the notes moved
        int moved;
    };
    // With only the bass kept, all 4 chords × 3 upper voices = 12 notes must be written, hence 12
    // for both the distance and moved.
    const Case cases[] = {
        {"correct", Cadence(F4, G4), true, 0, 0},
        {"two notes moved", Cadence(E4, A4), true, -1, 2},
        {"only the given bass", Cadence(F4, G4), false, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in =
            WriteStudent(c.student, dir.filePath(QStringLiteral("in.hm")), c.upperVoices);
        const QString out = dir.filePath(QStringLiteral("out.hm"));
        // Each case writes to the same path, so a file left by the previous case is removed before
        // the run.
        QFile::remove(out);
        const CliResult run = Nearest({in, QStringLiteral("-o"), out});
        ASSERT_EQ(run.status, 0) << run.out.toStdString();
        const QJsonObject json = Parse(run.out);
        const int distance = json[QStringLiteral("distance")].toInt(-1);
        if (c.distance >= 0) {
            EXPECT_EQ(distance, c.distance);
        } else {
            EXPECT_GE(distance, 1);
            EXPECT_LE(distance, c.moved);
        }
        // None of these cases touches a chord box, so no symbol may change.
        EXPECT_EQ(json[QStringLiteral("symbols_changed")].toInt(-1), 0);
        const QJsonArray changes = json[QStringLiteral("changes")].toArray();
        // One entry per changed note, so the list is exactly as long as the distance.
        EXPECT_EQ(changes.size(), distance);

        // The written answer: the bass as given, and differing from the student's notes exactly
        // where the changes say.
        const std::vector<ChordRow> rows = ReadBack(out);
        ASSERT_EQ(rows.size(), 5u);
        const document::Score student = c.student.Build();
        int differing = 0;
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(rows[static_cast<size_t>(k)][1],
                      document::PitchOfNote(student, 4 * (k - 1) + 1));
            for (int v = 2; v <= 4; ++v) {
                // Without upper voices the student had no note there, so was is 0, any written
                // note counts as differing and its change must have a null "from".
                const int was = c.upperVoices ? document::PitchOfNote(student, 4 * (k - 1) + v) : 0;
                if (rows[static_cast<size_t>(k)][static_cast<size_t>(v)] == was) {
                    continue;
                }
                ++differing;
                static const char* const kVoices[] = {"", "bass", "tenor", "alto", "soprano"};
                bool listed = false;
                for (const QJsonValue& change : changes) {
                    const QJsonObject o = change.toObject();
                    // A change matches only when its measure is 1, its beat is the chord number,
                    // its voice names v, its "from" is null exactly when the student had no note,
                    // and its "to" is a string.
                    listed = listed || (o[QStringLiteral("measure")].toInt() == 1 &&
                                        o[QStringLiteral("beat")].toInt() == k &&
                                        o[QStringLiteral("voice")].toString() ==
                                            QString::fromLatin1(kVoices[v]) &&
                                        (was ? !o[QStringLiteral("from")].isNull()
                                             : o[QStringLiteral("from")].isNull()) &&
                                        o[QStringLiteral("to")].isString());
                }
                EXPECT_TRUE(listed) << "chord " << k << " voice " << v << "\n"
                                    << run.out.toStdString();
            }
        }
        // Together with each differing note being listed, this ties the changes one-to-one to the
        // notes that differ.
        EXPECT_EQ(differing, distance);

        // And the program's correction accepts it.
        QProcess check;
        check.start(QStringLiteral(QUILLANE_CLI), {QStringLiteral("check"), out});
        ASSERT_TRUE(check.waitForFinished(30000));
        const QJsonObject verdict =
            Parse(check.readAllStandardOutput())[QStringLiteral("verdict")].toObject();
        // The whole array is compared, so any headline entry besides 39 also fails.
        EXPECT_EQ(verdict[QStringLiteral("headline")].toArray(), QJsonArray{39});
    }
}

TEST(NearestCommand, NamesTheNotesSpelledInTheKey) {
    QTemporaryDir dir;
    const QString in = WriteStudent(Cadence(E4, A4), dir.filePath(QStringLiteral("in.hm")));
    const CliResult run = Nearest({in});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QJsonArray changes = Parse(run.out)[QStringLiteral("changes")].toArray();
    ASSERT_FALSE(changes.isEmpty());
    // A note letter, an optional sharp or flat, and an octave from 1 to 7.
    const QRegularExpression name(QStringLiteral("^[A-G](#|b)?[1-7]$"));
    for (const QJsonValue& change : changes) {
        const QJsonObject o = change.toObject();
        // Every change in this case has a "from", because all upper voices were written.
        EXPECT_TRUE(name.match(o[QStringLiteral("from")].toString()).hasMatch())
            << run.out.toStdString();
        EXPECT_TRUE(name.match(o[QStringLiteral("to")].toString()).hasMatch())
            << run.out.toStdString();
    }
    // The tenor of chord 2 written as E4 where F4 belongs: named as the student wrote it.
    bool tenor = false;
    for (const QJsonValue& change : changes) {
        const QJsonObject o = change.toObject();
        // Pitch 64 in the tenor of beat 2 must be reported as "E4" and not under another spelling.
        tenor = tenor || (o[QStringLiteral("beat")].toInt() == 2 &&
                          o[QStringLiteral("voice")].toString() == QStringLiteral("tenor") &&
                          o[QStringLiteral("from")].toString() == QStringLiteral("E4"));
    }
    EXPECT_TRUE(tenor) << run.out.toStdString();
}

TEST(NearestCommand, NoAnswerWithTheKeptSymbolsWritesNothing) {
    QTemporaryDir dir;
    // A final dominant over a C in the bass: no correct answer keeps it.
    const QString in =
        WriteStudent(Cadence(F4, G4), dir.filePath(QStringLiteral("in.hm")), true, V);
    const QString out = dir.filePath(QStringLiteral("out.hm"));
    const CliResult open = Nearest({in});
    ASSERT_EQ(open.status, 0) << open.out.toStdString();
    // Without --keep-symbols the command still succeeds and reports the single box it replaced.
    EXPECT_EQ(Parse(open.out)[QStringLiteral("symbols_changed")].toInt(), 1);
    const CliResult kept =
        Nearest({in, QStringLiteral("--keep-symbols"), QStringLiteral("-o"), out});
    // With the symbols kept the run fails with status 1, prints an "error" key and leaves no
    // output file.
    EXPECT_EQ(kept.status, 1);
    EXPECT_TRUE(Parse(kept.out).contains(QStringLiteral("error"))) << kept.out.toStdString();
    EXPECT_FALSE(QFile::exists(out));
    // An unknown option is a usage error, status 2.
    const CliResult usage = Nearest({in, QStringLiteral("--bogus")});
    EXPECT_EQ(usage.status, 2);
}

}  // namespace
}  // namespace quillane::correction::testing
