// SPDX-License-Identifier: GPL-3.0-or-later
// The correction window's place line: it fits its panel for every pair of voices and every
// measure number a score can have.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "correction/result_display.h"
#include "correction/view/correction_window.h"
#include "widget_app.h"

namespace quillane::correction::view {
namespace {

using app::testing::App;

TEST(CorrectionWindowWhereLine, FitsThePanelForEveryPairOfVoicesUpToMeasure999) {
    App();
    CorrectionWindow window;
    window.show();
    QStringList voices;
    for (int v = 4; v >= 1; --v) {
        voices << VoiceName(v);
    }
    QStringList places;
    for (int a = 0; a < voices.size(); ++a) {
        places << voices[a];
        for (int b = a + 1; b < voices.size(); ++b) {
            places << voices[a] + QStringLiteral("と") + voices[b];
        }
    }
    for (int measure : {1, 10, 100, 888, 999}) {
        for (const QString& place : places) {
            ResultDisplay d;
            d.headline = QStringLiteral("連続５度です。");
            d.where = QStringLiteral("第%1小節 第%2拍：").arg(measure).arg(4) + place;
            d.panelHeight = kExplanationTop + kExplanationHeight + kWhereHeight;
            window.ShowDisplay(d);
            const QLabel* where = window.lblCorWhere();
            const QWidget* panel = where->parentWidget();
            SCOPED_TRACE(d.where.toStdString());
            ASSERT_TRUE(where->isVisible());
            // The whole text, broken only after the colon.
            const QString shown = where->text();
            EXPECT_EQ(QString(shown).remove(u'\n'), d.where);
            for (const QString& line : shown.split(u'\n').mid(0, shown.count(u'\n'))) {
                EXPECT_TRUE(line.endsWith(u'：') || line.endsWith(u'、')) << line.toStdString();
            }
            // The label shows all of it and lies inside its panel and the window.
            EXPECT_LE(where->sizeHint().width(), where->width());
            EXPECT_LE(where->sizeHint().height(), where->height());
            EXPECT_LE(where->geometry().bottom(), panel->height());
            EXPECT_LE(where->geometry().right(), window.width());
        }
    }
}

}  // namespace
}  // namespace quillane::correction::view
