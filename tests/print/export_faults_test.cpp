// SPDX-License-Identifier: GPL-3.0-or-later
// Faults of the file system met by the bitmap export: each shows why, the bitmap exported
// before stays byte for byte and no partial file is left beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "../fault_injection.h"
#include "print/export_flow.h"

namespace quillane::print {
namespace {

using quillane::testing::FileBytes;
using quillane::testing::FolderEntries;

// Answers every save dialog with the same path, so the second export targets whatever the fault
// left there.
class OneAnswerDialogs : public document::IFileDialogs {
public:
    std::optional<QString> SaveFileName(const document::FileDialogRequest&) override {
        return answer;
    }
    std::optional<QString> OpenFileName(const document::FileDialogRequest&) override { return {}; }
    std::optional<QString> answer;
};

class RecordingPrompter : public core::IPrompter {
public:
    Answer Show(const QString& text, Icon, Buttons, const QString&) override {
        shown << text;
        return Answer::Ok;
    }
    void Beep() override {}
    QStringList shown;
};

class NoProgress : public IProgressStrip {
public:
    void Show() override {}
    void SetText(const QString&) override {}
    void SetShare(double) override {}
    void Hide() override {}
};

enum class Fault { DiskFull, UnwritableFolder, TargetIsFolder, TargetIsFifo };

class ExportFaults : public ::testing::TestWithParam<Fault> {};

// A first export writes a good bitmap; the picture is then changed and exported again under the
// fault, and the old bytes must remain.
TEST_P(ExportFaults, ShowWhyAndKeepThePreviousBitmap) {
    QTemporaryDir dir;
    // A page of 800 x 40 with a black frame: a bitmap of some 4 kB.
    std::vector<uint32_t> pixels(800 * 40, 0xFFFFFFFF);
    for (int x = 0; x < 800; ++x) {
        pixels[static_cast<size_t>(x)] = pixels[static_cast<size_t>(39 * 800 + x)] = 0xFF000000;
    }
    const PictureView picture{800, 40, pixels.data(), 800};
    document::DocumentState doc;
    OneAnswerDialogs dialogs;
    RecordingPrompter prompter;
    NoProgress progress;
    dialogs.answer = dir.filePath(QStringLiteral("page.bmp"));
    ASSERT_EQ(ExportBitmap(picture, false, doc, QStringLiteral("a01"), dialogs, prompter, progress),
              ExportOutcome::Written);
    const QByteArray kept = FileBytes(*dialogs.answer);
    ASSERT_GT(kept.size(), 4000);
    // Pixel 400 lies in the black top row, so a replaced file would differ from the kept one.
    pixels[400] = 0xFFFFFFFF;  // the new picture differs

    ExportOutcome outcome = ExportOutcome::Written;
    const auto run = [&] {
        outcome =
            ExportBitmap(picture, false, doc, QStringLiteral("a01"), dialogs, prompter, progress);
    };
    switch (GetParam()) {
        case Fault::DiskFull: {
            // A limit of 1024 bytes is below the 4062 the bitmap needs; it applies only within
            // this block.
            quillane::testing::FileSizeLimit full(1024);
            ASSERT_TRUE(full.Ok());
            run();
            break;
        }
        case Fault::UnwritableFolder: {
            // Write permission on the folder is removed for the run and given back afterwards so
            // the temporary folder can be deleted.
            ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            {
                quillane::testing::WithoutFileOverride asUser;
                ASSERT_TRUE(asUser.Ok());
                run();
            }
            QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            break;
        }
        case Fault::TargetIsFolder:
            // A folder named like the bitmap takes the place of the target and must still be a
            // folder after the failed write.
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
            dialogs.answer = dir.filePath(QStringLiteral("folder.bmp"));
            run();
            EXPECT_TRUE(QFileInfo(*dialogs.answer).isDir());
            break;
        case Fault::TargetIsFifo:
            // A FIFO takes the place of the target; after the export it must not have become a
            // regular file.
            ASSERT_TRUE(quillane::testing::MakeFifo(dir.filePath(QStringLiteral("pipe.bmp"))));
            dialogs.answer = dir.filePath(QStringLiteral("pipe.bmp"));
            run();
            EXPECT_FALSE(QFileInfo(*dialogs.answer).isFile());
            break;
    }
    // Listed right after the run, so any file left by a failed write shows up.
    const QStringList entries = FolderEntries(dir.path());
    EXPECT_EQ(outcome, ExportOutcome::Failed);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_FALSE(prompter.shown[0].isEmpty());
    EXPECT_EQ(FileBytes(dir.filePath(QStringLiteral("page.bmp"))), kept);
    // Only the earlier bitmap and the fault's own folder or FIFO: no temporary file.
    for (const QString& name : entries) {
        EXPECT_TRUE(name == QStringLiteral("page.bmp") || name == QStringLiteral("folder.bmp") ||
                    name == QStringLiteral("pipe.bmp"))
            << name.toStdString();
    }
}

// Entries must follow the order of the Fault enumerators, since the value is used as the index.
std::string FaultName(const ::testing::TestParamInfo<Fault>& info) {
    static const char* const kNames[] = {"DiskFull", "UnwritableFolder", "TargetIsFolder",
                                         "TargetIsFifo"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Saving, ExportFaults,
                         ::testing::Values(Fault::DiskFull, Fault::UnwritableFolder,
                                           Fault::TargetIsFolder, Fault::TargetIsFifo),
                         FaultName);

}  // namespace
}  // namespace quillane::print
