// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "test_app.h"

namespace quillane::ui {
namespace {

using testing::App;

TEST(QtTranslations, StandardButtonsAndFileDialogsSpeakJapanese) {
    // The translations go onto the shared application object, so the box and the dialog built
    // below pick them up; the test stops at once if they cannot be installed.
    ASSERT_TRUE(InstallQtJapaneseTranslations(App()));

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No |
                           QMessageBox::Cancel);
    // The expected texts keep their "&" mnemonics, which Qt shows as the underlined Y and N.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));

    QFileDialog dialog;
    // Only Qt's own dialog is built from widgets with QLabel children; a native dialog would have
    // no labels to find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("ファイル名(&N):")))
        << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("ファイルの種類:")))
        << labels.join(u'|').toStdString();
}

}  // namespace
}  // namespace quillane::ui
