// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/new_score.h"

#include <gtest/gtest.h>

#include "chord_test_fakes.h"

namespace quillane::editor {
namespace {

// Tests the new-score flow. CheckNewScoreForm checks the typed measure and beat counts and the
// chosen chord range against a catalogue size. ApplyNewScoreForm copies an accepted form into an
// ExerciseRecord, and FromExercise reads it back. BuildEmptyScore strips a score down to its fix
// symbols and lays out one chord click box per slot. RunNewScoreCommand drives a host through the
// save question, login, dialog and staff drawing, and FakeNewScoreHost logs each host call so the
// tests can compare the exact order and see where a refusal stops it. kCatalogueCount is the
// catalogue size used wherever a test is not about the chord limit.
constexpr int kCatalogueCount = 178;

// One table row: the two typed strings and the refusal CheckNewScoreForm must return for them.
struct LimitCase {
    const char* measures;
    const char* beats;
    NewScoreRefusal expected;
};

TEST(NewScoreForm, SlotLimitsAndNumberChecks) {
    // The cap is on the product measures × beats: 40 × 8 = 320 passes and 41 × 8 = 328 fails.
    // Zero, a fraction that rounds to zero, negatives, letters and an empty field are NotANumber
    // even when the product would fit (−20 × −16 = 320). Twenty-digit values are reported as
    // TooManySlots, not NotANumber, and spaces around a count are accepted.
    const LimitCase cases[] = {
        {"40", "8", NewScoreRefusal::None},          // 320 slots
        {"41", "8", NewScoreRefusal::TooManySlots},  // 328 slots
        {"1000", "1000", NewScoreRefusal::TooManySlots},
        {"99999999999999999999", "99999999999999999999", NewScoreRefusal::TooManySlots},
        {"0", "4", NewScoreRefusal::NotANumber},    // a score without measures
        {"0.4", "4", NewScoreRefusal::NotANumber},  // rounds to no measure
        {"1", "1", NewScoreRefusal::None},
        {"2", "0", NewScoreRefusal::NotANumber},      // a metre without beats
        {"-20", "-16", NewScoreRefusal::NotANumber},  // 320, but a negative count
        {"-1000", "1000", NewScoreRefusal::NotANumber},
        {"abc", "4", NewScoreRefusal::NotANumber},
        {"", "4", NewScoreRefusal::NotANumber},
        {" 4 ", "3", NewScoreRefusal::None},
    };
    // A fresh form per row keeps fields from carrying over; the streamed pair names the failing
    // row.
    for (const LimitCase& c : cases) {
        NewScoreForm form;
        form.measures = QString::fromLatin1(c.measures);
        form.beatsPerMeasure = QString::fromLatin1(c.beats);
        EXPECT_EQ(CheckNewScoreForm(form, kCatalogueCount), c.expected)
            << c.measures << " x " << c.beats;
    }
}

TEST(NewScoreForm, ChordRangeLargerThanTheCatalogueIsRefused) {
    NewScoreForm form;
    // Range 9 sets the count text to 89. The check refuses whenever this exceeds the catalogue
    // size, so 178 passes while 88 (one short) and 0 fail.
    form.ChooseChordRange(9);  // 制限なし
    EXPECT_EQ(form.validChordCount, QStringLiteral("89"));
    EXPECT_EQ(CheckNewScoreForm(form, 178), NewScoreRefusal::None);
    EXPECT_EQ(CheckNewScoreForm(form, 88), NewScoreRefusal::TooManyChords);
    EXPECT_EQ(CheckNewScoreForm(form, 0), NewScoreRefusal::TooManyChords);
    // MessageOf gives the user-facing text for each refusal kind.
    EXPECT_EQ(MessageOf(NewScoreRefusal::TooManyChords), QStringLiteral("和音数が多すぎます。"));
    EXPECT_EQ(MessageOf(NewScoreRefusal::TooManySlots),
              QStringLiteral("小節数、または拍数が多すぎます。"));
}

TEST(NewScoreForm, MinorRangesDropBorrowedChordsAndKeepCounts) {
    // The major list has 10 ranges and the minor list 9. Index 7 carries a different caption in
    // each, so entries after the one the minor list lacks move down by one but keep their counts
    // (minor[8] is still 89).
    const auto major = ChordRanges(false);
    const auto minor = ChordRanges(true);
    ASSERT_EQ(major.size(), 10U);
    ASSERT_EQ(minor.size(), 9U);
    EXPECT_EQ(major[7].caption, QStringLiteral("準固有和音"));
    EXPECT_EQ(minor[7].caption, QStringLiteral("ドッペルドミナント"));
    EXPECT_EQ(minor[7].validChordCount, 56);
    EXPECT_EQ(minor[8].validChordCount, 89);

    NewScoreForm form;
    // Range 7 is chosen in major first, so the mode change must actively reset the range count and
    // key rather than keep index 7.
    form.ChooseChordRange(7);
    form.ChooseMode(true);  // a mode change returns to 基本形 and Cm
    EXPECT_EQ(form.validChordCount, QStringLiteral("5"));
    EXPECT_EQ(MinorKeyList()[form.keyPosition], QStringLiteral("Cm"));
    // After the mode change, index 8 addresses the minor list, so the count becomes that entry's
    // 89.
    form.ChooseChordRange(8);
    EXPECT_EQ(form.validChordCount, QStringLiteral("89"));
}

TEST(NewScoreForm, KeySignatureOfListPosition) {
    // Sharps count as positive and flats as negative: C is 0, F −1, Gb −6 and C# +7. The minor
    // list follows the same rule, so Am is 0, Cm −3, Abm −7 and D#m +6.
    const struct {
        const char* key;
        bool minor;
        int k;
    } cases[] = {{"C", false, 0}, {"Gb", false, -6}, {"C#", false, 7}, {"F", false, -1},
                 {"Am", true, 0}, {"Abm", true, -7}, {"D#m", true, 6}, {"Cm", true, -3}};
    for (const auto& c : cases) {
        const QStringList list = c.minor ? MinorKeyList() : MajorKeyList();
        // Positions are looked up by name so the test does not depend on list order; indexOf gives
        // −1 for a missing name, which ASSERT_GE catches.
        const int p = static_cast<int>(list.indexOf(QString::fromLatin1(c.key)));
        ASSERT_GE(p, 0) << c.key;
        EXPECT_EQ(KeySignatureOfKeyPosition(p, c.minor), c.k) << c.key;
    }
}

TEST(NewScoreForm, AcceptedFormSetsTheFrame) {
    document::ExerciseRecord exercise;
    // A default record has no measures, so FromExercise uses design values: 2 measures and beat
    // unit 2.
    NewScoreForm form = NewScoreForm::FromExercise(exercise);  // no measures: design values
    EXPECT_EQ(form.measures, QStringLiteral("2"));
    EXPECT_EQ(form.beatUnit, 2);
    form.measures = QStringLiteral("4");
    form.beatsPerMeasure = QStringLiteral("3");
    form.beatUnit = 4;
    // The mode is chosen before keyPosition is set, because a mode change resets the key.
    form.ChooseMode(true);
    form.keyPosition = static_cast<int>(MinorKeyList().indexOf(QStringLiteral("Abm")));
    form.ChooseChordRange(3);
    ASSERT_EQ(CheckNewScoreForm(form, kCatalogueCount), NewScoreRefusal::None);
    // Apply writes minor as −1, Abm's list position as key signature −7, and range 3 in minor as a
    // chord count of 16.
    ApplyNewScoreForm(form, exercise);
    EXPECT_EQ(exercise.MeasureCount, 4);
    EXPECT_EQ(exercise.BeatsPerMeasure, 3);
    EXPECT_EQ(exercise.BeatUnit, 4);
    EXPECT_EQ(exercise.Minor, -1);
    EXPECT_EQ(exercise.KeySignature, -7);
    EXPECT_EQ(exercise.ValidChordCount, 16);

    const NewScoreForm again = NewScoreForm::FromExercise(exercise);
    EXPECT_EQ(again.measures, QStringLiteral("4"));
    EXPECT_EQ(again.beatsPerMeasure, QStringLiteral("3"));
    EXPECT_EQ(again.beatUnit, 4);
    EXPECT_FALSE(again.minor);  // the dialog always opens in major
}

TEST(NewScore, EmptyScoreHasOneClickBoxPerSlot) {
    // The score starts with leftovers: a note, a symbol tagged "1", a chord and a symbol tagged
    // "fix". Only the fix symbol may survive, and 2 measures × 3 beats must give 6 boxes.
    document::Score score;
    score.Notes.Add();  // a previous score's note and accidental
    score.Symbols.Find(score.Symbols.Add())->Tag = QStringLiteral("1");
    score.Chords.Add();
    const int clef = score.Symbols.Add();  // furniture of the staves just drawn
    score.Symbols.Find(clef)->Tag = QStringLiteral("fix");
    score.Exercise.MeasureCount = 2;
    score.Exercise.BeatsPerMeasure = 3;
    score.Exercise.ExerciseName = QStringLiteral("old");
    score.Exercise.SaveCount = 4;
    core::CommandStateTable commands;
    commands.SetEnabled(QStringLiteral("mnuFileExercises"), false);

    BuildEmptyScore(score, commands);

    EXPECT_EQ(score.Notes.Size(), 0);
    EXPECT_EQ(score.Symbols.Indices(), std::vector<int>{clef});
    ASSERT_EQ(score.Chords.Size(), 6);
    // Slots count from 1 in Indices order, so box n sits at Left 50n + 60 (slot 1 at 110, slot 6
    // at 360), all at Top 225.
    int slot = 1;
    for (const int i : score.Chords.Indices()) {
        const document::Element& box = *score.Chords.Find(i);
        EXPECT_EQ(box.Left, 50.0F * static_cast<float>(slot) + 60.0F);
        EXPECT_EQ(box.Top, 225.0F);
        EXPECT_EQ(box.Caption, QStringLiteral("Click"));
        EXPECT_TRUE(box.Tag.isEmpty());
        EXPECT_EQ(box.LinkItem, QStringLiteral("0"));
        EXPECT_TRUE(box.IsVisible());
        ++slot;
    }
    // BuildEmptyScore also clears the exercise name and save count, disables both save commands
    // and re-enables the exercises item that was switched off above.
    EXPECT_TRUE(score.Exercise.ExerciseName.isEmpty());
    EXPECT_EQ(score.Exercise.SaveCount, 0);
    EXPECT_FALSE(commands.IsEnabled(QStringLiteral("mnuFileSave")));
    EXPECT_FALSE(commands.IsEnabled(QStringLiteral("mnuFileSaveAs")));
    EXPECT_TRUE(commands.IsEnabled(QStringLiteral("mnuFileExercises")));

    // With zero measures no box is laid out, and the six earlier boxes are gone.
    score.Exercise.MeasureCount = 0;
    BuildEmptyScore(score, commands);
    EXPECT_EQ(score.Chords.Size(), 0);
}

// Host that logs each call name into steps and answers the three gate calls from saveCheck, login
// and dialogOk. An accepted dialog writes 2 measures of 3 beats with beat unit 2.
class FakeNewScoreHost : public INewScoreHost {
public:
    // The comma operator logs the step first and then yields the configured answer.
    bool SaveCheck() override { return log("SaveCheck"), saveCheck; }
    bool EnsureAuthorLogin() override { return log("Login"), login; }
    bool ShowNewScoreDialog(document::ExerciseRecord& exercise) override {
        log("Dialog");
        if (!dialogOk)
            return false;
        exercise.MeasureCount = 2;
        exercise.BeatsPerMeasure = 3;
        exercise.BeatUnit = 2;
        return true;
    }
    bool DrawStaves() override { return log("DrawStaves"), true; }
    // The caption is stored, not logged, so it is checked apart from the step order.
    void SetFrameCaption(const QString& c) override { caption = c; }
    void BarAction(const QString& key) override { log("Bar:" + key); }
    void EnterInputMode() override { log("InputMode"); }
    void ClearChordNames() override { log("ClearNames"); }
    void CloseChordMemberWindow() override { log("CloseMembers"); }
    void FocusMainCanvas() override {}
    void SetStatusPanel(const QString& panel, const QString&) override { log("Panel:" + panel); }

