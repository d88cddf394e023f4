#include "ui/qt_file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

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

}  // namespace
}  // namespace quillane::ui
