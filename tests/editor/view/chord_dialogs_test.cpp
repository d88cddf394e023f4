// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "../chord_test_fakes.h"
#include "editor/view/chord_dialog.h"
#include "editor/view/exercise_dialog.h"
#include "editor/view/login_dialog.h"
#include "editor/view/new_score_dialog.h"

namespace quillane::editor::view {
namespace {

using core::IPrompter;

// One application object for every widget test of this program, created before the first
// test and destroyed after the last, before the exit handlers run.
class ApplicationEnvironment : public ::testing::Environment {
public:
    // The static argc and argv are there because QApplication keeps referring to them for as long
    // as it lives, so they must outlive m_app rather than sit on this function's stack.
    void SetUp() override {
        static int argc = 1;
        static char name[] = "editor_dialog_tests";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};
// Registering from a namespace-scope initializer adds the environment before the tests start, and
// googletest owns the object it is given.
[[maybe_unused]] ::testing::Environment* const kApplication =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// Each test gets a fresh FakePrompter, and tests read its boxes to see which messages a dialog
// showed and in what order.
class DialogTest : public ::testing::Test {
protected:
    testing::FakePrompter m_prompter;
};

// Walks every item in the tree, nested ones included, and returns the first whose column-0 text
// equals caption and whose Qt::UserRole key starts with 'c' when chord is true or 't' when it is
// false. Returns null when nothing matches.
QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& caption, bool chord) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = (*it)->data(0, Qt::UserRole).toString();
        if ((*it)->text(0) == caption && key.startsWith(chord ? 'c' : 't')) {
            return *it;
        }
    }
    return nullptr;
}

// Keystrokes after a digit key has opened the dialog, typed as a student types them.
struct TypedKeys {
    // This is also the generated test name, so it must be unique within the suite and use only
    // letters, digits and underscores.
    const char* name;
    const char* digit;                              // the key that opened the dialog
    // The variant lets one list mix printable characters, sent as text, with special keys such as
    // Return, Backspace and Escape.
    std::vector<std::variant<char, Qt::Key>> keys;  // typed into the dialog afterwards
    const char* result;                             // packed answer; empty: nothing was entered
};

// googletest finds this overload by argument-dependent lookup, so a failing case is printed by its
// name instead of as raw bytes.
void PrintTo(const TypedKeys& keys, std::ostream* os) {
    *os << keys.name;
}

class ChordDialogTyping : public DialogTest, public ::testing::WithParamInterface<TypedKeys> {};

TEST_P(ChordDialogTyping, EntersTheTypedSymbol) {
    const TypedKeys& typed = GetParam();
    ChordDialog dialog(56, false, m_prompter, QString::fromLatin1(typed.digit));
    dialog.show();
    auto* input = dialog.findChild<QLineEdit*>(QStringLiteral("txtInputbox"));
    ASSERT_NE(input, nullptr);
    // The opening digit must be neither selected nor left of the caret, otherwise the first typed
    // key would replace it instead of following it.
    EXPECT_TRUE(input->selectedText().isEmpty());
    EXPECT_EQ(input->cursorPosition(), input->text().size());
    for (const auto& key : typed.keys) {
        if (const char* c = std::get_if<char>(&key)) {
            QTest::keyClick(input, *c);
        } else {
            QTest::keyClick(input, std::get<Qt::Key>(key));
        }
    }
    // Return or Enter confirms and Escape cancels, so after the last key the dialog is always
    // closed. Only the Escape case expects an empty Result.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Result(), QString::fromLatin1(typed.result));
    // The streamed message is evaluated only when the expectation fails, that is when boxes is not
    // empty, so at(0) cannot go out of range here.
    EXPECT_TRUE(m_prompter.boxes.empty()) << m_prompter.boxes.at(0).text.toStdString();
}