    void log(const QString& step) { steps << step; }
    bool saveCheck = true;
    bool login = true;
    bool dialogOk = true;
    QStringList steps;
    QString caption;
};

// The dialog's 2 × 3 frame yields 6 chord boxes. Beat unit 2 selects glyph "h" and the NoteH
// button image, and BassExercise −1 leaves Reverse checked.
TEST(NewScoreCommand, BuildsTheScoreAfterSaveQuestionAndLogin) {
    document::Score score;
    score.Exercise.BassExercise = -1;
    EditorState editor;
    core::CommandStateTable commands;
    testing::FakePrompter prompter;
    FakeNewScoreHost host;
    ASSERT_TRUE(RunNewScoreCommand(score, editor, commands, host, prompter));
    EXPECT_EQ(host.caption, QStringLiteral("Quillane[新規]"));
    EXPECT_EQ(score.Chords.Size(), 6);
    EXPECT_EQ(editor.CurrentGlyph, QStringLiteral("h"));
    EXPECT_TRUE(commands.IsChecked("mnuSelectFreeNote"));
    EXPECT_TRUE(commands.IsChecked("mnuSelectReverse"));  // a bass exercise writes above
    EXPECT_FALSE(commands.IsChecked("mnuSelectDot"));
    // "Bar:Reverse" is logged twice: once before the dialog and again after DrawStaves, among the
    // tool-bar updates.
    EXPECT_EQ(host.steps, (QStringList{"SaveCheck", "Login", "Bar:Reverse", "Dialog", "DrawStaves",
                                       "Bar:Choice", "Bar:Reverse", "Bar:Dot", "Panel:File",
                                       "Panel:Text", "InputMode", "ClearNames", "CloseMembers"}));
    // The "Note" button shows the beat unit's image (stem reversal is BarAction's part).
    EXPECT_EQ(commands.Get(core::CommandStateTable::ToolButton("Note")).image,
              QStringLiteral("NoteH"));
}

// Each refusal ends the run at the refusing step with nothing logged after it. A cancelled dialog
// still returns to input mode but skips DrawStaves, and the existing chord stays.
TEST(NewScoreCommand, RefusalsStopAndCancelKeepsTheScore) {
    document::Score score;
    score.Chords.Add();
    EditorState editor;
    core::CommandStateTable commands;
    testing::FakePrompter prompter;

    // One host per case, since steps accumulate in each host.
    FakeNewScoreHost noSave;
    noSave.saveCheck = false;
    EXPECT_FALSE(RunNewScoreCommand(score, editor, commands, noSave, prompter));
    EXPECT_EQ(noSave.steps, QStringList{"SaveCheck"});

    FakeNewScoreHost noLogin;
    noLogin.login = false;
    EXPECT_FALSE(RunNewScoreCommand(score, editor, commands, noLogin, prompter));
    EXPECT_EQ(noLogin.steps, (QStringList{"SaveCheck", "Login"}));

    FakeNewScoreHost cancel;
    cancel.dialogOk = false;
    EXPECT_FALSE(RunNewScoreCommand(score, editor, commands, cancel, prompter));
    EXPECT_EQ(score.Chords.Size(), 1);
    EXPECT_TRUE(cancel.steps.contains("InputMode"));
    EXPECT_FALSE(cancel.steps.contains("DrawStaves"));
}

}  // namespace
}  // namespace quillane::editor
