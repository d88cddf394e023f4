// SPDX-License-Identifier: GPL-3.0-or-later
// 修正案 and ヒント: the nearest answer on the answer pane with its changed notes coloured, the
// count on the bar, the student's score untouched, and the hint's message.
#include <gtest/gtest.h>

#include "../text_prompter.h"
#include "core/command_state.h"
#include "core/message_table.h"
#include "document/coordinates.h"
#include "document/note_pitch.h"
#include "editor/editor_state.h"
#include "editor/note_editor.h"
#include "exercise_builder.h"
#include "solver/nearest_advisor.h"

namespace quillane::solver::testing {
namespace {

namespace ct = correction::testing;

using Prompter = testfakes::TextPrompter;

// Stands in for the file dialogs: every save or open request answers with no name, so no test here
// can reach a real dialog.
class Dialogs : public document::IFileDialogs {
public:
    std::optional<QString> SaveFileName(const document::FileDialogRequest&) override { return {}; }
    std::optional<QString> OpenFileName(const document::FileDialogRequest&) override { return {}; }
};

// Records only what the tests read back (whether the bar and the answer pane are shown, and the
// last note text); the count, number and maximum calls are dropped.
class Bar : public IAnswerBar {
public:
    void ShowBar(bool v) override { barVisible = v; }
    void SetTotal(int) override {}
    void SetNumberText(const QString&) override {}
    void SetMaximum(int) override {}
    void ShowAnswerPane(bool v) override { paneVisible = v; }
    void SelectAnswerCanvas() override {}
    void SetNote(const QString& t) override { note = t; }
    bool barVisible = false, paneVisible = false;
    QString note;
};

// Members are built in declaration order, so the score, state, flag, prompter and commands exist
// before the editor takes them, the editor exists before the browser takes its placement, and the
// browser exists before the advisor. Moving a member above one it depends on would hand it an
// unbuilt object.
struct Rig {
    document::Score score;
    editor::EditorState state;
    bool dirty = false;
    Prompter prompter;
    core::CommandStateTable commands;
    editor::NoteEditor editor{score, state, dirty, prompter, commands};
    core::MessageTable messages;
    Dialogs dialogs;
    Bar bar;
    bool playTablesReady = true;
    AnswerBrowser browser{editor.Placement(), ct::Catalogue(), messages, prompter, dialogs, bar,
                          playTablesReady};
    NearestAdvisor advisor{editor.Placement(), ct::Catalogue(), prompter, browser, bar};
    // Only the score needs the outline; every other member is built by its default initializer
    // after it.
    explicit Rig(const ExerciseOutline& outline) : score(BuildExercise(outline)) {}

