// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEngineCore>
#include <QHelpLink>

#include "app/view/help_window.h"

namespace quillane::app::view {
namespace {

const QString kCollection = QStringLiteral(QUILLANE_APP_DATA_DIR "/help/ZMR.qhc");

// The help built with the program holds every page and answers the keyword search.
TEST(HelpCollection, HoldsThePagesAndTheKeywords) {
    QHelpEngineCore core(kCollection);
    core.setReadOnly(true);
    ASSERT_TRUE(core.setupData()) << core.error().toStdString();
    ASSERT_EQ(core.registeredDocumentations(), QStringList{"org.quillane.help"});
    EXPECT_EQ(core.files("org.quillane.help", QString(), "html").size(), 7);
    for (const char* keyword : {"添削", "全画面表示", "ヒント", "調名の言語", "ショートカット"}) {
        const QList<QHelpLink> links = core.documentsForKeyword(QString::fromUtf8(keyword));
        ASSERT_FALSE(links.isEmpty()) << keyword;
        EXPECT_FALSE(core.fileData(links.first().url).isEmpty()) << keyword;
    }
}

TEST(HelpCollection, AMissingCollectionIsReportedNotShown) {
    static int argc = 1;
    static char name[] = "app_widget_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        new QApplication(argc, argv);  // kept to the end of the program, as the other tests do
    }
    HelpWindow missing(QStringLiteral("/nonexistent/ZMR.qhc"));
    EXPECT_FALSE(missing.Ok());
}

}  // namespace
}  // namespace quillane::app::view
