// SPDX-License-Identifier: GPL-3.0-or-later
// The correct answer nearest to a student's: the search against a brute force over every
// enumerated answer of small exercises, the student's answer read from a score, and, over the
// whole shipped library, faulty answers whose nearest answer is written, read back and
// corrected.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <climits>
#include <random>
#include <set>

#include "../text_prompter.h"
#include "core/command_state.h"
#include "correction/correction.h"
#include "correction/result_display.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "editor/editor_state.h"
#include "editor/note_editor.h"
#include "exercise_builder.h"
#include "exercise_loader.h"
#include "solver/answer_writer.h"
#include "solver/nearest_answer.h"

namespace quillane::solver::testing {
namespace {

namespace ct = correction::testing;

// The generated voices' places in a voicing, lowest first.
std::array<size_t, 3> Generated(bool bassGiven) {
    // A voicing holds four places, lowest first; the given line takes place 0 when the bass is
    // given and place 3 otherwise, so the other three are the places the student writes.
    return bassGiven ? std::array<size_t, 3>{1, 2, 3} : std::array<size_t, 3>{0, 1, 2};
}

// Notes to change in one chord, by trying every order-keeping pairing of the student's notes
// with the three generated voices (a note may stay unpaired: it goes; an unpaired voice is
// written).
int OracleChordDistance(const std::vector<int>& notes, const Voicing& voicing, bool bassGiven) {
    const auto places = Generated(bassGiven);
    const int m = static_cast<int>(notes.size());
    // Starts above any real cost. An empty note list still ends at 3, since its single pick pairs
    // nothing and leaves three voices to write.
    int best = INT_MAX;
    std::vector<int> pick(static_cast<size_t>(m), 0);  // 0: unpaired, 1..3: voice
    // Walks every pick in {0..3}^m like an odometer, 4^m assignments in all, which stays small
    // only for a chord's handful of notes.
    while (true) {
        bool ordered = true;
        int last = 0;
        int cost = 0;
        int paired = 0;
        for (int a = 0; a < m; ++a) {
            const int p = pick[static_cast<size_t>(a)];
            if (p == 0) {
                ++cost;
                continue;
            }
            // Paired voices must rise strictly along the notes, which keeps the pairing in pitch
            // order and uses each voice at most once. The student's notes are expected sorted.
            ordered = ordered && p > last;
            last = p;
            ++paired;
            // A paired note costs one change only when its pitch differs from that voice's note.
            cost += voicing[places[static_cast<size_t>(p - 1)]] == notes[static_cast<size_t>(a)]
                        ? 0
                        : 1;
        }
        if (ordered) {
            // Total changes are each removed note, each wrong paired note and each voice left
            // unpaired, which must be written. For notes {55, 65, 72} against {48, 55, 64, 72}
            // with the bass given, the pick 1, 2, 3 costs 0 + 1 + 0 + (3 − 3) = 1.
            best = std::min(best, cost + 3 - paired);
        }
        int a = 0;
        // Advances the odometer: a digit passing 3 wraps to 0 and carries to the next note.
        while (a < m && ++pick[static_cast<size_t>(a)] > 3) {
            pick[static_cast<size_t>(a++)] = 0;
        }
        // The carry ran past the last note, so every pick has been tried.
        if (a == m) {
            return best;
        }
    }
}

// `found` stays false when no answer survives the symbol filter, and `first` is the earliest
// answer in enumeration order with the least pair.
struct Brute {
    bool found = false;
    int distance = 0;
    int symbols = 0;
    AnswerChain first;
};

// The least (notes, symbols) over every enumerated answer and the first answer reaching it.
Brute BruteNearest(const std::vector<AnswerChain>& all, const StudentAnswer& s, bool bassGiven,
                   bool keepSymbols) {
    Brute b;
    for (const AnswerChain& a : all) {
        int notes = 0;
        int symbols = 0;
        bool kept = true;
        // Chains and student answers are indexed from 1, so place 0 is skipped.
        for (size_t j = 1; j < a.codes.size(); ++j) {
            notes += OracleChordDistance(s.notes[j], a.voicings[j], bassGiven);
            // A student code of 0 means no symbol was written, and that never counts as a changed
            // symbol.
            if (s.codes[j] != 0 && s.codes[j] != a.codes[j]) {
                ++symbols;
                kept = false;
            }
        }
        // When symbols are to be kept, an answer that changes any written symbol is no candidate
        // at all, rather than a costlier one.
        if (keepSymbols && !kept) {
            continue;
        }
        // Notes come first, then symbols, compared as a pair. The strict less-than keeps the first
        // answer on ties, and (2, 1) beats both (2, 3) and (3, 0).
        if (!b.found || std::pair(notes, symbols) < std::pair(b.distance, b.symbols)) {
            b = {true, notes, symbols, a};
        }
    }
    return b;
}

StudentAnswer StudentOf(const AnswerChain& a, bool bassGiven) {
    // Gives the answer exactly as a student would write it: the chain's symbols and the generated
    // voices' notes, sorted like notes read from a score.
    StudentAnswer s;
    for (size_t j = 1; j < a.codes.size(); ++j) {
        s.codes.push_back(a.codes[j]);
        std::vector<int> notes;
        for (size_t p : Generated(bassGiven)) {
            notes.push_back(a.voicings[j][p]);
        }
        // Sorted because a score reading sees pitches, not voices, and the oracle pairs them in
        // order.
        std::sort(notes.begin(), notes.end());
        s.notes.push_back(notes);
    }
    return s;
}

StudentAnswer Empty(int n) {
    StudentAnswer s;
    // Uses n + 1 places so chords keep their index from 1. Code 0 and no notes mean nothing
    // written, which costs three notes per chord.
    s.codes.assign(static_cast<size_t>(n) + 1, 0);
    s.notes.assign(static_cast<size_t>(n) + 1, {});
    return s;
}

// A correct answer with `k` notes moved by a step or two, each between its neighbours, so that
// the student's notes stay in their voices.
StudentAnswer WithChangedNotes(AnswerChain a, int k, bool bassGiven, std::mt19937& random) {
    // Taken by value, so moving notes leaves the caller's chain unchanged.
    const int n = static_cast<int>(a.codes.size()) - 1;
    const auto places = Generated(bassGiven);
    std::set<std::pair<int, size_t>> changed;
    // The try limit ends the loop when k distinct moves cannot be found, so fewer than k notes may
    // change. Callers therefore require the distance to be at most k.
    for (int tries = 0; static_cast<int>(changed.size()) < k && tries < 1000; ++tries) {
        const int j = 1 + static_cast<int>(random() % static_cast<unsigned>(n));
        const size_t p = places[random() % 3];
        // Each (chord, place) is moved once, so a second move cannot undo or enlarge the first.
        if (changed.count({j, p})) {
            continue;
        }
        Voicing& v = a.voicings[static_cast<size_t>(j)];
        // The lowest and highest places have one neighbour only, so 0 and 128 bound the other
        // side.
        const int below = p == 0 ? 0 : v[p - 1];
        const int above = p == 3 ? 128 : v[p + 1];
        // A shift of ±1 or ±2.
        const int shift = (random() % 2 ? 1 : -1) * static_cast<int>(1 + random() % 2);
        const int to = v[p] + shift;
        // The note must stay strictly between its neighbours, so no voice crosses or meets another
        // and the sorted notes still pair with the same voices. With {48, 55, 64, 72} and place 2
        // moved by +2, 66 lies in (55, 72) and is taken.
        if (to > below && to < above) {
            v[p] = static_cast<int16_t>(to);
            changed.insert({j, p});
        }
    }
    return StudentOf(a, bassGiven);
}

struct SmallCase {
    std::string name;
    ExerciseOutline outline;
};

ExerciseOutline Outline(std::vector<int> given, bool bassGiven, bool minor, int vocabulary) {
    ExerciseOutline o = Given(std::move(given));
    o.bassGiven = bassGiven;
    o.minor = minor;
    o.vocabulary = vocabulary;
    return o;
}

std::vector<SmallCase> SmallCases() {
    // Bass or soprano given, major or minor, each small enough to enumerate every answer.
    return {
        {"BassMajor", Outline({48, 45, 53, 55, 48}, true, false, 9)},
        {"BassMinor", Outline({45, 50, 52, 45}, true, true, 9)},
        {"SopranoMajor", Outline({76, 74, 72, 71, 72}, false, false, 9)},
        {"SopranoMinor", Outline({76, 74, 72, 71, 69}, false, true, 9)},
    };
}

class SmallExercises : public ::testing::TestWithParam<SmallCase> {};

// Lets gtest print a parameter by its name.
void PrintTo(const SmallCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(SmallExercises, SearchFindsTheBruteForceMinimumAndItsFirstAnswer) {
    const ExerciseOutline& outline = GetParam().outline;
    Solver solver(ct::Rules(), Exercise(outline));
    const std::vector<AnswerChain> all = AllAnswers(solver);
    ASSERT_FALSE(all.empty());
    // The brute force scores every enumerated answer for every student, so the enumeration must
    // stay small.
    ASSERT_LT(all.size(), 200000u) << "too large for a brute force";
    const bool bass = outline.bassGiven;
    const int n = solver.N();
    // A fixed seed keeps the students the same on each run.
    std::mt19937 random(20261213u);

    // Students: the empty answer, answers with notes changed, incomplete answers with some
    // symbols wrong, and answers whose symbols are all someone else's.
    std::vector<std::pair<std::string, StudentAnswer>> students;
    students.push_back({"empty", Empty(n)});
    for (int t = 0; t < 6; ++t) {
        const AnswerChain& a = all[random() % all.size()];
        students.push_back({"two changed", WithChangedNotes(a, 2, bass, random)});
        StudentAnswer partial = StudentOf(a, bass);
        for (int j = 1; j <= n; ++j) {
            auto& notes = partial.notes[static_cast<size_t>(j)];
            // Each round removes a note with a chance of one in three, so a chord may lose several
            // notes or none.
            while (!notes.empty() && random() % 3 == 0) {
                notes.erase(notes.begin() + static_cast<long>(random() % notes.size()));
            }
            // About a third of the symbols are cleared. Some of the rest take another answer's
            // symbol at the same chord, which may be the same symbol.
            if (random() % 3 == 0) {
                partial.codes[static_cast<size_t>(j)] = 0;
            } else if (random() % 4 == 0) {
                partial.codes[static_cast<size_t>(j)] =
                    all[random() % all.size()].codes[static_cast<size_t>(j)];
            }
        }
        students.push_back({"incomplete", partial});
        StudentAnswer swapped = StudentOf(a, bass);
        // The whole code vector comes from a random answer, so the notes and symbols may belong to
        // different answers.
        swapped.codes = all[random() % all.size()].codes;
        students.push_back({"other symbols", swapped});
    }
    for (const auto& [what, student] : students) {
        // Each student is searched both with and without keeping the written symbols.
        for (bool keep : {false, true}) {
            SCOPED_TRACE(what + (keep ? " (symbols kept)" : ""));
            const Brute brute = BruteNearest(all, student, bass, keep);
            const auto nearest = FindNearestAnswer(solver, student, {keep});
            // Keeping symbols can leave no answer, and then the search must report none, just as
            // the brute force does.
            ASSERT_EQ(nearest.has_value(), brute.found);
            if (!brute.found) {
                continue;
            }
            EXPECT_EQ(nearest->distance, brute.distance);
            EXPECT_EQ(nearest->symbolsChanged, brute.symbols);
            // On a tie the search must return the first answer in enumeration order, not just one
            // with the same cost.
            EXPECT_EQ(nearest->chain.codes, brute.first.codes);
            EXPECT_EQ(nearest->chain.voicings, brute.first.voicings);
            // One listed change per changed note.
            EXPECT_EQ(static_cast<int>(nearest->changes.size()), nearest->distance);
        }
    }
}

TEST_P(SmallExercises, CorrectAnswersAreTheirOwnNearestAndChangesBoundTheDistance) {
    const ExerciseOutline& outline = GetParam().outline;
    Solver solver(ct::Rules(), Exercise(outline));
    const std::vector<AnswerChain> all = AllAnswers(solver);
    ASSERT_FALSE(all.empty());
    const int n = solver.N();
    std::mt19937 random(7u);
    const auto empty = FindNearestAnswer(solver, Empty(n));
    ASSERT_TRUE(empty);
    // Every chord of an empty answer needs its three generated notes written, so the distance is
    // 3n. No symbol was written, so none is changed.
    EXPECT_EQ(empty->distance, 3 * n);
    EXPECT_EQ(empty->symbolsChanged, 0);
    for (int t = 0; t < 20; ++t) {
        const AnswerChain& a = all[random() % all.size()];
        // A correct answer written out unchanged is at distance 0 from itself.
        const auto itself = FindNearestAnswer(solver, StudentOf(a, outline.bassGiven));
        ASSERT_TRUE(itself);
        EXPECT_EQ(itself->distance, 0);
        EXPECT_EQ(itself->symbolsChanged, 0);
        EXPECT_TRUE(itself->changes.empty());
        EXPECT_EQ(itself->chain.codes, a.codes);
        EXPECT_EQ(itself->chain.voicings, a.voicings);
        // The bound is at most k, because fewer moves may succeed and another answer may lie
        // nearer than the one moved from.
        for (int k = 1; k <= 3; ++k) {
            const auto changed =
                FindNearestAnswer(solver, WithChangedNotes(a, k, outline.bassGiven, random));
            ASSERT_TRUE(changed);
            EXPECT_LE(changed->distance, k);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Nearest, SmallExercises, ::testing::ValuesIn(SmallCases()),
                         [](const ::testing::TestParamInfo<SmallCase>& info) {
                             return info.param.name;
                         });

TEST(Nearest, NothingWithoutACorrectAnswerOrWithSymbolsNoAnswerHas) {
    ExerciseOutline outline = Given({72, 71, 72, 67});
    outline.bassGiven = false;
    Solver none(ct::Rules(), Exercise(outline));
    // An outline whose solver has no answer yields no nearest answer.
    EXPECT_FALSE(FindNearestAnswer(none, Empty(4)));

    Solver solver(ct::Rules(), Exercise(Outline({48, 45, 53, 55, 48}, true, false, 9)));
    StudentAnswer student = Empty(5);
    student.codes[5] = ct::V;  // a final dominant: no answer ends there
    // Without keeping symbols the written symbol may be changed. With symbols kept, no answer
    // qualifies.
    EXPECT_TRUE(FindNearestAnswer(solver, student));
    EXPECT_FALSE(FindNearestAnswer(solver, student, {true}));
}

// The changes in one chord: a wrong note, a missing one, a surplus one.
TEST(Nearest, ChangesOfAChordNameTheirVoices) {
    // Each expected change reads as chord, voice counted from 1 at the bass, note written, note
    // wanted. A `from` of 0 marks a missing note and a `to` of 0 a surplus one, as the cases show.
    struct Case {
        std::string name;
        std::vector<int> student;
        Voicing voicing;
        bool bassGiven;
        std::vector<NoteChange> changes;
    };
    const Case cases[] = {
        {"same", {55, 64, 72}, {48, 55, 64, 72}, true, {}},
        {"alto wrong", {55, 65, 72}, {48, 55, 64, 72}, true, {{1, 3, 65, 64}}},
        {"alto missing", {55, 72}, {48, 55, 64, 72}, true, {{1, 3, 0, 64}}},
        {"all missing", {}, {48, 55, 64, 72}, true, {{1, 2, 0, 55}, {1, 3, 0, 64}, {1, 4, 0, 72}}},
        {"surplus", {55, 60, 64, 72}, {48, 55, 64, 72}, true, {{1, 3, 60, 0}}},
        {"given soprano, bass wrong", {43, 55, 64}, {48, 55, 64, 72}, false, {{1, 1, 43, 48}}},
        {"given soprano, one note", {64}, {48, 55, 64, 72}, false, {{1, 1, 0, 48}, {1, 2, 0, 55}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each change costs one, so the oracle's distance must equal the change count, which ties
        // the oracle to these hand-made cases.
        EXPECT_EQ(ChangesOfChord(c.student, c.voicing, c.bassGiven, 1), c.changes);
        EXPECT_EQ(static_cast<int>(c.changes.size()),
                  OracleChordDistance(c.student, c.voicing, c.bassGiven));
    }
}

TEST(Nearest, NoteNamesAreSpelledInTheKey) {
    struct Case {
        int pitch, key;
        bool minor;
        const char* name;
    };
    const Case cases[] = {
        // As the score writes them: the lowered second of a major key with a flat.
        {60, 0, false, "C4"}, {64, 0, false, "E4"}, {66, 1, false, "F#4"},  {70, -1, false, "Bb4"},
        {68, 0, true, "G#4"}, {47, 0, false, "B2"}, {63, -3, false, "Eb4"}, {61, 0, false, "Db4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteNameInKey(c.pitch, c.key, c.minor).toStdString(), c.name) << c.pitch;
    }
}

// The student's answer as a score holds it, and the hint of the first chord that differs.
TEST(Nearest, StudentAnswerIsReadFromTheScoreAndTheHintNamesTheFirstDifference) {
    const ExerciseOutline outline = Outline({48, 45, 53, 55, 48}, true, false, 9);
    Solver solver(ct::Rules(), Exercise(outline));
    const std::vector<AnswerChain> all = AllAnswers(solver);
    ASSERT_FALSE(all.empty());
    // Any answer serves; taking the middle one keeps the choice fixed.
    AnswerChain a = all[all.size() / 2];
    document::Score score = BuildExercise(outline);
    // Chord 1 complete with its symbol, chord 2 without its alto and symbol, chord 3 with its
    // soprano a step off; chords 4 and 5 left empty.
    for (int k = 1; k <= 3; ++k) {
        const Voicing& v = a.voicings[static_cast<size_t>(k)];
        // Places 1 to 3 are the generated voices, since the bass is given.
        for (size_t p = 1; p <= 3; ++p) {
            if (k == 2 && p == 2) {
                continue;
            }
            // Only chord 3's top voice moves, raised by 2.
            const int pitch = k == 3 && p == 3 ? v[p] + 2 : v[p];
            ct::PlaceNote(score, k, pitch, p >= 2, QStringLiteral("4"), u'U');
        }
    }
    // Writes a chord symbol into the main chord box of slot k, as a tag prefixed with U.
    auto setBox = [&](int k, int code) {
        document::Element* box = score.Chords.Find(correction::MainChordBoxAtSlot(score, k));
        ASSERT_NE(box, nullptr);
        box->Tag = QStringLiteral("U") + core::ChordCatalogue::KeyOf(code);
    };
    setBox(1, a.codes[1]);
    setBox(3, a.codes[3]);
    const StudentAnswer read = StudentAnswerOfScore(score);
    ASSERT_EQ(read.N(), 5);
    const auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(read.notes[1], sorted({a.voicings[1][1], a.voicings[1][2], a.voicings[1][3]}));
    EXPECT_EQ(read.notes[2], sorted({a.voicings[2][1], a.voicings[2][3]}));
    EXPECT_EQ(read.notes[3], sorted({a.voicings[3][1], a.voicings[3][2], a.voicings[3][3] + 2}));
    EXPECT_TRUE(read.notes[4].empty());
    // Place 0 and the chords whose box was left unset read back as code 0.
    EXPECT_EQ(read.codes, (std::vector<int>{0, a.codes[1], 0, a.codes[3], 0, 0}));

    const auto nearest = FindNearestAnswer(solver, read);
    ASSERT_TRUE(nearest);
    // Chord 1 costs nothing, chord 2 one missing alto, chord 3 one wrong soprano, and chords 4 and
    // 5 three notes each, so the distance is 8 at most.
    EXPECT_LE(nearest->distance, 1 + 1 + 3 + 3);
    // Chord 1 is right as it stands: the nearest answer keeps it, and the hint starts later.
    EXPECT_EQ(nearest->chain.voicings[1], a.voicings[1]);
    // The hint names only the first chord that differs from the nearest answer: its position, then
    // its symbol, then one line per changed note.
    const QString hint = HintText(score, ct::Catalogue(), *nearest, read);
    const QStringList lines = hint.split(u'\n');
    ASSERT_GE(lines.size(), 2) << hint.toStdString();
    // Chord 1 matches, so the first line gives the position of chord 2.
    EXPECT_EQ(lines[0], QStringLiteral("第2小節 第1拍"));
    const core::Chord* chord = ct::Catalogue().FindByCode(nearest->chain.codes[2]);
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(lines[1], QStringLiteral("和音：") + chord->Caption);
    int expectedLines = 2;
    for (const NoteChange& c : nearest->changes) {
        if (c.chord == 2) {
            ++expectedLines;
            // A change line gives the voice name, then the old note or a placeholder when none was
            // written, then an arrow and the new note, spelled with key 0 and major.
            EXPECT_TRUE(lines.contains(
                correction::VoiceName(c.voice) + QStringLiteral("：") +
                (c.from ? NoteNameInKey(c.from, 0, false) : QStringLiteral("（なし）")) +
                QStringLiteral(" → ") + NoteNameInKey(c.to, 0, false)))
                << hint.toStdString();
        }
    }
    // Chords 3 to 5 also differ yet add no line, since the hint stops after the first differing
    // chord.
    EXPECT_EQ(lines.size(), expectedLines) << "only chord 2 is named:\n" << hint.toStdString();
}

// ---- The whole shipped library: faulty answers and their written nearest answers.

const QString kAppFolder = QStringLiteral(QUILLANE_APP_DATA_DIR "/");

// Collects every exercise under contents/ex plus the st*.hm files at the data folder's root, each
// becoming one test parameter.
std::vector<std::string> ShippedFiles() {
    std::vector<std::string> files;
    const QDir library(kAppFolder + QStringLiteral("contents/ex"));
    for (const QString& name : library.entryList({QStringLiteral("*.hm")}, QDir::Files)) {
        files.push_back(library.filePath(name).toStdString());
    }
    const QDir data(kAppFolder);
    for (const QString& name : data.entryList({QStringLiteral("st*.hm")}, QDir::Files)) {
        files.push_back(data.filePath(name).toStdString());
    }
    return files;
}

using Quiet = testfakes::TextPrompter;

// Writes `score` as a harmony file and opens it again as the program does.
document::Score SaveAndOpen(const cli::LoadedExercise& ex, const document::Score& score,
                            const QString& path) {
    // Works on a copy, so preparing the file for writing leaves the caller's score unchanged.
    document::Score copy = score;
    document::AddcolnClass(copy);
    document::HarmonyFile file;
    file.Exercise = copy.Exercise;
    file.Elements = copy.ElementCollection;
    EXPECT_TRUE(document::WriteHarmonyFile(path, file).has_value());
    auto load = ex.LoadHarmony(path);
    EXPECT_TRUE(load.has_value()) << load.error().texts.join(u' ').toStdString();
    // On a failed load a default score comes back, after the failure has been recorded.
    return load ? *load : document::Score{};
}

class ShippedNearest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedNearest, FaultyAnswersGetAWrittenNearestAnswerThatPassesTheCorrection) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    cli::LoadedExercise ex;
    cli::CommandOutput failure;
    ASSERT_TRUE(cli::LoadExerciseForCommand(QString::fromStdString(GetParam()), {}, kAppFolder, ex,
                                            failure))
        << failure.out.toStdString();
    Solver solver(*ex.rules, ex.exercise);
    ASSERT_GT(solver.TotalAnswers(), 0);
    const bool bassGiven = ex.exercise.BassGiven();
    const int key = ex.score.Exercise.KeySignature;
    const bool minor = ex.score.Exercise.IsMinor();
    const correction::Correction correction(ex.catalogue);
    // Fixed seeds for both the solver's sampling and the note picks keep each file's faulty
    // answers the same on each run.
    gmp_randclass random(gmp_randinit_mt);
    random.seed(20261213UL);
    std::mt19937 pick(20261213u);
    int tried = 0;
    // Makes at most 20 draws and stops once two faulty answers have been tested.
    for (int draw = 0; draw < 20 && tried < 2; ++draw) {
        AnswerChain chain;
        ASSERT_TRUE(solver.Sample(random, chain));
        // Two notes moved to other notes of the staves, each between its neighbours.
        AnswerChain faulty = chain;
        int changed = 0;
        for (int tries = 0; changed < 2 && tries < 200; ++tries) {
            const int j = 1 + static_cast<int>(pick() % static_cast<unsigned>(solver.N()));
            const size_t p = Generated(bassGiven)[pick() % 3];
            Voicing& v = faulty.voicings[static_cast<size_t>(j)];
            // A note already moved is skipped, so the two changes fall on different notes.
            if (v[p] != chain.voicings[static_cast<size_t>(j)][p]) {
                continue;
            }
            const int below = p == 0 ? 0 : v[p - 1];
            const int above = p == 3 ? 128 : v[p + 1];
            const int to = v[p] + ((pick() % 2) ? 1 : -1) * static_cast<int>(1 + pick() % 2);
            // The moved note must also be one the staves can show in this key.
            if (to > below && to < above && ShowableOnStaves(to, key, minor)) {
                v[p] = static_cast<int16_t>(to);
                ++changed;
            }
        }
        // Fewer than two moves within 200 tries drops this draw.
        if (changed < 2) {
            continue;
        }
        document::Score student = ex.score;
        {
            // The editor and its state live only in this block, while they place the answer on
            // `student`.
            editor::EditorState state;
            bool dirty = false;
            Quiet prompter;
            core::CommandStateTable commands;
            editor::NoteEditor editor(student, state, dirty, prompter, commands);
            QString error;
            if (!PlaceAnswerOnMainCanvas(editor.Placement(), ex.catalogue, RowsOfChain(faulty),
                                         &error)) {
                continue;  // a moved note the staves cannot hold in this key
            }
        }
        // Counted only once the faulty answer is on the score.
        ++tried;
        SCOPED_TRACE("faulty answer " + std::to_string(tried));
        // The student's answer goes through a written file, so the reading covers what saving
        // keeps.
        const document::Score opened =
            SaveAndOpen(ex, student, dir.filePath(QStringLiteral("student.hm")));
        const StudentAnswer read = StudentAnswerOfScore(opened);
        ASSERT_EQ(read.N(), solver.N());
        // Every chord read back must hold exactly the faulty chain's generated notes, sorted.
        for (int k = 1; k <= solver.N(); ++k) {
            std::vector<int> notes;
            for (size_t p : Generated(bassGiven)) {
                notes.push_back(faulty.voicings[static_cast<size_t>(k)][p]);
            }
            std::sort(notes.begin(), notes.end());
            EXPECT_EQ(read.notes[static_cast<size_t>(k)], notes) << "chord " << k;
        }
        const auto nearest = FindNearestAnswer(solver, read);
        ASSERT_TRUE(nearest);
        // The sampled chain is at most two changes away, so the nearest answer is at most that
        // far.
        EXPECT_LE(nearest->distance, 2);

        document::Score answer = opened;
        QString error;
        ASSERT_TRUE(WriteNearestOnScore(answer, ex.catalogue, nearest->chain, &error))
            << error.toStdString();
        const document::Score back =
            SaveAndOpen(ex, answer, dir.filePath(QStringLiteral("nearest.hm")));
        // The written answer is read back in correction mode and must extract with code 0.
        const correction::ExtractionResult x =
            correction::ExtractChords(back, correction::ExtractMode::Correct);
        ASSERT_FALSE(x.failed) << x.failure.toStdString();
        ASSERT_EQ(x.code, 0);
        ASSERT_EQ(x.tables.N(), solver.N());
        int differing = 0;
        for (int k = 1; k <= solver.N(); ++k) {
            // A row holds the symbol code at 0 and the voicing's places 0 to 3 at 1 to 4. The
            // given line therefore sits at 1 with the bass given and at 4 otherwise.
            const auto& row = x.tables.ChordNotes[static_cast<size_t>(k)];
            const Voicing& v = nearest->chain.voicings[static_cast<size_t>(k)];
            EXPECT_EQ(row[bassGiven ? 1 : 4], ex.exercise.givenNotes[static_cast<size_t>(k)])
                << "the given line changed at chord " << k;
            EXPECT_EQ((std::array<int, 5>{row[0], row[1], row[2], row[3], row[4]}),
                      (std::array<int, 5>{nearest->chain.codes[static_cast<size_t>(k)], v[0], v[1],
                                          v[2], v[3]}))
                << "chord " << k;
            for (size_t p : Generated(bassGiven)) {
                // Counts the generated notes that differ from the faulty answer. This must equal
                // the distance, so writing the nearest answer changed nothing else.
                differing += row[p + 1] != faulty.voicings[static_cast<size_t>(k)][p];
            }
        }
        EXPECT_EQ(differing, nearest->distance) << "the written answer differs elsewhere";
        // The written answer must pass the full check with the headline {39}, the same headline
        // the command-line sampling test expects.
        const correction::CheckOutcome outcome = correction.Check(back.Exercise, x.tables);
        ASSERT_TRUE(outcome.ok) << outcome.failure.toStdString();
        EXPECT_EQ(outcome.verdict.headline, std::vector<int>{39});
    }
    // Each shipped file must yield at least one faulty answer the staves could hold.
    EXPECT_GT(tried, 0) << "no faulty answer could be written";
}

INSTANTIATE_TEST_SUITE_P(
    Library, ShippedNearest, ::testing::ValuesIn(ShippedFiles()),
    [](const ::testing::TestParamInfo<std::string>& info) {
        // Names each instance after its file, without the extension.
        return QFileInfo(QString::fromStdString(info.param)).completeBaseName().toStdString();
    });

}  // namespace
}  // namespace quillane::solver::testing