// Different key paths can reach the same answer. FiveSeven types 5 then 7, and
// BackspaceToAnotherDegree opens with 4, backspaces and types 57. Both expect 1A00131013, and so
// does the tree-picked V7 group below.
INSTANTIATE_TEST_SUITE_P(
    DigitKeyThenKeys, ChordDialogTyping,
    ::testing::Values(TypedKeys{"One", "1", {Qt::Key_Return}, "1A00011001"},
                      TypedKeys{"OneF", "1", {'f', Qt::Key_Return}, "1A00061006"},
                      TypedKeys{"OneS", "1", {'s', Qt::Key_Enter}, "1A00101010"},
                      TypedKeys{"FiveSeven", "5", {'7', Qt::Key_Return}, "1A00131013"},
                      TypedKeys{"FiveSevenF", "5", {'7', 'f', Qt::Key_Return}, "1A00141014"},
                      TypedKeys{"TwoSeven", "2", {'7', Qt::Key_Return}, "1A00231023"},
                      TypedKeys{"SixAlone", "6", {Qt::Key_Return}, "1A00051005"},
                      TypedKeys{"BackspaceBetween",
                                "5",
                                {'7', Qt::Key_Backspace, 'f', Qt::Key_Return},
                                "1A00091009"},
                      TypedKeys{"BackspaceToAnotherDegree",
                                "4",
                                {Qt::Key_Backspace, Qt::Key_Backspace, '5', '7', Qt::Key_Return},
                                "1A00131013"},
                      TypedKeys{"Escape", "5", {'7', Qt::Key_Escape}, ""}),
    [](const ::testing::TestParamInfo<TypedKeys>& info) { return std::string(info.param.name); });

// The dialog built here from 5 refuses the same 57 that the dialog built from 56 accepts above. A
// refused Confirm keeps the dialog open, leaves Result empty and keeps the input as typed. An
// empty input then gives a second, different message.
TEST_F(DialogTest, ChordDialogRefusesUnknownSymbolsAndStaysOpen) {
    ChordDialog dialog(5, false, m_prompter);
    dialog.show();
    auto* input = dialog.findChild<QLineEdit*>(QStringLiteral("txtInputbox"));
    input->setText(QStringLiteral("57"));
    dialog.Confirm();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Result().isEmpty());
    ASSERT_EQ(m_prompter.boxes.size(), 1U);
    EXPECT_TRUE(m_prompter.boxes[0].text.contains(QStringLiteral("V7")));
    EXPECT_EQ(input->text(), QStringLiteral("57"));  // left as typed
    input->clear();
    dialog.Confirm();
    EXPECT_EQ(m_prompter.boxes.at(1).text, QStringLiteral("和音記号が選択されていません｡"));
    EXPECT_TRUE(dialog.isVisible());
}

// emit works on another object's signal here because Qt signals are public member functions. This
// drives the dialog's slots without real mouse input.
TEST_F(DialogTest, ChordDialogTreeClicks) {
    ChordDialog dialog(22, true, m_prompter);
    dialog.show();
    QTreeWidget* tree = dialog.Tree();
    ASSERT_TRUE(tree->topLevelItem(0)->isExpanded());
    QTreeWidgetItem* group = FindItem(tree, QStringLiteral("V7"), false);
    ASSERT_NE(group, nullptr);
    emit tree->itemClicked(group, 0);
    EXPECT_EQ(dialog.TypedText(), QStringLiteral("V7"));
    // Clicking a group copies its caption into the input. Only Confirm turns it into an answer.
    emit tree->itemDoubleClicked(group, 0);  // a group never confirms
    EXPECT_TRUE(dialog.isVisible());
    dialog.Confirm();
    EXPECT_EQ(dialog.Result(), QStringLiteral("1A00131013"));

    ChordDialog second(22, true, m_prompter);
    second.show();
    QTreeWidgetItem* chord = FindItem(second.Tree(), QStringLiteral("V9s"), true);
    ASSERT_NE(chord, nullptr);
    // For a chord item, a double-click after a click accepts the dialog directly, without Confirm.
    emit second.Tree()->itemClicked(chord, 0);
    emit second.Tree()->itemDoubleClicked(chord, 0);
    EXPECT_EQ(second.result(), QDialog::Accepted);
    EXPECT_EQ(second.Result(), QStringLiteral("1A00211021"));
}

