// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/exercise_properties.h"

#include <gtest/gtest.h>

#include "chord_test_fakes.h"

namespace quillane::editor {
namespace {

using core::IPrompter;
using document::Element;
using document::Score;

// Appends a note to score.Notes and returns the index that Find takes later. Left comes from the
// slot, while Top is the raw vertical position. LinkItem names the canvas. These tests leave it at
// "0" for notes the exercise functions must convert, and use "1" or "2" for notes those functions
// have to leave alone.
int AddNote(Score& score, int slot, float top, const QString& tag, const QString& canvas = "0") {
    const int i = score.Notes.Add();
    Element& n = *score.Notes.Find(i);
    n.Left = document::NoteLeftOfSlot(slot);
    n.Top = top;
    n.Tag = tag;
    n.LinkItem = canvas;
    return i;
}

// Appends a chord box at the slot's left edge. The caption follows the tag: an empty tag gets
// "Click", the caption BuildScore also gives boxes without a symbol, and any other tag gets "I".
int AddBox(Score& score, int slot, const QString& tag) {
    const int i = score.Chords.Add();
    Element& b = *score.Chords.Find(i);
    b.Left = document::ChordBoxLeftOfSlot(slot);
    b.Tag = tag;
    b.Caption = tag.isEmpty() ? QStringLiteral("Click") : QStringLiteral("I");
    return i;
}

// Notes in slots 1, 2 and 4 only: the boxes of these slots stay (given where they hold a
// chord symbol), the box of slot 3 goes; chord-member notes are neither changed nor count.
TEST(CreateExercise, GivenNotesKeepTheirBoxesAndEmptySlotsLoseThem) {
    // Slot 1 holds two given notes at different heights. Both must be converted, so the box of
    // slot 1 is kept once, not twice.
    Score score;
    const int n1 = AddNote(score, 1, 120, "U4");
    const int n1b = AddNote(score, 1, 60, "U4");
    const int n2 = AddNote(score, 2, 124, "U2");
    const int n4 = AddNote(score, 4, 116, "U1.5");
    // This note sits on canvas "2" in slot 3 and has a "C" tag. It is the only note there, so slot
    // 3 counts as empty and its box b3 is expected to be deleted.
    const int member = AddNote(score, 3, 100, "C1", "2");
    const int b1 = AddBox(score, 1, "U0001");
    // Slot 2 has a given note but an empty box. The box must survive without a symbol being
    // invented for it.
    const int b2 = AddBox(score, 2, "");
    const int b3 = AddBox(score, 3, "U0004");
    const int b4 = AddBox(score, 4, "U0013");

    // Save starts disabled so the final checks show that CreateExercise itself enables both save
    // commands.
    core::CommandStateTable commands;
    commands.SetEnabled("mnuFileSave", false);
    std::vector<int> saves;
    // The first callback stands for the properties dialog and decides acceptance. The second is
    // the save step and receives a mode. Both report success here.
    const bool accepted = CreateExercise(
        score, commands, [] { return true; },
        [&](int mode) {
            // Records each save mode passed in, so the test can check there was exactly one save,
            // with -1.
            saves.push_back(mode);
            return true;
        });

    ASSERT_TRUE(accepted);
    // Only the leading letter changes from "U" to "L". The rest of the tag, such as "4" or "1.5",
    // is carried over unchanged.
    EXPECT_EQ(score.Notes.Find(n1)->Tag, QStringLiteral("L4"));
    EXPECT_EQ(score.Notes.Find(n1b)->Tag, QStringLiteral("L4"));
    EXPECT_EQ(score.Notes.Find(n2)->Tag, QStringLiteral("L2"));
    EXPECT_EQ(score.Notes.Find(n4)->Tag, QStringLiteral("L1.5"));
    EXPECT_EQ(score.Notes.Find(member)->Tag, QStringLiteral("C1"));
    ASSERT_NE(score.Chords.Find(b1), nullptr);
    // Box tags follow the same prefix swap as note tags: "U0001" becomes "L0001".
    EXPECT_EQ(score.Chords.Find(b1)->Tag, QStringLiteral("L0001"));
    ASSERT_NE(score.Chords.Find(b2), nullptr);
    EXPECT_EQ(score.Chords.Find(b2)->Tag, QString());  // kept, still without a symbol
    // A deleted box is gone from the list, so Find returns nullptr instead of an element.
    EXPECT_EQ(score.Chords.Find(b3), nullptr);
    ASSERT_NE(score.Chords.Find(b4), nullptr);
    EXPECT_EQ(score.Chords.Find(b4)->Tag, QStringLiteral("L0013"));
    EXPECT_EQ(saves, std::vector<int>{-1});
    EXPECT_TRUE(commands.IsEnabled("mnuFileSave"));
    EXPECT_TRUE(commands.IsEnabled("mnuFileSaveAs"));
}

// Rejecting the dialog must return false before anything is touched: no tag, no box and no save.
TEST(CreateExercise, CancelledDialogChangesNothing) {
    Score score;
    const int n = AddNote(score, 1, 120, "U4");
    AddBox(score, 1, "U0001");
    AddBox(score, 2, "");
    core::CommandStateTable commands;
    bool saved = false;
    EXPECT_FALSE(CreateExercise(
        score, commands, [] { return false; },
        [&](int) {
            saved = true;
            return true;
        }));
    EXPECT_EQ(score.Notes.Find(n)->Tag, QStringLiteral("U4"));
    // Both boxes remain, including slot 2's, even though slot 2 has no note; deletion happens only
    // after acceptance.
    EXPECT_EQ(score.Chords.Size(), 2);
    EXPECT_FALSE(saved);
}

// The reverse of CreateExercise. Main-canvas notes and boxes go back from "L" to "U", the exercise
// name is cleared, and the exercises command is enabled again.
TEST(ModifyExercise, MainCanvasBecomesEditableAgain) {
    Score score;
    const int given = AddNote(score, 1, 120, "L4");
    const int answer = AddNote(score, 1, 120, "L4", "1");
    const int box = AddBox(score, 1, "L0004");
    const int empty = AddBox(score, 2, "");
    score.Exercise.ExerciseName = QStringLiteral("課題");
    core::CommandStateTable commands;
    commands.SetEnabled("mnuFileExercises", false);

    ReopenExerciseForEditing(score, commands);

    EXPECT_EQ(score.Notes.Find(given)->Tag, QStringLiteral("U4"));
    EXPECT_EQ(score.Notes.Find(answer)->Tag, QStringLiteral("L4"));  // answer canvas untouched
    EXPECT_EQ(score.Chords.Find(box)->Tag, QStringLiteral("U0004"));
    EXPECT_EQ(score.Chords.Find(empty)->Tag, QString());
    EXPECT_TRUE(score.Exercise.ExerciseName.isEmpty());
    EXPECT_TRUE(commands.IsEnabled("mnuFileExercises"));
}

// Each entry is appended to the existing "0003" as a four-digit, zero-padded number only when it
// is a whole number from 1 to 999. For example, "12" gives "00030012". "1234", "0", signed, empty,
// alphabetic and decimal entries are refused.
TEST(ExerciseForm, AddHalfCadence) {
    const std::pair<const char*, const char*> cases[] = {
        {"12", "0012"}, {"1", "0001"}, {"999", "0999"}, {"1234", ""}, {"-3", ""},
        {"", ""},       {"0", ""},     {"abc", ""},     {"1.5", ""}};
    // A fresh form for each case, so an earlier append cannot leak into a later expectation.
    for (const auto& [entry, appended] : cases) {
        ExerciseForm form;
        form.halfCadences = QStringLiteral("0003");
        form.halfCadenceEntry = QString::fromLatin1(entry);
        const bool added = form.AddHalfCadence();
        // An empty expected suffix marks a refused entry, so AddHalfCadence must return false
        // exactly for those.
        EXPECT_EQ(added, *appended != '\0') << entry;
        EXPECT_EQ(form.halfCadences, QStringLiteral("0003") + QString::fromLatin1(appended))
            << entry;
        // A successful append clears the entry box. A refused entry stays in the box so the user
        // can correct it.
        EXPECT_EQ(form.halfCadenceEntry, added ? QString() : QString::fromLatin1(entry)) << entry;
    }
}

// Empty is accepted, so a number box may be left blank. Text with anything other than plain
// digits, such as a letter or a full-width digit, is refused.
TEST(ExerciseForm, NumberBoxesTakeNumbersOnly) {
    EXPECT_TRUE(IsAcceptableNumberBox(""));
    EXPECT_TRUE(IsAcceptableNumberBox("12"));
    EXPECT_FALSE(IsAcceptableNumberBox("1２a"));
    EXPECT_FALSE(IsAcceptableNumberBox("x"));
}

TEST(ExerciseForm, ConfirmRequiresCodeAndName) {
    // Each required field is blanked once while the other is filled. Either gap alone must stop
    // confirmation.
    for (const auto& [code, name] : {std::pair{"", "名前"}, std::pair{"B01", ""}}) {
        testing::FakePrompter prompter;
        document::ExerciseRecord record;
        ExerciseForm form;
        form.classificationCode = QString::fromUtf8(code);
        form.exerciseName = QString::fromUtf8(name);
        EXPECT_FALSE(ConfirmExerciseForm(form, record, prompter));
        ASSERT_EQ(prompter.boxes.size(), 1U);
        EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("分類コード、課題名は必須入力です。"));
        EXPECT_EQ(prompter.boxes[0].icon, IPrompter::Icon::Warning);
        // A refused confirmation copies nothing: the record's classification code stays empty.
        EXPECT_TRUE(record.ClassificationCode.isEmpty());
    }
}

// Entry "7" was typed but never added. Confirmation therefore asks an OK/Cancel question before
// throwing it away.
TEST(ExerciseForm, PendingHalfCadenceIsDiscardedOnlyOnOk) {
    ExerciseForm form;
    form.classificationCode = QStringLiteral("B01");
    form.exerciseName = QStringLiteral("B01");
    form.halfCadenceEntry = QStringLiteral("7");
    document::ExerciseRecord record;

    testing::FakePrompter cancel;
    cancel.answers = {IPrompter::Answer::Cancel};
    // Cancel keeps the form open: the pending "7" survives and the record is not written.
    EXPECT_FALSE(ConfirmExerciseForm(form, record, cancel));
    EXPECT_EQ(cancel.boxes.at(0).icon, IPrompter::Icon::Question);
    EXPECT_EQ(cancel.boxes.at(0).buttons, IPrompter::Buttons::OkCancel);
    EXPECT_EQ(form.halfCadenceEntry, QStringLiteral("7"));
    EXPECT_TRUE(record.ExerciseName.isEmpty());

    // A second prompter with no scripted answer lets the confirmation go through. The pending
    // entry is dropped and the record filled.
    testing::FakePrompter ok;
    EXPECT_TRUE(ConfirmExerciseForm(form, record, ok));
    EXPECT_TRUE(form.halfCadenceEntry.isEmpty());
    EXPECT_EQ(record.ExerciseName, QStringLiteral("B01"));
}

// FromExercise maps BassExercise 0 to a checked soprano box and the count 3 to the text "3".
// Confirmation maps the checkboxes back as -1 flags.
TEST(ExerciseForm, ConfirmCopiesEveryControlIntoTheRecord) {
    document::ExerciseRecord record;
    record.EssentialChordCount = 3;
    record.BassExercise = 0;
    ExerciseForm form = ExerciseForm::FromExercise(record);
    EXPECT_TRUE(form.sopranoGiven);
    EXPECT_EQ(form.essentialChordCount, QStringLiteral("3"));
    form.classificationCode = QStringLiteral("S12");
    form.exerciseName = QStringLiteral("ソプラノ課題12");
    form.exerciseText = QStringLiteral("text");
    form.advice = QStringLiteral("advice");
    form.sopranoGiven = false;
    form.practice = true;
    form.halfCadences = QStringLiteral("00030007");
    form.essentialChordCount.clear();  // an empty box leaves the count alone
    form.homePageAddress = QStringLiteral("0001http://example.org/");
    form.mailAddress = QStringLiteral("0001a@example.org");
    testing::FakePrompter prompter;
    ASSERT_TRUE(ConfirmExerciseForm(form, record, prompter));
    EXPECT_EQ(record.ClassificationCode, QStringLiteral("S12"));
    EXPECT_EQ(record.ExerciseName, QStringLiteral("ソプラノ課題12"));
    EXPECT_EQ(record.ExerciseText, QStringLiteral("text"));
    EXPECT_EQ(record.Advice, QStringLiteral("advice"));
    // An unchecked soprano box means a bass exercise, stored as -1. The checked practice box is
    // stored as -1 as well.
    EXPECT_EQ(record.BassExercise, -1);
    EXPECT_EQ(record.PracticeExercise, -1);
    EXPECT_EQ(record.HalfCadences, QStringLiteral("00030007"));
    EXPECT_EQ(record.EssentialChordCount, 3);
    EXPECT_EQ(record.HomePageAddress, QStringLiteral("0001http://example.org/"));
    EXPECT_EQ(record.MailAddress, QStringLiteral("0001a@example.org"));

    form.essentialChordCount = QStringLiteral("70000");  // would not fit the record
    testing::FakePrompter refused;
    // The count is refused with the shared invalid-number message. The earlier value 3 stays in
    // the record.
    EXPECT_FALSE(ConfirmExerciseForm(form, record, refused));
    EXPECT_EQ(refused.boxes.at(0).text, InvalidNumberMessage());
    EXPECT_EQ(record.EssentialChordCount, 3);
}

// Each field is printed as a label followed by its stored value, including -1 flags as "-1".
// Fields are separated by " :", with the hint placed on a second line.
TEST(FileDetails, Text) {
    document::ExerciseRecord e;
    e.MeasureCount = 8;
    e.ValidChordCount = 12;
    e.HalfCadences = QStringLiteral("0004");
    e.BassExercise = -1;
    e.PracticeExercise = 0;
    e.Minor = -1;
    e.Advice = QStringLiteral("V→I");
    // The 0 of PracticeExercise and the -1 of Minor appear verbatim, so no flag is turned into yes
    // or no text.
    EXPECT_EQ(FileDetailsText(e),
              QStringLiteral("小節数 8 :和音数 12 :半終止 0004 :バス課題 -1 :練習課題 0 "
                             ":マイナー -1\n :ヒント V→I"));
}

}  // namespace
}  // namespace quillane::editor
