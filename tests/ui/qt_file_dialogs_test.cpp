// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_file_dialogs.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "test_app.h"

namespace quillane::ui {
namespace {

using testing::App;

TEST(QtFileDialogs, DefaultSuffixComesFromTheFirstPattern) {
    EXPECT_EQ(QtFileDialogs::DefaultSuffix("Harmony file (*.hm)|*.hm"), "hm");
    EXPECT_EQ(QtFileDialogs::DefaultSuffix("Answer (*.asn)|*.asn;*.txt"), "asn");
    EXPECT_EQ(QtFileDialogs::DefaultSuffix("All files|*.*"), "");
    EXPECT_EQ(QtFileDialogs::DefaultSuffix("no pattern"), "");
}

TEST(QtFileDialogs, ANameTypedWithoutExtensionIsSavedWithTheFiltersOne) {
    App();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtFileDialogs dialogs(nullptr);
    document::FileDialogRequest request;
    request.Title = QStringLiteral("課題として保存");
    request.Folder = dir.path();
    request.FileName = QStringLiteral("T01");
    request.Filter = QStringLiteral("Harmony file (*.hm)|*.hm");
    request.OverwritePrompt = true;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The name field holds "T01" as proposed: accept it as a user pressing Save would.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<QString> path = dialogs.SaveFileName(request);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, dir.filePath(QStringLiteral("T01.hm")));
}

// A folder holding special files beside harmony files: a FIFO, which blocks whoever opens it
// for reading until a writer comes, and files whose name says nothing of their type (their
// content would have to be read to tell it, and a kernel file may block that read for good).
// The folder is watched for files being opened.
class FolderWithSpecialFiles : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600),
                  0);
        for (const char* name : {"answer.hm", "notes", "kmsg"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("Velmarine");
        }
        watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(),
                                    IN_OPEN | IN_ACCESS),
                  0);
    }
    void TearDown() override {
        if (watch >= 0) {
            close(watch);
        }
    }

    // The files of the folder opened or read since the watch began.
    QStringList FilesOpened() const {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = read(watch, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && !(event->mask & IN_ISDIR)) {
                    names << QString::fromLocal8Bit(event->name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        names.removeDuplicates();
        return names;
    }

    // Runs a dialog call while a timer waits for the dialog to list the folder, asks the
    // listing for every column and icon of every entry as a view painting it would, and then
    // cancels the dialog. Returns the names the listing held.
    QStringList ListAndCancel(const std::function<void()>& runDialog) {
        QStringList listed;
        QTimer timer;
        int polls = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
            if (!model) {
                return;
            }
            const QModelIndex folder = model->index(dir.path());
            if (model->rowCount(folder) < 3 && ++polls < 300) {
                return;  // still listing
            }
            for (int r = 0; r < model->rowCount(folder); ++r) {
                for (int c = 0; c < model->columnCount(folder); ++c) {
                    const QModelIndex cell = model->index(r, c, folder);
                    model->data(cell, Qt::DisplayRole);
                    model->data(cell, Qt::DecorationRole);
                }
                listed << model->index(r, 0, folder).data().toString();
            }
            timer.stop();
            dialog->reject();
        });
        timer.start(10);
        runDialog();
        listed.sort();
        return listed;
    }

    QTemporaryDir dir;
    int watch = -1;
};

TEST_F(FolderWithSpecialFiles, SaveAndOpenDialogsListItWithoutOpeningAFile) {
    QtFileDialogs dialogs(nullptr);
    document::FileDialogRequest request;
    request.Title = QStringLiteral("保存");
    request.Folder = dir.path();
    request.Filter = QStringLiteral("All files|*");
    request.OverwritePrompt = true;
    const QStringList files{QStringLiteral("answer.hm"), QStringLiteral("kmsg"),
                            QStringLiteral("notes")};

    std::optional<QString> chosen = QStringLiteral("unset");
    EXPECT_EQ(ListAndCancel([&] { chosen = dialogs.SaveFileName(request); }), files);
    EXPECT_FALSE(chosen.has_value());
    EXPECT_EQ(FilesOpened().join(u',').toStdString(), "");

    request.Title = QStringLiteral("Open");
    chosen = QStringLiteral("unset");
    EXPECT_EQ(ListAndCancel([&] { chosen = dialogs.OpenFileName(request); }), files);
    EXPECT_FALSE(chosen.has_value());
    EXPECT_EQ(FilesOpened().join(u',').toStdString(), "");
}

}  // namespace
}  // namespace quillane::ui