    // Every main-canvas element as it stands: notes with pitch and colour, boxes with tag.
    std::vector<std::tuple<int, int, int32_t, QString>> MainCanvas() const {
        // A snapshot of the main canvas to compare before and after: notes keyed by index with
        // their pitch, colour and tag, chord boxes keyed by the negated index with pitch 0. Any
        // change of pitch, colour or tag, or an added or removed element, makes two snapshots
        // differ.
        std::vector<std::tuple<int, int, int32_t, QString>> out;
        for (int i : score.Notes.Indices()) {
            const document::Element& e = *score.Notes.Find(i);
            if (e.Canvas() == document::kMainCanvas) {
                out.emplace_back(i, document::PitchOfNote(score, i), e.ForeColor, e.Tag);
            }
        }
        for (int i : score.Chords.Indices()) {
            const document::Element& e = *score.Chords.Find(i);
            if (e.Canvas() == document::kMainCanvas) {
                out.emplace_back(-i, 0, e.ForeColor, e.Tag);
            }
        }
        return out;
    }
};

TEST(NearestAdvisor, ShowsTheNearestAnswerOnTheAnswerPaneWithItsChangesColoured) {
    const ExerciseOutline outline = Given({48, 45, 53, 55, 48});
    // The lambda copies the const outline and widens the vocabulary to 9 before the rig builds its
    // score.
    Rig rig([&] {
        ExerciseOutline o = outline;
        o.vocabulary = 9;
        return o;
    }());
    // The exercise is read back from the rig's own score, so the solver's answers match what the
    // advisor works on.
    Solver solver(ct::Rules(), ExerciseOfScore(rig.score).exercise);
    const std::vector<AnswerChain> all = AllAnswers(solver);
    ASSERT_FALSE(all.empty());
    const AnswerChain& a = all.front();
    // The student: every chord of the answer with its symbol, the alto of chord 3 missing and
    // the tenor of chord 4 a step too high.
    for (int k = 1; k <= 5; ++k) {
        const Voicing& v = a.voicings[static_cast<size_t>(k)];
        for (size_t p = 1; p <= 3; ++p) {
            if (k == 3 && p == 2) {
                continue;
            }
            // Voices 1 to 3 are placed; voice 0 is the given bass already in the score. Chord 3
            // skips voice 2, and chord 4's voice 1 is raised by 2 semitones.
            ct::PlaceNote(rig.score, k, k == 4 && p == 1 ? v[p] + 2 : v[p], p >= 2,
                          QStringLiteral("4"), u'U');
        }
        document::Element* box =
            rig.score.Chords.Find(correction::MainChordBoxAtSlot(rig.score, k));
        ASSERT_NE(box, nullptr);
        // The box tag is "U" followed by the chord's key, so each slot carries the symbol of
        // answer a.
        box->Tag =
            QStringLiteral("U") + core::ChordCatalogue::KeyOf(a.codes[static_cast<size_t>(k)]);
    }
    const auto before = rig.MainCanvas();

    ASSERT_TRUE(rig.advisor.ShowNearest()) << rig.prompter.shown.join(u'\n').toStdString();
    ASSERT_TRUE(rig.advisor.Last());
    const NearestAnswer& nearest = *rig.advisor.Last();
    // Answer a differs from the student in two notes (one absent, one 2 semitones off), so the
    // nearest is at most 2 away; because a note is absent, no answer matches exactly, so it is at
    // least 1.
    EXPECT_GE(nearest.distance, 1);
    EXPECT_LE(nearest.distance, 2);
    EXPECT_EQ(rig.bar.note, NearestSummary(nearest.distance));
    EXPECT_TRUE(rig.bar.paneVisible);
    EXPECT_EQ(rig.MainCanvas(), before) << "the student's score changed";

    // The answer pane holds the nearest answer; exactly the changed notes are coloured.
    std::vector<std::vector<int>> pane(6), coloured(6);
    // Answer-pane notes are grouped by time slot; slots run 1 to 5, so index 0 of each vector
    // stays empty.
    for (int i : rig.score.Notes.Indices()) {
        const document::Element& e = *rig.score.Notes.Find(i);
        if (e.Canvas() != document::kAnswerCanvas) {
            continue;
        }
        const int slot = document::TimeSlotOfX(e.CentreX());
        ASSERT_GE(slot, 1);
        ASSERT_LE(slot, 5);
        const int pitch = document::PitchOfNote(rig.score, i);
        pane[static_cast<size_t>(slot)].push_back(pitch);
        if (e.ForeColor == kColourChangedNote) {
            coloured[static_cast<size_t>(slot)].push_back(pitch);
        } else {
            EXPECT_EQ(e.ForeColor, document::kColourBlack);
        }
    }
    std::vector<std::vector<int>> changed(6);
    for (const NoteChange& c : nearest.changes) {
        changed[static_cast<size_t>(c.chord)].push_back(c.to);
    }
    for (int k = 1; k <= 5; ++k) {
        const Voicing& v = nearest.chain.voicings[static_cast<size_t>(k)];
        // Element order on the pane is not fixed, so pitches are sorted before comparing with the
        // voicing and with the changes.
        std::sort(pane[static_cast<size_t>(k)].begin(), pane[static_cast<size_t>(k)].end());
        EXPECT_EQ(pane[static_cast<size_t>(k)], (std::vector<int>{v[0], v[1], v[2], v[3]}))
            << "chord " << k;
        std::sort(coloured[static_cast<size_t>(k)].begin(), coloured[static_cast<size_t>(k)].end());
        std::sort(changed[static_cast<size_t>(k)].begin(), changed[static_cast<size_t>(k)].end());
        EXPECT_EQ(coloured[static_cast<size_t>(k)], changed[static_cast<size_t>(k)])
            << "chord " << k;
    }
    // Chord 3 lacks a note: something changes there at the latest.
    int first = 0;
    // The loop walks down from chord 5, so first ends as the lowest chord whose notes or code
    // differ from answer a.
    for (int k = 5; k >= 1; --k) {
        if (!changed[static_cast<size_t>(k)].empty() ||
            nearest.chain.codes[static_cast<size_t>(k)] != a.codes[static_cast<size_t>(k)]) {
            first = k;
        }
    }
    ASSERT_GE(first, 1);
    // Chord 3 lacks its alto, so every answer must change something there, and first cannot lie
    // past 3.
    ASSERT_LE(first, 3);

    // The hint names that chord only: its place, its symbol and its changes.
    rig.prompter.shown.clear();
    ASSERT_TRUE(rig.advisor.ShowHint());
    ASSERT_EQ(rig.prompter.shown.size(), 1);
    const QStringList lines = rig.prompter.shown[0].split(u'\n');
    // One chord per measure on beat 1, so the hint's measure number is the chord index itself.
    EXPECT_EQ(lines[0], QStringLiteral("第%1小節 第1拍").arg(first));
    const core::Chord* chord =
        ct::Catalogue().FindByCode(nearest.chain.codes[static_cast<size_t>(first)]);
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(lines.value(1), QStringLiteral("和音：") + chord->Caption);
    // Two header lines (place and chord), then one line per changed note of that chord.
    EXPECT_EQ(lines.size(), 2 + static_cast<int>(changed[static_cast<size_t>(first)].size()))
        << rig.prompter.shown[0].toStdString();
    if (first == 3) {
        // At chord 3 the change starts from the absent alto, shown as "（なし）".
        EXPECT_TRUE(rig.prompter.shown[0].contains(QStringLiteral("：（なし） → ")))
            << rig.prompter.shown[0].toStdString();
    }
    EXPECT_EQ(rig.MainCanvas(), before);
}

// A given soprano with no bass has no correct answer here: both calls refuse, each shows the same
// message once, and the bar stays hidden with no note.
TEST(NearestAdvisor, SaysSoWhenTheExerciseHasNoCorrectAnswer) {
    ExerciseOutline outline = Given({72, 71, 72, 67});
    outline.bassGiven = false;
    Rig rig(outline);
    EXPECT_FALSE(rig.advisor.ShowNearest());
    EXPECT_FALSE(rig.advisor.ShowHint());
    EXPECT_EQ(rig.prompter.shown, QStringList({NoCorrectAnswerText(), NoCorrectAnswerText()}));
    EXPECT_FALSE(rig.bar.barVisible);
    EXPECT_TRUE(rig.bar.note.isEmpty());
}

}  // namespace
}  // namespace quillane::solver::testing