// QTemporaryDir removes its directory when it goes out of scope, so each run starts with an empty
// password store.
TEST_F(DialogTest, LoginDialog) {
    QTemporaryDir dir;
    const AuthorPasswordStore store(dir.path(), PasswordHashLimits::Interactive());
    ASSERT_EQ(store.SetPassword("right"), AuthorPasswordStore::SetResult::Ok);
    core::MessageTable messages;
    LoginDialog dialog(store, messages, m_prompter);
    dialog.show();
    EXPECT_EQ(dialog.PasswordBox()->echoMode(), QLineEdit::Password);
    dialog.PasswordBox()->setText(QStringLiteral("wrong"));
    dialog.Confirm();
    EXPECT_TRUE(dialog.isVisible());
    // A wrong password is left selected so that retyping replaces it. Its message must not reveal
    // the stored password.
    EXPECT_EQ(dialog.PasswordBox()->selectedText(), QStringLiteral("wrong"));
    ASSERT_EQ(m_prompter.boxes.size(), 1U);
    EXPECT_FALSE(m_prompter.boxes[0].text.contains(QStringLiteral("right")));
    dialog.PasswordBox()->setText(QStringLiteral("right"));
    dialog.Confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A successful login clears the password box and shows no further message, so the box count
    // stays at one.
    EXPECT_TRUE(dialog.PasswordBox()->text().isEmpty());
    EXPECT_EQ(m_prompter.boxes.size(), 1U);
}

// The chord range list shrinks from 10 entries to 9 when the true mode button is chosen. Only that
// mode's key box is shown.
TEST_F(DialogTest, NewScoreDialogLimitsAndModes) {
    document::ExerciseRecord record;
    NewScoreDialog dialog(record, 178, m_prompter);
    dialog.show();
    EXPECT_EQ(dialog.ChordRangeBox()->count(), 10);
    dialog.ModeButton(true)->setChecked(true);
    EXPECT_EQ(dialog.ChordRangeBox()->count(), 9);
    EXPECT_EQ(dialog.KeyBox(true)->currentText(), QStringLiteral("Cm"));
    EXPECT_FALSE(dialog.KeyBox(false)->isVisible());
    // 1000 measures by 1000 beats is refused with one warning, and the dialog stays open for
    // correction.
    dialog.MeasuresBox()->setText(QStringLiteral("1000"));
    dialog.BeatsBox()->setText(QStringLiteral("1000"));
    dialog.Confirm();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(m_prompter.boxes.size(), 1U);
    EXPECT_EQ(m_prompter.boxes[0].text, QStringLiteral("小節数、または拍数が多すぎます。"));
    EXPECT_EQ(m_prompter.boxes[0].icon, IPrompter::Icon::Warning);

    dialog.MeasuresBox()->setText(QStringLiteral("40"));
    dialog.BeatsBox()->setText(QStringLiteral("8"));
    dialog.KeyBox(true)->setCurrentText(QStringLiteral("Abm"));
    dialog.ChordRangeBox()->setCurrentIndex(8);
    dialog.Confirm();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // The form is written into the record only after acceptance. 40 measures of 8 beats give 40 *
    // 8 = 320 slots, and the key Abm gives a key signature of -7 with Minor set to -1.
    ApplyNewScoreForm(dialog.Form(), record);
    EXPECT_EQ(record.SlotCount(), 320);
    EXPECT_EQ(record.KeySignature, -7);
    EXPECT_EQ(record.Minor, -1);
    EXPECT_EQ(record.ValidChordCount, 89);
}

// With BassExercise at -1 the soprano box starts unchecked, and checking it stores 0 on Confirm.
// The half-cadence entry 12 is stored zero-padded as 0012, and the entry is cleared for the next
// one.
TEST_F(DialogTest, ExerciseDialogAddAndConfirm) {
    document::ExerciseRecord record;
    record.BassExercise = -1;
    ExerciseDialog dialog(record, m_prompter);
    dialog.show();
    EXPECT_FALSE(dialog.SopranoBox()->isChecked());
    dialog.HalfCadenceEntry()->setText(QStringLiteral("12"));
    dialog.AddHalfCadence();
    EXPECT_EQ(dialog.HalfCadences()->text(), QStringLiteral("0012"));
    EXPECT_TRUE(dialog.HalfCadenceEntry()->text().isEmpty());
    // Confirm with no classification code and no name shows exactly one message and keeps the
    // dialog open.
    dialog.Confirm();  // no code and no name yet
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(m_prompter.boxes.size(), 1U);
    dialog.ClassificationBox()->setText(QStringLiteral("B001"));
    dialog.NameBox()->setText(QStringLiteral("バス課題1"));
    dialog.SopranoBox()->setChecked(true);
    dialog.Confirm();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(record.ClassificationCode, QStringLiteral("B001"));
    EXPECT_EQ(record.HalfCadences, QStringLiteral("0012"));
    EXPECT_EQ(record.BassExercise, 0);
}

}  // namespace
}  // namespace quillane::editor::view
