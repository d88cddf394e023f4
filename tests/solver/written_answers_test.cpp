// SPDX-License-Identifier: GPL-3.0-or-later
// Generated answers as the score writes them: every note on the grand staff, spelled by its
// degree, with the signs its measure needs, on the staff that keeps the voices in order; and
// read back, from the answer pane and from saved harmony files, as exactly the generated
// pitches that the correction accepts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include "../text_prompter.h"
#include "core/command_state.h"
#include "core/pitch.h"
#include "correction/verdict.h"
#include "document/coordinates.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "editor/editor_state.h"
#include "editor/note_editor.h"
#include "exercise_builder.h"
#include "exercise_loader.h"
#include "solver/answer_browser.h"
#include "solver/answer_placement.h"
#include "solver/answer_writer.h"
#include "score/harmony_load.h"

namespace quillane::solver::testing {
namespace {

namespace ct = correction::testing;

const QString kAppFolder = QStringLiteral(QUILLANE_APP_DATA_DIR "/");

// Staff steps (F2 = 0) of the notes the cases name.
enum Step { kF2 = 0, kG3 = 8, kB3 = 10, kC4 = 11, kD4 = 12, kE4 = 13 };

TEST(SpellByDegree, EveryDegreeOnItsStep) {
    struct Case {
        int pitch;
        int key;
        bool minor;
        int step;  // -1: the staves cannot show it
        int alteration;
        const char* what;
    };
    const Case cases[] = {
        {63, 1, false, kE4, -1, "the borrowed sixth of G major is E flat, not D sharp"},
        {66, 0, false, kE4 + 1, 1, "the double dominant's third in C major: F sharp"},
        {56, 0, true, kG3, 1, "the leading tone of A minor: G sharp"},
        {66, 0, true, kE4 + 1, 1, "the raised sixth of A minor: F sharp"},
        {63, 0, true, kD4, 1, "the raised fourth of A minor: D sharp"},
        {58, 0, false, kB3, -1, "the lowered seventh of C major: B flat"},
        {71, -1, false, kB3 + 7, 1, "B natural in F major, on the B flat line"},
        {73, 1, false, kC4 + 7, 1, "C sharp in G major"},
        {62, -3, false, kD4, 0, "D in E flat major, a tone of the scale"},
        {41, 1, true, kF2, -1, "F2 in E minor: the lowest line, with a natural"},
        {41, -2, false, kF2, 0, "F2 in B flat major"},
        {40, 1, true, -1, 0, "E2, the tonic of E minor, lies below the staves"},
        {39, -2, false, -1, 0, "E flat 2 in B flat major lies below the staves"},
        {81, 0, false, 23, 0, "A5 above the treble staff"},
        {83, 0, false, -1, 0, "B5 lies above the staves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<SpelledPitch> s = SpellByDegree(c.pitch, c.key, c.minor);
        EXPECT_EQ(ShowableOnStaves(c.pitch, c.key, c.minor), c.step >= 0);
        if (c.step >= 0) {
            ASSERT_TRUE(s);
            EXPECT_EQ(s->step, c.step);
            EXPECT_EQ(s->alteration, c.alteration);
            EXPECT_EQ(core::KeyScale(c.key)[static_cast<size_t>(s->step)] + s->alteration, c.pitch);
        }
    }
}

// An editor over a score, without a window.
struct Desk {
    document::Score score;
    editor::EditorState state;
    bool dirty = false;
    testfakes::TextPrompter prompter;
    core::CommandStateTable commands;
    editor::NoteEditor editor{score, state, dirty, prompter, commands};
    explicit Desk(document::Score s) : score(std::move(s)) {}
};

// The pitches of a canvas's notes, slot by slot, in the order they are drawn from the bottom
// of the grand staff up.
std::map<int, std::vector<int>> DrawnChords(const document::Score& score, int canvas) {
    std::map<int, std::vector<std::pair<float, int>>> bySlot;
    for (int i : score.Notes.Indices()) {
        const document::Element& e = *score.Notes.Find(i);
        if (e.Canvas() == canvas) {
            bySlot[document::TimeSlotOfX(e.CentreX())].push_back(
                {-e.CentreY(), document::PitchOfNote(score, i)});
        }
    }
    std::map<int, std::vector<int>> out;
    for (auto& [slot, notes] : bySlot) {
        std::stable_sort(notes.begin(), notes.end());
        for (const auto& n : notes) {
            out[slot].push_back(n.second);
        }
    }
    return out;
}

QStringList SignsOfSlot(const document::Score& score, int slot, int canvas) {
    QStringList signs;
    for (int i : score.Symbols.Indices()) {
        const document::Element& s = *score.Symbols.Find(i);
        if (s.Canvas() == canvas && !s.IsFix() && s.Caption != QStringLiteral(".") &&
            document::TimeSlotOfX(s.CentreX()) == slot) {
            signs << s.Caption;
        }
    }
    signs.sort();
    return signs;
}

// Saves the score as a harmony file and opens it again as the program does.
document::Score SavedAndOpened(const document::Score& written, const QTemporaryDir& dir,
                               const QString& name) {
    document::Score score = written;
    document::AddcolnClass(score);
    document::HarmonyFile file;
    file.Exercise = score.Exercise;
    file.Elements = score.ElementCollection;
    const QString path = dir.filePath(name);
    EXPECT_TRUE(document::WriteHarmonyFile(path, file).has_value());
    core::MessageTable messages;
    EXPECT_EQ(messages.Load(kAppFolder + QStringLiteral("Message1.mgt")),
              core::MessageTable::LoadStatus::Ok);
    score::LoadContext context;
    context.messages = &messages;
    context.chordDefinitionCount = ct::Catalogue().Count();
    auto load = score::LoadHarmonyScore(path, context);
    EXPECT_TRUE(load.has_value()) << (load ? QString() : load.error().texts.join(u' ')).toStdString();
    return load ? std::move(*load) : document::Score();
}

// Hand-made chords in one 4/4 measure: the signs a measure needs, and the staves.
struct SignCase {
    const char* what;
    int key;
    bool minor;
    std::vector<std::array<int, 4>> chords;  // bass, tenor, alto, soprano
    int slot;                                // a slot whose signs are checked
    QStringList signs;                       // its signs, sorted
    bool givenOnTreble = false;              // the given bass is written on the treble staff
    bool bassGiven = true;                   // else the soprano
};

void PrintTo(const SignCase& c, std::ostream* os) {
    *os << c.what;
}

class WrittenSigns : public ::testing::TestWithParam<SignCase> {};

TEST_P(WrittenSigns, ReadBackAsWrittenFromTheScoreAndFromTheFile) {
    const SignCase& c = GetParam();
    ExerciseOutline outline;
    outline.key = c.key;
    outline.minor = c.minor;
    outline.vocabulary = 56;
    outline.bassGiven = c.bassGiven;
    for (const auto& chord : c.chords) {
        outline.given.push_back(c.bassGiven ? chord[0] : chord[3]);
    }
    document::Score exercise = BuildExercise(outline);
    exercise.Exercise.BeatsPerMeasure = 4;
    exercise.Exercise.MeasureCount = static_cast<int16_t>((c.chords.size() + 3) / 4);
    std::vector<ChordToWrite> chords;
    for (int i : exercise.Notes.Indices()) {
        document::Element& given = *exercise.Notes.Find(i);
        const int slot = document::TimeSlotOfX(given.CentreX());
        if (c.givenOnTreble) {
            const int step = document::StaffStepOfY(given.CentreY());
            given.Top = document::TrebleStaffY(step) - given.Height / 2;
        }
        ChordToWrite w;
        w.slot = slot;
        w.givenNote = i;
        w.glyph = given.Caption;
        w.valueCode = given.Tag.mid(1);
        const auto& pitches = c.chords[static_cast<size_t>(slot - 1)];
        std::copy(pitches.begin(), pitches.end(), w.pitches.begin() + 1);
        chords.push_back(w);
    }
    std::map<int, std::vector<int>> meant;
    for (size_t j = 0; j < c.chords.size(); ++j) {
        meant[static_cast<int>(j) + 1] = {c.chords[j].begin(), c.chords[j].end()};
    }
    QTemporaryDir dir;
    for (int canvas : {document::kMainCanvas, document::kAnswerCanvas}) {
        SCOPED_TRACE(canvas);
        Desk desk(exercise);
        const WrittenAnswer w =
            WriteAnswerOnCanvas(desk.editor.Placement(), canvas, c.bassGiven, chords, QStringLiteral("U"));
        ASSERT_TRUE(w.ok) << w.error.toStdString();
        EXPECT_EQ(DrawnChords(desk.score, canvas), meant);
        EXPECT_EQ(SignsOfSlot(desk.score, c.slot, canvas), c.signs);
        if (canvas == document::kAnswerCanvas) {
            // The exercise above reads as it did: the pane's signs are the pane's own.
            EXPECT_EQ(DrawnChords(desk.score, document::kMainCanvas),
                      DrawnChords(exercise, document::kMainCanvas));
            continue;
        }
        const document::Score opened = SavedAndOpened(desk.score, dir, QStringLiteral("a.hm"));
        EXPECT_EQ(DrawnChords(opened, document::kMainCanvas), meant);
        EXPECT_EQ(SignsOfSlot(opened, c.slot, document::kMainCanvas), c.signs);
        const correction::ExtractionResult x =
            correction::ExtractChords(opened, correction::ExtractMode::Generate);
        EXPECT_FALSE(x.failed) << x.failure.toStdString();
        EXPECT_EQ(x.code, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Measures, WrittenSigns,
    ::testing::Values(
        // G major: C sharp in the tenor, then C natural on the same line.
        SignCase{"natural after a sharp",
                 1,
                 false,
                 {{43, 59, 62, 67}, {45, 61, 64, 69}, {50, 60, 66, 69}, {43, 59, 62, 67}},
                 3,
                 {QStringLiteral("n")}},
        // F major: B natural (double dominant), then B flat on the same line.
        SignCase{"flat after a natural",
                 -1,
                 false,
                 {{53, 57, 60, 65}, {43, 59, 62, 67}, {48, 58, 64, 67}, {41, 57, 60, 65}},
                 3,
                 {QStringLiteral("b")}},
        // A minor: F sharp and G sharp on neighbouring steps beside the tenor's G sharp, the
        // F sharp carried to the next chord, then F natural in the tenor.
        SignCase{"three signs in one slot",
                 0,
                 true,
                 {{52, 56, 66, 68}, {47, 54, 63, 66}, {45, 53, 60, 69}, {45, 57, 60, 64}},
                 1,
                 {QStringLiteral("#"), QStringLiteral("#"), QStringLiteral("#")}},
        // C major, a given bass D4 on the treble staff: the tenor goes up to it.
        SignCase{"given bass on the treble staff",
                 0,
                 false,
                 {{62, 65, 69, 74}, {60, 64, 67, 72}, {62, 65, 69, 74}, {60, 64, 67, 72}},
                 1,
                 {},
                 true},
        // E minor, a given soprano: F sharp 2 and then F natural 2 on the lowest line.
        SignCase{"the lowest readable step",
                 1,
                 true,
                 {{52, 59, 64, 67}, {42, 57, 60, 66}, {41, 57, 60, 64}, {52, 59, 64, 67}},
                 3,
                 {QStringLiteral("n")},
                 false,
                 false}),
    [](const ::testing::TestParamInfo<SignCase>& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(WrittenSigns, NoteBelowTheStavesIsRefused) {
    // E minor: E2 under the bass staff cannot be written.
    ExerciseOutline outline = Given({67, 66, 67});
    outline.key = 1;
    outline.minor = true;
    outline.bassGiven = false;
    Desk desk(BuildExercise(outline));
    std::vector<ChordToWrite> chords;
    for (int i : desk.score.Notes.Indices()) {
        const document::Element& given = *desk.score.Notes.Find(i);
        ChordToWrite w;
        w.slot = document::TimeSlotOfX(given.CentreX());
        w.givenNote = i;
        w.glyph = given.Caption;
        w.valueCode = QStringLiteral("4");
        w.pitches = {0, 40, 59, 64, document::PitchOfNote(desk.score, i)};
        chords.push_back(w);
    }
    const WrittenAnswer w =
        WriteAnswerOnCanvas(desk.editor.Placement(), document::kMainCanvas, false, chords, QStringLiteral("U"));
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.isEmpty());
}

// The generator never offers what the staves cannot show: under given sopranos in E minor
// and B flat major the bass goes down to the lowest line (F sharp 2, F2), never to the E2 or
// E flat 2 below it, in the voicings of every candidate chord.
TEST(WrittenSigns, GeneratedBassStopsAtTheLowestLine) {
    struct Case {
        std::vector<int> soprano;
        int key;
        bool minor;
        int lowest;  // the lowest line's pitch in the key
    };
    const Case cases[] = {
        {{71, 69, 66, 67}, 1, true, 42},    // E minor: B A F sharp G
        {{74, 75, 72, 70}, -2, false, 41},  // B flat major: D E flat C B flat
    };
    for (const Case& c : cases) {
        ExerciseOutline outline = Given(c.soprano);
        outline.bassGiven = false;
        outline.key = c.key;
        outline.minor = c.minor;
        outline.vocabulary = 9;
        Solver solver(ct::Rules(), Exercise(outline));
        int lowest = 127;
        for (int j = 1; j <= solver.N(); ++j) {
            for (int code : solver.Sequences().Candidates(j)) {
                for (const Voicing& v : solver.Voicings().At(code, j)) {
                    lowest = std::min<int>(lowest, v[0]);
                    for (int16_t note : v) {
                        EXPECT_TRUE(ShowableOnStaves(note, c.key, c.minor)) << note;
                    }
                }
            }
        }
        EXPECT_EQ(lowest, c.lowest);
    }
}

// The answer pane: every answer of a small exercise's answer file, shown in the pane and read
// back from it, is the answer in the file, drawn in voice order, and the exercise above with
// the student's answer keeps its pitches.
class PaneBar : public IAnswerBar {
public:
    void ShowBar(bool v) override { barVisible = v; }
    void SetTotal(int) override {}
    void SetNumberText(const QString&) override {}
    void SetMaximum(int) override {}
    void ShowAnswerPane(bool v) override { paneVisible = v; }
    void SelectAnswerCanvas() override { canvas = 1; }
    void SelectMainCanvas() override { canvas = 0; }
    bool barVisible = false, paneVisible = false;
    int canvas = 0;
};

class NoDialogs : public document::IFileDialogs {
public:
    std::optional<QString> SaveFileName(const document::FileDialogRequest&) override { return {}; }
    std::optional<QString> OpenFileName(const document::FileDialogRequest&) override { return {}; }
};

TEST(AnswerPane, EveryAnswerReadsBackAsInTheFile) {
    ExerciseOutline gMajor = Given({43, 45, 50, 43});  // G major: G A D G, the double dominant
    gMajor.key = 1;
    gMajor.vocabulary = 56;
    ExerciseOutline aMinor = Given({76, 74, 72, 71, 69});  // A minor soprano E D C B A
    aMinor.bassGiven = false;
    aMinor.minor = true;
    aMinor.vocabulary = 13;
    for (const ExerciseOutline& outline : {gMajor, aMinor}) {
        Solver solver(ct::Rules(), Exercise(outline));
        const std::vector<AnswerChain> all = AllAnswers(solver);
        ASSERT_GT(all.size(), 1u);
        QByteArray bytes = QByteArray::number(static_cast<qlonglong>(all.size())) + "\r\n" +
                           QByteArray::number(solver.N()) + "\r\n";
        for (const AnswerChain& a : all) {
            QByteArrayList numbers;
            for (size_t j = 1; j < a.codes.size(); ++j) {
                numbers << QByteArray::number(a.codes[j]);
                for (int16_t note : a.voicings[j]) {
                    numbers << QByteArray::number(note);
                }
            }
            bytes += numbers.join(',') + "\r\n";
        }
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("T010001.asn")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        // The exercise holds a student's answer in measures of two beats; the pane's signs must
        // not change it, nor its signs the pane.
        document::Score withAnswer = BuildExercise(outline);
        withAnswer.Exercise.BeatsPerMeasure = 2;
        withAnswer.Exercise.MeasureCount = static_cast<int16_t>((solver.N() + 1) / 2);
        Desk desk(withAnswer);
        QString error;
        ASSERT_TRUE(PlaceAnswerOnMainCanvas(desk.editor.Placement(), ct::Catalogue(),
                                            RowsOfChain(all[all.size() / 2]), &error))
            << error.toStdString();
        const std::map<int, std::vector<int>> exercise =
            DrawnChords(desk.score, document::kMainCanvas);
        core::MessageTable messages;
        NoDialogs dialogs;
        PaneBar bar;
        bool playTablesReady = true;
        AnswerBrowser browser(desk.editor.Placement(), ct::Catalogue(), messages, desk.prompter,
                              dialogs, bar, playTablesReady);
        ASSERT_TRUE(browser.OpenFile(file.fileName()));
        for (size_t n = 1; n <= all.size(); ++n) {
            browser.ShowNext(static_cast<int>(n));
            std::map<int, std::vector<int>> meant;
            for (size_t j = 1; j < all[n - 1].voicings.size(); ++j) {
                meant[static_cast<int>(j)] = {all[n - 1].voicings[j].begin(),
                                              all[n - 1].voicings[j].end()};
            }
            ASSERT_EQ(DrawnChords(desk.score, document::kAnswerCanvas), meant) << "answer " << n;
            ASSERT_EQ(DrawnChords(desk.score, document::kMainCanvas), exercise) << "answer " << n;
        }
        EXPECT_TRUE(desk.prompter.shown.isEmpty()) << desk.prompter.shown.join(u' ').toStdString();
        // Another score: the pane, its notes and the bar go.
        browser.Close();
        EXPECT_FALSE(bar.barVisible);
        EXPECT_FALSE(bar.paneVisible);
        EXPECT_EQ(bar.canvas, 0);
        EXPECT_TRUE(DrawnChords(desk.score, document::kAnswerCanvas).empty());
        for (int i : desk.score.Chords.Indices()) {
            EXPECT_NE(desk.score.Chords.Find(i)->Canvas(), document::kAnswerCanvas);
        }
    }
}

}  // namespace
}  // namespace quillane::solver::testing
