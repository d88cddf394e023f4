// SPDX-License-Identifier: GPL-3.0-or-later
// Faults of the file system met by saving and opening harmony files: each gives a clear
// message, the file saved before stays byte for byte, no partial file is left behind, and the
// score on screen stays as it was.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>

#include "../fault_injection.h"
#include "chord_test_fakes.h"
#include "core/system_error.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "editor/file_commands.h"

namespace quillane::editor {
namespace {

using quillane::testing::FileBytes;
using quillane::testing::FolderEntries;

// Answers the dialogs with one path; `beforeAnswer` runs as the dialog closes.
class OneAnswerDialogs : public document::IFileDialogs {
public:
    std::optional<QString> SaveFileName(const document::FileDialogRequest&) override {
        return Answer();
    }
    std::optional<QString> OpenFileName(const document::FileDialogRequest&) override {
        return Answer();
    }
    std::optional<QString> Answer() {
        if (beforeAnswer) {
            beforeAnswer();
        }
        return answer;
    }
    std::optional<QString> answer;
    std::function<void()> beforeAnswer;
};

class NoStatusBar : public IStatusBar {
public:
    void SetPanel(const QString&, const QString&) override {}
};

class FileFaultsTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir (declared first) exists before Context()
    // reads its path in the files initializer. The message table is loaded before any test body
    // runs, so the command's message boxes and the expected texts in the assertions come from the
    // same table.
    FileFaultsTest()
        : editor(score, state, doc.DirtyFlag, prompter, commands, &status),
          acc(editor, &testing::ShippedCatalogue()),
          files(score, doc, state, editor, acc, messages, prompter, dialogs, commands, &status,
                host, Context()) {
        messages.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Message1.mgt"));
    }
    // Both folders point into the temporary directory, so no command can read or write the user's
    // real folders.
    FileCommandsContext Context() {
        FileCommandsContext c;
        c.AppFolder = dir.path() + QStringLiteral("/");
        c.DocumentsFolder = dir.path();
        c.Catalogue = &testing::ShippedCatalogue();
        return c;
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // An exercise on screen, saved once as an answer to keep.hm and changed since.
    void SaveAnAnswer() {
        // A load that raised any box would break every later comparison, so the next line stops
        // the test there.
        files.LoadHarmonyFile(QStringLiteral(QUILLANE_APP_DATA_DIR "/st02.hm"));
        ASSERT_TRUE(prompter.boxes.empty());
        score.Exercise.ClassificationCode = QStringLiteral("a02");  // not a start exercise
        dialogs.answer = Path("keep.hm");
        // After a successful save, kept, shown and entries record the baseline that each fault
        // case is later compared against: the file's bytes, the score's encoding and the folder
        // listing.
        ASSERT_TRUE(files.SaveAsCommand());
        kept = FileBytes(Path("keep.hm"));
        ASSERT_FALSE(kept.isEmpty());
        // The flag is set by hand so that a failed save can be seen to leave it set rather than
        // clear it.
        doc.DirtyFlag = true;
        shown = Shown();
        entries = FolderEntries(dir.path());
    }
    // What a save would write of the score on screen.
    QByteArray Shown() {
        // An encoding failure fails the current test through the EXPECT below and yields an empty
        // array, so the later comparisons still run instead of crashing.
        document::AddcolnClass(score);
        document::HarmonyFile file;
        file.Exercise = score.Exercise;
        file.Elements = score.ElementCollection;
        const auto encodedBytes = document::EncodeHarmonyFile(file);
        EXPECT_TRUE(encodedBytes.has_value());
        QByteArray bytes = encodedBytes.value_or(QByteArray());
        return bytes;
    }

    // Declared first and so destroyed last, after every object that may still hold paths inside
    // it.
    QTemporaryDir dir;
    document::Score score;
    document::DocumentState doc;
    EditorState state;
    testing::FakePrompter prompter;
    core::CommandStateTable commands;
    core::MessageTable messages;
    NoStatusBar status;
    OneAnswerDialogs dialogs;
    IScoreWindowHost host;
    NoteEditor editor;
    Accidentals acc;
    FileCommands files;
    QByteArray kept;
    QByteArray shown;
    QStringList entries;
};

enum class SaveFault { DiskFull, UnwritableFolder, TargetIsFolder, TargetIsFifo };

struct SaveCase {
    const char* name;
    SaveFault fault;
    int errorNumber;  // the system's reason the message gives; 0: not a regular file
};
// Lets gtest print the case name instead of the raw bytes of the struct in failure messages.
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveFaults : public FileFaultsTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveFaults, ReportKeepThePreviousFileAndLeaveNoPartialFile) {
    SaveAnAnswer();
    bool saved = true;
    QString saveTarget;  // empty: the file of the score, keep.hm
    switch (GetParam().fault) {
        case SaveFault::DiskFull: {
            // Room for a few bytes only: the save to the same file runs out of space.
            quillane::testing::FileSizeLimit full(64);
            ASSERT_TRUE(full.Ok());
            saved = files.SaveCommand();
            break;
        }
        case SaveFault::UnwritableFolder: {
            // Owner may read and enter the folder but not create entries in it, so a save can
            // neither write a new file there nor replace keep.hm.
            ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            {
                // A process that overrides file permissions would ignore the read-only folder. If
                // the override cannot be dropped, write permission is restored before skipping so
                // the temporary directory can still be removed.
                quillane::testing::WithoutFileOverride asUser;
                if (!asUser.Ok()) {
                    QFile::setPermissions(dir.path(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                    GTEST_SKIP() << "cannot drop the file-permission override";
                }
                saved = files.SaveCommand();
            }
            // Restored on the normal path for the same reason: without write permission the
            // directory could not be cleaned up at teardown.
            QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            break;
        }
        case SaveFault::TargetIsFolder:
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.hm")));
            // The listing is taken again after planting folder.hm, so the final check expects the
            // planted entry and nothing more.
            entries = FolderEntries(dir.path());
            dialogs.answer = saveTarget = Path("folder.hm");
            saved = files.SaveAsCommand();
            EXPECT_TRUE(QFileInfo(Path("folder.hm")).isDir());
            break;
        case SaveFault::TargetIsFifo:
            ASSERT_TRUE(quillane::testing::MakeFifo(Path("pipe.hm")));
            entries = FolderEntries(dir.path());
            dialogs.answer = saveTarget = Path("pipe.hm");
            saved = files.SaveAsCommand();
            // The pipe must not have been replaced by a regular file.
            EXPECT_FALSE(QFileInfo(Path("pipe.hm")).isFile());
            break;
    }
    EXPECT_FALSE(saved);
    // One box, in Japanese, naming the file and the reason.
    ASSERT_EQ(prompter.boxes.size(), 1U);
    const QString text = prompter.boxes[0].text;
    // An empty saveTarget means the cases that call SaveCommand, which write back to keep.hm.
    const QString target = saveTarget.isEmpty() ? Path("keep.hm") : saveTarget;
    // Each part of the message is ended by CRLF: the heading text, then the path, then the reason.
    EXPECT_TRUE(text.startsWith(messages.Text(54) + QStringLiteral("\r\n") + target + "\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(GetParam().errorNumber != 0
                                  ? core::SystemErrorText(GetParam().errorNumber)
                                  : QStringLiteral("通常のファイルではありません")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(messages.Text(55) + QStringLiteral("\r\n") + messages.Text(56)));
    // The path is removed first because the temporary folder's path may hold Latin letters. After
    // that, any Latin letter left would mean some part of the box, including the system error
    // text, was not in Japanese.
    EXPECT_FALSE(QString(text).remove(target).contains(QRegularExpression("[A-Za-z]")))
        << text.toStdString();
    EXPECT_EQ(FileBytes(Path("keep.hm")), kept);
    EXPECT_EQ(FolderEntries(dir.path()), entries);
    // The score stays changed, bound to the file it was saved to, with its save count.
    EXPECT_TRUE(doc.DirtyFlag);
    EXPECT_EQ(doc.CurrentFilePath, Path("keep.hm"));
    // Comparing encodings checks that the score itself, not just the flag, is untouched by the
    // failed save.
    EXPECT_EQ(Shown(), shown);
}

// Room for a few bytes is a file size limit, which the system reports as a file too large.
INSTANTIATE_TEST_SUITE_P(
    Saving, SaveFaults,
    ::testing::Values(SaveCase{"DiskFull", SaveFault::DiskFull, EFBIG},
                      SaveCase{"UnwritableFolder", SaveFault::UnwritableFolder, EACCES},
                      SaveCase{"TargetIsFolder", SaveFault::TargetIsFolder, EISDIR},
                      SaveCase{"TargetIsFifo", SaveFault::TargetIsFifo, 0}),
    [](const auto& info) { return std::string(info.param.name); });

enum class OpenFault { Vanished, Folder, Fifo, Huge, Unreadable };

struct OpenCase {
    const char* name;
    OpenFault fault;
    const char* says;  // part of the message shown
};
void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenFaults : public FileFaultsTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenFaults, ReportAndLeaveTheScoreAsItWas) {
    SaveAnAnswer();
    // Saving again clears the changed flag that SaveAnAnswer set, so the final check that
    // DirtyFlag is still false shows the failed open did not touch it.
    ASSERT_TRUE(files.SaveCommand());
    const QString path = Path("chosen.hm");
    // The bytes of a valid file, used as the start of the huge file so that it fails only for its
    // size and not for its content.
    const QByteArray head = FileBytes(QStringLiteral(QUILLANE_APP_DATA_DIR "/st01.hm"));
    switch (GetParam().fault) {
        case OpenFault::Vanished:
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLANE_APP_DATA_DIR "/st01.hm"), path));
            // The hook runs inside the dialog, after a path is chosen but before the command opens
            // it, so the file is gone exactly when it is opened.
            dialogs.beforeAnswer = [&] { QFile::remove(path); };
            break;
        case OpenFault::Folder:
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("chosen.hm")));
            break;
        case OpenFault::Fifo:
            ASSERT_TRUE(quillane::testing::MakeFifo(path));
            break;
        case OpenFault::Huge:
            // 100 × 1024 × 1024 = 104857600 bytes, written sparse so the test uses little real
            // disk space.
            ASSERT_TRUE(quillane::testing::MakeSparseFile(path, head, 100 * 1024 * 1024));
            break;
        case OpenFault::Unreadable:
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLANE_APP_DATA_DIR "/st01.hm"), path));
            // An empty permission set: nobody may read, write or execute the file.
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
            break;
    }
    // Taken after the setup, so only the open command itself can change the score.
    const QByteArray before = Shown();
    dialogs.answer = path;
    {
        // A wait on the FIFO would hang here until the test's timeout.
        quillane::testing::WithoutFileOverride asUser;
        // Here the open can only run as a plain user, so a failure to drop the override stops the
        // test instead of skipping it.
        ASSERT_TRUE(asUser.Ok());
        files.OpenCommand();
    }
    ASSERT_EQ(prompter.boxes.size(), 1U);
    const QString text = prompter.boxes[0].text;
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    // For Vanished the expected part is empty, which any text contains, so only the path check
    // above applies.
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().says))) << text.toStdString();
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(doc.CurrentFilePath, Path("keep.hm"));
    EXPECT_FALSE(doc.DirtyFlag);
}

INSTANTIATE_TEST_SUITE_P(
    Opening, OpenFaults,
    ::testing::Values(OpenCase{"Vanished", OpenFault::Vanished, ""},
                      OpenCase{"Folder", OpenFault::Folder, "フォルダー"},
                      OpenCase{"Fifo", OpenFault::Fifo, "通常のファイルではありません"},
                      OpenCase{"Huge", OpenFault::Huge, "大きすぎます"},
                      OpenCase{"Unreadable", OpenFault::Unreadable, "開けません"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane::editor
