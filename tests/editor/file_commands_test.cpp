// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/file_commands.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <deque>

#include "chord_test_fakes.h"
#include "core/system_error.h"
#include "document/coordinates.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "editor/staff_layout.h"
#include "../scripted_dialogs.h"

namespace quillane::editor {
namespace {

using core::IPrompter;
using document::Element;

using ScriptedDialogs = testfakes::ScriptedDialogs;

// Keeps the last text written to each named status panel, so tests can read panels by name.
class RecordingStatusBar : public IStatusBar {
public:
    void SetPanel(const QString& panel, const QString& text) override { panels[panel] = text; }
    QHash<QString, QString> panels;
};

// Records what FileCommands tells the window: caption, tempo and the number of exercise-creation
// requests. It answers author mode and hint count from fields the test sets.
class RecordingHost : public IScoreWindowHost {
public:
    void SetFrameCaption(const QString& c) override { caption = c; }
    void SetTempo(int bpm) override { tempo = bpm; }
    void CreateExercise() override { ++createExercise; }
    bool AuthorMode() const override { return author; }
    int HintCount() const override { return hints; }
    QString caption;
    int tempo = 0;
    int createExercise = 0;
    bool author = false;
    int hints = 0;
};

// Builds a path to the damaged or special .hm files kept under the test data folder.
QString Data(const char* name) {
    return QStringLiteral(QUILLANE_TEST_DATA_DIR "/hm/") + QString::fromLatin1(name);
}

class FileCommandsTest : public ::testing::Test {
protected:
    // The members are declared with editor, acc and files last, so the objects passed to their
    // constructors are already built. The message catalogue is loaded before any test body runs.
    FileCommandsTest()
        : editor(score, state, doc.DirtyFlag, prompter, commands, &status),
          acc(editor),
          files(score, doc, state, editor, acc, messages, prompter, dialogs, commands, &status,
                host, Context()) {
        messages.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Message1.mgt"));
    }
    // Folders point into the temporary directory, and AppFolder ends with a slash. Settings, run
    // state and the timer flag are passed as pointers to fixture fields, so tests can see what
    // loading does to them.
    FileCommandsContext Context() {
        FileCommandsContext c;
        c.AppFolder = dir.path() + QStringLiteral("/");
        c.DocumentsFolder = dir.path();
        c.ChordDefinitionCount = 178;
        c.Settings = &settings;
        c.RunState = &runState;
        c.TimerInterval3Enabled = &timerArmed;
        return c;
    }
    QString Path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
    // Reads a whole file. If it cannot be opened, the test is marked failed and the result is
    // empty.
    QByteArray Bytes(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // A bass exercise in 3/4 with Japanese texts, a second, a dotted note, accidentals (one of
    // them needing a natural after an earlier sharp) and chord boxes.
    void BuildScore() {
        // The exercise fields are set before DrawStaves, which lays the staves out from them.
        // Notes are placed only after the staves exist.
        document::ExerciseRecord& x = score.Exercise;
        x.MeasureCount = 2;
        x.BeatsPerMeasure = 3;
        x.BeatUnit = 4;
        x.ValidChordCount = 5;
        x.BassExercise = -1;
        x.ExerciseName = QStringLiteral("和声課題１");
        x.ExerciseText = QStringLiteral("バスに上３声を加えなさい。");
        x.Advice = QStringLiteral("導音は上行させる");
        x.ClassificationCode = QStringLiteral("a01");
        x.HomePageAddress = QStringLiteral("0203http://example.org/");
        ASSERT_TRUE(host.DrawStaves(score, nullptr, prompter));
        // Places a note by pitch number, where 66 is F#4, 67 is G4 and 65 is F4, and returns its
        // index. SettleNote then commits it.
        auto note = [&](int pitch, int slot, bool bass, const char* glyph, const char* tag) {
            return acc.PlaceNoteByPitch(pitch, slot, bass, QString::fromLatin1(glyph),
                                        QString::fromLatin1(tag), 0, 0, 0, QString());
        };
        // Six given bass notes, one per slot, all at pitch 48 with tag "L4", giving note indices 0
        // to 5.
        for (int slot = 1; slot <= 6; ++slot) {
            editor.SettleNote(note(48, slot, true, "Q", "L4"), 0);
        }
        editor.SettleNote(note(66, 1, false, "q", "U4"), 0);  // F#4
        editor.SettleNote(note(67, 1, false, "q", "U4"), 0);  // G4: a second with F#4
        // F4 after F#4 needs a natural; the dot comes first, as loading writes them.
        const int later = note(65, 2, false, "h", "U1.5");
        editor.SettleNote(later, 0);
        acc.ApplyAccidental(1, later, 0);
        // One chord box per slot. Only slot 3 carries a symbol, with tag "U0013"; the others have
        // an empty tag and the "Click" caption.
        for (int slot = 1; slot <= 6; ++slot) {
            const int c = score.Chords.Add();
            Element* box = score.Chords.Find(c);
            box->Left = document::ChordBoxLeftOfSlot(slot);
            box->Caption = slot == 3 ? QStringLiteral("Ⅴ７") : QStringLiteral("Click");
            box->Tag = slot == 3 ? QStringLiteral("U0013") : QString();
        }
        // Marked dirty so the first save has a change to write and must clear the flag.
        doc.DirtyFlag = true;
    }
    // Reads each note's pitch in index order. Two scores compare equal here only if the same notes
    // come back at the same indices.
    std::vector<int> Pitches() {
        std::vector<int> out;
        for (int i : score.Notes.Indices()) {
            out.push_back(document::PitchOfNote(score, i));
        }
        return out;
    }

    QTemporaryDir dir;
    document::Score score;
    document::DocumentState doc;
    EditorState state;
    testing::FakePrompter prompter;
    core::CommandStateTable commands;
    core::MessageTable messages;
    RecordingStatusBar status;
    ScriptedDialogs dialogs;
    RecordingHost host;
    document::SettingsRecord settings;
    QString runState;
    bool timerArmed = false;
    NoteEditor editor;
    Accidentals acc;
    FileCommands files;
};

// Indices 7 and 8 are the G4 of the second and the F4 after F#4. These two checks pin the order
// before the reload is compared.
TEST_F(FileCommandsTest, SaveLoadSaveIsByteForByte) {
    BuildScore();
    const std::vector<int> pitches = Pitches();
    ASSERT_EQ(pitches[7], 67);
    ASSERT_EQ(pitches[8], 65);

    // One dialog answer for each of the two FileSave calls, consumed in order.
    dialogs.answers = {Path("first.hm"), Path("second.hm")};
    ASSERT_TRUE(files.FileSave(-1));
    EXPECT_EQ(dialogs.requests.back().Title, messages.Text(104));
    EXPECT_EQ(dialogs.requests.back().FileName, QStringLiteral("a01"));
    EXPECT_TRUE(dialogs.requests.back().OverwritePrompt);
    EXPECT_FALSE(doc.DirtyFlag);

    // The score is emptied before loading, so everything compared afterwards comes from the file.
    score = document::Score();
    files.LoadHarmonyFile(Path("first.hm"));
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(Pitches(), pitches);
    EXPECT_EQ(score.Exercise.ExerciseText, QStringLiteral("バスに上３声を加えなさい。"));
    EXPECT_EQ(score.Chords.Size(), 6);

    // The second save goes through the dialog again, to second.hm. Identical bytes prove that
    // loading lost or added nothing that saving writes.
    ASSERT_TRUE(files.FileSave(-1));
    EXPECT_EQ(Bytes(Path("second.hm")), Bytes(Path("first.hm")));
}

// The file is saved first so the load below reads a known exercise. Author mode and a dirty flag
// are set to check what loading overrides.
TEST_F(FileCommandsTest, LoadingSetsUpTheWindow) {
    BuildScore();
    dialogs.answers = {Path("ex.hm")};
    ASSERT_TRUE(files.FileSave(-1));
    settings.HomePageAddress = QStringLiteral("0105http://old/");
    host.author = true;
    doc.DirtyFlag = true;
    files.LoadHarmonyFile(Path("ex.hm"));
    EXPECT_EQ(host.caption,
              QStringLiteral("Quillane Creator Version[") + Path("ex.hm") + QStringLiteral("]"));
    // The tempo is chosen from the time signature read from the file.
    EXPECT_EQ(host.tempo, 105);  // 3/4
    EXPECT_EQ(state.Mode, EditMode::Input);
    EXPECT_EQ(state.CurrentGlyph, QStringLiteral("q"));
    EXPECT_FALSE(state.ReverseStem);  // bass exercise
    EXPECT_TRUE(commands.IsEnabled(QStringLiteral("mnuFileSave")));
    EXPECT_FALSE(commands.IsEnabled(QStringLiteral("mnuFileExercises")));
    EXPECT_EQ(commands.Get(QStringLiteral("tb:Note")).image, QStringLiteral("NoteQ"));
    EXPECT_EQ(status.panels.value(QStringLiteral("File")), QStringLiteral("a01"));
    EXPECT_EQ(status.panels.value(QStringLiteral("Text")), QStringLiteral("基本形 バス課題 長調 "));
    // The file's address replaces the setting because its leading four-digit rank is higher: 0203
    // against 0105.
    EXPECT_EQ(settings.HomePageAddress, QStringLiteral("0203http://example.org/"));
    EXPECT_FALSE(doc.DirtyFlag);
    EXPECT_TRUE(doc.DialogAccepted);
    EXPECT_EQ(doc.CurrentFilePath, Path("ex.hm"));
}

// Opening a file over a score that holds elements leaves exactly the file's elements, placed
// as its records are placed on staves freshly laid out for it, and the file's key tables.
TEST_F(FileCommandsTest, LoadingReplacesTheScoreByTheFilesPlacement) {
    // BuildScore leaves elements in the score. Each file is then loaded over it and compared with
    // a reference score placed independently from the same file.
    BuildScore();
    for (const char* name : {"contents/ex/q01.hm", "st03.hm"}) {
        const QString path = QStringLiteral(QUILLANE_APP_DATA_DIR "/") + QString::fromLatin1(name);
        SCOPED_TRACE(name);
        files.LoadHarmonyFile(path);
        ASSERT_EQ(doc.CurrentFilePath, path);

        // The reference runs the same steps as a fresh load: read the file, lay out staves from
        // its header and exercise, then place the stored elements. PlaceStoredElements is expected
        // to return 0.
        const auto read = document::ReadHarmonyFile(path);
        ASSERT_TRUE(read.has_value());
        document::Score placed;
        EditorState placedState;
        bool dirty = false;
        editor::testing::FakePrompter quiet;
        core::CommandStateTable placedCommands;
        NoteEditor placedEditor(placed, placedState, dirty, quiet, placedCommands);
        Accidentals placedAcc(placedEditor);
        placed.Header = read->Header;
        placed.Exercise = read->Exercise;
        ASSERT_TRUE(DrawStaves(placed, DrawStavesInput{}, nullptr, nullptr).has_value());
        placed.ElementCollection = read->Elements;
        EXPECT_EQ(placedAcc.PlaceStoredElements(), 0);

        EXPECT_EQ(score.Keys.k, placed.Keys.k);
        EXPECT_EQ(score.Keys.KeyScale, placed.Keys.KeyScale);
        for (int list : {document::kNoteElement, document::kScoreSymbol, document::kChordBox}) {
            const document::ElementList& shown = score.List(list);
            const document::ElementList& meant = placed.List(list);
            // Equal index sets show that none of BuildScore's elements outlived the load.
            ASSERT_EQ(shown.Indices(), meant.Indices()) << "list " << list;
            for (int i : meant.Indices()) {
                const Element& a = *shown.Find(i);
                const Element& b = *meant.Find(i);
                EXPECT_EQ(a.Left, b.Left) << list << "/" << i;
                EXPECT_EQ(a.Top, b.Top) << list << "/" << i;
                EXPECT_EQ(a.Caption, b.Caption) << list << "/" << i;
                EXPECT_EQ(a.Tag, b.Tag) << list << "/" << i;
                EXPECT_EQ(a.LinkItem, b.LinkItem) << list << "/" << i;
                EXPECT_EQ(a.ForeColor, b.ForeColor) << list << "/" << i;
                EXPECT_EQ(a.BackColor, b.BackColor) << list << "/" << i;
                EXPECT_EQ(a.Visible, b.Visible) << list << "/" << i;
            }
        }
    }
}

// The advice "12" points past the 10 hints the host reports, so loading replaces it with catalogue
// messages 62 and 63 joined by a carriage return. Neither address in the file outranks the
// settings, so both settings stay.
TEST_F(FileCommandsTest, AdviceBeyondTheHintsAndAddressRanks) {
    score.Exercise.MeasureCount = 1;
    score.Exercise.BeatsPerMeasure = 4;
    score.Exercise.BeatUnit = 4;
    score.Exercise.Advice = QStringLiteral("12");
    score.Exercise.HomePageAddress = QStringLiteral("0099http://older/");
    // A rank that is not numeric ("abcd") does not beat "0001".
    score.Exercise.MailAddress = QStringLiteral("abcdmail");
    dialogs.answers = {Path("advice.hm")};
    ASSERT_TRUE(files.FileSave(-1));
    settings.HomePageAddress = QStringLiteral("0105http://current/");
    settings.MailAddress = QStringLiteral("0001mail");
    host.hints = 10;
    files.LoadHarmonyFile(Path("advice.hm"));
    EXPECT_EQ(score.Exercise.Advice, messages.Text(62) + QStringLiteral("\r") + messages.Text(63));
    EXPECT_EQ(settings.HomePageAddress, QStringLiteral("0105http://current/"));
    EXPECT_EQ(settings.MailAddress, QStringLiteral("0001mail"));
}

// Names a damaged file under the test data folder and the catalogue message that the first box
// must start with.
struct BrokenCase {
    const char* file;
    int message;  // message shown first (58 for every damaged file)
};
// Makes gtest print the file name for each parameterised case, instead of raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.file;
}

class BrokenFiles : public FileCommandsTest, public ::testing::WithParamInterface<BrokenCase> {};

// A good file is saved first, so CurrentFilePath and the score hold known values that a refused
// load must leave untouched.
TEST_P(BrokenFiles, AreRefusedAndTheScoreStays) {
    BuildScore();
    dialogs.answers = {Path("good.hm")};
    ASSERT_TRUE(files.FileSave(-1));
    const std::vector<int> before = Pitches();
    doc.DirtyFlag = true;

    files.LoadHarmonyFile(Data(GetParam().file));
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(messages.Text(GetParam().message)))
        << prompter.boxes[0].text.toStdString();
    EXPECT_EQ(Pitches(), before);
    EXPECT_EQ(score.Exercise.ClassificationCode, QStringLiteral("a01"));
    // The refused file never becomes the target of a save without dialog.
    EXPECT_EQ(doc.CurrentFilePath, Path("good.hm"));
    // The dirty flag survives a refused load, so unsaved edits are still reported.
    EXPECT_TRUE(doc.DirtyFlag);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, BrokenFiles,
    ::testing::Values(BrokenCase{"bad_signature.hm", 58}, BrokenCase{"old_version.hm", 59},
                      BrokenCase{"too_many_chords.hm", 116}, BrokenCase{"truncated_element.hm", 58},
                      BrokenCase{"string_past_end.hm", 58}, BrokenCase{"absurd_key.hm", 58},
                      BrokenCase{"zero_beats.hm", 58}, BrokenCase{"bad_tag.hm", 58},
                      BrokenCase{"above_the_staff.hm", 58}));

// The damage report says which part is wrong and names the file. The second load adds a second box
// to the same prompter.
TEST_F(FileCommandsTest, DamagedFileNamesTheProblem) {
    files.LoadHarmonyFile(Data("absurd_key.hm"));
    ASSERT_EQ(prompter.boxes.size(), 1U);
    EXPECT_TRUE(prompter.boxes[0].text.contains(QStringLiteral("調号")));
    EXPECT_TRUE(prompter.boxes[0].text.contains(QStringLiteral("absurd_key.hm")));

    // F major: a soprano C6 stored two ledger lines above the treble staff, which the
    // staff reads as A5.
    files.LoadHarmonyFile(Data("above_the_staff.hm"));
    ASSERT_EQ(prompter.boxes.size(), 2U);
    EXPECT_TRUE(prompter.boxes[1].text.endsWith(
        QStringLiteral("above_the_staff.hm: 小節 1、拍 1 の音は C6 (84) と記録されていますが、"
                       "譜表上の位置では A5 (81) と読まれます。")))
        << prompter.boxes[1].text.toStdString();
}

// "No" to the YesNo question titled with message 60 is followed by message 61. "Yes" is followed
// by a fixed text instead. Either way two boxes appear.
TEST_F(FileCommandsTest, OldVersionAnswers) {
    prompter.answers = {IPrompter::Answer::No};
    files.LoadHarmonyFile(Data("old_version.hm"));
    ASSERT_EQ(prompter.boxes.size(), 2U);
    EXPECT_EQ(prompter.boxes[0].title, messages.Text(60));
    EXPECT_EQ(prompter.boxes[0].buttons, IPrompter::Buttons::YesNo);
    EXPECT_EQ(prompter.boxes[1].text, messages.Text(61));

    prompter.boxes.clear();
    prompter.answers = {IPrompter::Answer::Yes};
    files.LoadHarmonyFile(Data("old_version.hm"));
    ASSERT_EQ(prompter.boxes.size(), 2U);
    EXPECT_EQ(prompter.boxes[1].text, QStringLiteral("ただいま工事中"));
}

// With the timer flag set, the run state holding the path and the file missing, loading returns
// true without a box. It only stores error code 4 for ReportDeferredLoadError to show later.
TEST_F(FileCommandsTest, DeferredReportsWaitForTheTimer) {
    timerArmed = true;
    runState = Path("missing.hm");
    EXPECT_TRUE(files.LoadHarmonyFile(runState));
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(doc.DeferredLoadError, 4);
    // The report shows the warning, disarms the timer, clears the run state and resets the stored
    // code to 0, so it cannot be shown twice.
    files.ReportDeferredLoadError();
    ASSERT_EQ(prompter.boxes.size(), 1U);
    EXPECT_EQ(prompter.boxes[0].text, Path("missing.hm") + QStringLiteral("が見つかりません｡"));
    EXPECT_EQ(prompter.boxes[0].icon, IPrompter::Icon::Warning);
    EXPECT_FALSE(timerArmed);
    EXPECT_TRUE(runState.isEmpty());
    EXPECT_EQ(doc.DeferredLoadError, 0);

    timerArmed = true;
    // A damaged file is deferred in the same way. Its report starts with a numbered error text,
    // not a catalogue message.
    EXPECT_TRUE(files.LoadHarmonyFile(Data("zero_beats.hm")));
    files.ReportDeferredLoadError();
    EXPECT_TRUE(prompter.boxes[1].text.startsWith(QStringLiteral("Error 321")));

    // Missing without the timer: at once.
    EXPECT_FALSE(files.LoadHarmonyFile(Path("gone.hm")));
    EXPECT_EQ(prompter.boxes.back().text, Path("gone.hm") + QStringLiteral("が見つかりません｡"));
}

// The first Save has no file yet. It asks with message 105 in the answer folder under Documents,
// creating that folder, and sets a caption without the creator marker because author mode is off.
TEST_F(FileCommandsTest, SaveAsksOnceThenWritesToTheSameFile) {
    BuildScore();
    dialogs.answers = {Path("answer.hm")};
    ASSERT_TRUE(files.SaveCommand());
    EXPECT_EQ(dialogs.requests.size(), 1U);
    EXPECT_EQ(dialogs.requests[0].Title, messages.Text(105));
    EXPECT_EQ(dialogs.requests[0].Folder, QDir(dir.path()).filePath(document::kAnswerFolderName));
    EXPECT_TRUE(QDir(dialogs.requests[0].Folder).exists());
    EXPECT_EQ(host.caption, QStringLiteral("Quillane[") + Path("answer.hm") + QStringLiteral("]"));
    doc.DirtyFlag = true;
    // The second Save reuses the stored path without a dialog. The file's save count shows two
    // writes went to it.
    ASSERT_TRUE(files.SaveCommand());
    EXPECT_EQ(dialogs.requests.size(), 1U);
    const auto read = document::ReadHarmonyFile(Path("answer.hm"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Exercise.SaveCount, 2);
}

// A save into a missing folder must fail without touching keep.hm or the state left by the last
// successful save.
TEST_F(FileCommandsTest, FailedSaveReportsAndKeepsTheOldFile) {
    BuildScore();
    dialogs.answers = {Path("keep.hm")};
    ASSERT_TRUE(files.SaveCommand());
    const QByteArray old = Bytes(Path("keep.hm"));

    doc.DirtyFlag = true;
    dialogs.answers = {Path("no-such-folder/x.hm")};
    EXPECT_FALSE(files.SaveAsCommand());
    ASSERT_EQ(prompter.boxes.size(), 1U);
    // The report joins message 54, the path, the system text for ENOENT, and messages 55 and 56
    // with CR LF.
    EXPECT_EQ(prompter.boxes[0].text,
              messages.Text(54) + QStringLiteral("\r\n") + Path("no-such-folder/x.hm") +
                  QStringLiteral("\r\n原因：") + core::SystemErrorText(ENOENT) +
                  QStringLiteral("\r\n") + messages.Text(55) + QStringLiteral("\r\n") +
                  messages.Text(56));
    EXPECT_EQ(prompter.boxes[0].icon, IPrompter::Icon::Warning);
    EXPECT_TRUE(doc.DirtyFlag);
    EXPECT_EQ(doc.CurrentFilePath, Path("keep.hm"));
    // The save count rises only when a write succeeds, so it stays at the 1 from the first Save.
    EXPECT_EQ(score.Exercise.SaveCount, 1);
    EXPECT_EQ(Bytes(Path("keep.hm")), old);
    // The next dialog starts where the last save succeeded, not in the failing folder.
    EXPECT_EQ(doc.LastSaveFolder, Path("keep.hm"));
    // A null answer stands for a cancelled dialog. The request shows where that dialog started.
    dialogs.answers = {std::nullopt};
    EXPECT_FALSE(files.SaveAsCommand());
    EXPECT_EQ(dialogs.requests.back().Folder, Path("keep.hm"));
    prompter.boxes.clear();

    // A text outside code page 932 refuses the save; the file shown is untouched.
    score.Exercise.ExerciseText = QStringLiteral("♮");
    EXPECT_FALSE(files.SaveCommand());
    EXPECT_EQ(Bytes(Path("keep.hm")), old);

    // Cancelling the dialog is silent.
    prompter.boxes.clear();
    EXPECT_FALSE(files.SaveAsCommand());
    EXPECT_TRUE(prompter.boxes.empty());
}

// The question names the classification code a01 and offers Yes, No and Cancel. Cancel aborts and
// keeps the changes marked unsaved.
TEST_F(FileCommandsTest, SaveCheckAnswers) {
    BuildScore();
    const QString question = QStringLiteral("課題 a01 の解答を保存しますか？");

    prompter.answers = {IPrompter::Answer::Cancel};
    EXPECT_FALSE(files.SaveCheck());
    EXPECT_EQ(prompter.boxes.back().text, question);
    EXPECT_EQ(prompter.boxes.back().buttons, IPrompter::Buttons::YesNoCancel);
    EXPECT_TRUE(doc.DirtyFlag);

    prompter.answers = {IPrompter::Answer::Yes};  // the save dialog is cancelled
    EXPECT_FALSE(files.SaveCheck());
    EXPECT_TRUE(doc.DirtyFlag);

    // Yes with a chosen path saves and clears the dirty flag. No, below, clears it without
    // writing.
    prompter.answers = {IPrompter::Answer::Yes};
    dialogs.answers = {Path("yes.hm")};
    EXPECT_TRUE(files.SaveCheck());
    EXPECT_FALSE(doc.DirtyFlag);
    EXPECT_TRUE(QFile::exists(Path("yes.hm")));

    doc.DirtyFlag = true;
    prompter.answers = {IPrompter::Answer::No};
    EXPECT_TRUE(files.SaveCheck());
    EXPECT_FALSE(doc.DirtyFlag);

    // A score under construction goes through exercise creation; cancelled, it is kept.
    score.Exercise.ExerciseName.clear();
    doc.DirtyFlag = true;
    prompter.answers = {IPrompter::Answer::Yes};
    EXPECT_FALSE(files.SaveCheck());
    EXPECT_EQ(host.createExercise, 1);

    // A start exercise never asks.
    const size_t asked = prompter.boxes.size();
    // A classification code starting with "st" skips the question: SaveCheck returns true, asks
    // nothing and clears the dirty flag.
    score.Exercise.ClassificationCode = QStringLiteral("st02");
    EXPECT_TRUE(files.SaveCheck());
    EXPECT_EQ(prompter.boxes.size(), asked);
    EXPECT_FALSE(doc.DirtyFlag);
}

// The recovery copy is the file Save writes, made without touching the score or its
// selection; restored, it is the changed score of the original file, and saving it writes
// what the original Save wrote.
TEST_F(FileCommandsTest, RecoveryImageIsWhatSaveWritesAndRestoresChanged) {
    // The selected colour on a note and a background on a box check that SavedImage leaves the
    // live score as it is.
    BuildScore();
    const int selected = score.Notes.Indices().front();
    score.Notes.Find(selected)->ForeColor = document::kColourSelected;
    score.Chords.Find(score.Chords.Indices().front())->BackColor = 0x00FFFF;
    const document::HarmonyFile image = SavedImage(score);
    EXPECT_EQ(score.Notes.Find(selected)->ForeColor, document::kColourSelected);

    dialogs.answers = {Path("saved.hm")};
    ASSERT_TRUE(files.SaveCommand());
    document::HarmonyFile counted = image;
    ++counted.Exercise.SaveCount;  // Save counts itself in the file it writes
    const auto encodedExpected = document::EncodeHarmonyFile(counted);
    ASSERT_TRUE(encodedExpected.has_value());
    // The expected bytes are the image encoded with a save count one higher than the image.
    QByteArray expected = *encodedExpected;
    EXPECT_EQ(Bytes(Path("saved.hm")), expected);

    // The recovery copy is encoded without that increment. Saving the restored score increments it
    // again, so again.hm must equal saved.hm.
    const auto encodedCopy = document::EncodeHarmonyFile(image);
    ASSERT_TRUE(encodedCopy.has_value());
    QByteArray copy = *encodedCopy;
    QFile copyFile(Path("copy.hm"));
    ASSERT_TRUE(copyFile.open(QIODevice::WriteOnly));
    copyFile.write(copy);
    copyFile.close();
    score = document::Score();
    // The second argument becomes the current file. The restored score is marked dirty because it
    // differs from what that file holds.
    ASSERT_TRUE(files.RestoreRecovered(Path("copy.hm"), Path("saved.hm")));
    EXPECT_EQ(doc.CurrentFilePath, Path("saved.hm"));
    EXPECT_TRUE(doc.DirtyFlag);
    EXPECT_EQ(host.caption, QStringLiteral("Quillane[") + Path("saved.hm") + QStringLiteral("]"));
    dialogs.answers = {Path("again.hm")};
    ASSERT_TRUE(files.SaveCommand());
    EXPECT_EQ(Bytes(Path("again.hm")), Bytes(Path("saved.hm")));

    // A damaged copy is refused and the score shown stays as it was.
    QFile bad(Path("bad.hm"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Only the first half of a valid image is written, which makes the copy damaged.
    bad.write(copy.left(copy.size() / 2));
    bad.close();
    doc.DirtyFlag = true;
    EXPECT_FALSE(files.RestoreRecovered(Path("bad.hm"), Path("other.hm")));
    // The path stays at again.hm, the file the last successful SaveCommand wrote.
    EXPECT_EQ(doc.CurrentFilePath, Path("again.hm"));
    EXPECT_TRUE(doc.DirtyFlag);
    EXPECT_FALSE(prompter.boxes.empty());

    // Declining the save question lets the copy go.
    int discarded = 0;
    // Discarded is called when the user declines to save the recovered score, so the recovery copy
    // can be dropped.
    files.Discarded = [&discarded] { ++discarded; };
    prompter.answers = {IPrompter::Answer::No};
    EXPECT_TRUE(files.SaveCheck());
    EXPECT_EQ(discarded, 1);
}

// The first Open dialog starts in AppFolder. After a successful open, the next one starts at the
// file just opened.
TEST_F(FileCommandsTest, OpenCommand) {
    BuildScore();
    dialogs.answers = {Path("open.hm")};
    ASSERT_TRUE(files.FileSave(-1));
    score = document::Score();

    dialogs.answers = {Path("open.hm")};
    files.OpenCommand();
    EXPECT_EQ(dialogs.requests.back().Title, QStringLiteral("Open"));
    EXPECT_EQ(dialogs.requests.back().Folder, dir.path() + QStringLiteral("/"));
    EXPECT_EQ(score.Exercise.ClassificationCode, QStringLiteral("a01"));
    EXPECT_EQ(doc.LastOpenPath, Path("open.hm"));

    dialogs.answers = {Path("nothing.hm")};
    files.OpenCommand();
    EXPECT_EQ(dialogs.requests.back().Folder, Path("open.hm"));
    // A missing file is reported as message 57 followed by the path, with nothing else.
    EXPECT_EQ(prompter.boxes.back().text, messages.Text(57) + Path("nothing.hm"));

    // A refused file is not remembered: the next dialog starts where the last file opened.
    QDir().mkdir(Path("elsewhere"));
    ASSERT_TRUE(QFile::copy(Data("bad_signature.hm"), Path("elsewhere/bad.hm")));
    dialogs.answers = {Path("elsewhere/bad.hm"), std::nullopt};
    files.OpenCommand();
    // The damaged file is refused with message 58 and does not replace LastOpenPath.
    EXPECT_EQ(prompter.boxes.back().text, messages.Text(58));
    EXPECT_EQ(doc.LastOpenPath, Path("open.hm"));
    files.OpenCommand();  // cancelled
    EXPECT_EQ(dialogs.requests.back().Folder, Path("open.hm"));
    // A cancelled Open leaves DialogAccepted false.
    EXPECT_FALSE(doc.DialogAccepted);
}

}  // namespace
}  // namespace quillane::editor

namespace quillane::editor {
namespace {

// Every start exercise in the app data must load silently as a four-measure exercise with complete
// texts. All its notes are given ("L" tags), each reads back its stored pitch, and there is one
// chord box per note.
TEST_F(FileCommandsTest, StartExercisesLoadAsGivenLines) {
    const QDir data(QStringLiteral(QUILLANE_APP_DATA_DIR));
    const QStringList names = data.entryList({QStringLiteral("st*.hm")}, QDir::Files);
    ASSERT_GE(names.size(), 3);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const auto read = document::ReadHarmonyFile(data.filePath(name));
        ASSERT_TRUE(read.has_value()) << read.error().text.toStdString();
        files.LoadHarmonyFile(data.filePath(name));
        EXPECT_TRUE(prompter.boxes.empty());
        const document::ExerciseRecord& x = score.Exercise;
        EXPECT_TRUE(x.ClassificationCode.startsWith(QStringLiteral("st")));
        EXPECT_FALSE(x.ExerciseName.isEmpty());
        EXPECT_FALSE(x.ExerciseText.isEmpty());
        EXPECT_FALSE(x.Advice.isEmpty());
        EXPECT_TRUE(x.ValidChordCount == 5 || x.ValidChordCount == 9);
        EXPECT_EQ(x.MeasureCount, 4);
        // Every note is given, reads back its stored pitch and has its chord box.
        std::vector<int16_t> stored;
        for (const Element& e : read->Elements) {
            if (e.LabelType == document::kNoteElement) {
                stored.push_back(e.StdNoteNum);
            }
        }
        // Only note records from the file are counted, so the shown score must have exactly that
        // many notes.
        ASSERT_EQ(static_cast<int>(stored.size()), score.Notes.Size());
        std::vector<int16_t> shown;
        for (int i : score.Notes.Indices()) {
            EXPECT_TRUE(score.Notes.Find(i)->Tag.startsWith(QLatin1Char('L')));
            shown.push_back(document::PitchOfNote(score, i));
        }
        EXPECT_EQ(shown, stored);
        EXPECT_EQ(score.Chords.Size(), score.Notes.Size());
        // Saying nothing changed, the save question is never asked for a start exercise.
        doc.DirtyFlag = true;
        EXPECT_TRUE(files.SaveCheck());
        EXPECT_TRUE(prompter.boxes.empty());
    }
}

}  // namespace
}  // namespace quillane::editor
