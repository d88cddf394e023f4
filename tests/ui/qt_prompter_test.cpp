// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "test_app.h"

#include "ui/qt_prompter.h"

namespace quillane::ui {
namespace {

using testing::App;

using core::IPrompter;

// The look of a message box, captured while it was up, so each test can compare the text, title,
// icon and standard buttons with what Show was asked for.
struct Seen {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Shows a box and presses `press` in it as soon as it is up; returns the answer and what the
// box looked like.
IPrompter::Answer ShowAndPress(QtPrompter& prompter, const QString& text, IPrompter::Icon icon,
                               IPrompter::Buttons buttons, const QString& title,
                               QMessageBox::StandardButton press, Seen& seen) {
    // Show runs the box modally and returns only once a button is pressed, so the box can be read
    // and pressed only from a timer whose ticks run inside that modal loop.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Until the box is up there is no modal message box, so the tick does nothing and the next
        // tick, 10 ms later, tries again.
        if (box == nullptr) {
            return;
        }
        // The timer is stopped before the click, so no later tick acts on the closing box or on
        // the box of the next case.
        timer.stop();
        seen = {box->text(), box->windowTitle(), box->icon(), box->standardButtons()};
        box->button(press)->click();
    });
    timer.start();
    return prompter.Show(text, icon, buttons, title);
}

TEST(QtPrompter, ShowsTheBoxAsAskedAndReturnsThePressedButton) {
    App();
    QtPrompter prompter;
    struct Case {
        IPrompter::Buttons buttons;
        QMessageBox::StandardButtons expected;
        QMessageBox::StandardButton press;
        IPrompter::Answer answer;
    };
    // Each case pairs a button set with the QMessageBox buttons it must show and with the answer
    // that one pressed button must return; for example, YesNoCancel shows Yes, No and Cancel, and
    // pressing No gives Answer::No.
    const Case cases[] = {
        {IPrompter::Buttons::Ok, QMessageBox::Ok, QMessageBox::Ok, IPrompter::Answer::Ok},
        {IPrompter::Buttons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
         IPrompter::Answer::Cancel},
        {IPrompter::Buttons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
         IPrompter::Answer::Yes},
        {IPrompter::Buttons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::No, IPrompter::Answer::No},
    };
    for (const Case& c : cases) {
        Seen seen;
        const IPrompter::Answer answer =
            ShowAndPress(prompter, "a", IPrompter::Icon::Question, c.buttons, "T", c.press, seen);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen.buttons, c.expected);
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.title, "T");
    }
}

TEST(QtPrompter, BreaksLinesAtCarriageReturnsAndTitlesWithTheFrameCaption) {
    App();
    QtPrompter prompter;
    Seen seen;
    ShowAndPress(prompter, QStringLiteral("一行目\r二行目\r\n三行目"), IPrompter::Icon::Warning,
                 IPrompter::Buttons::Ok, QString(), QMessageBox::Ok, seen);
    // A lone "\r" and a "\r\n" each become a single "\n", so the three lines stay three lines and
    // no blank line appears between them.
    EXPECT_EQ(seen.text, QStringLiteral("一行目\n二行目\n三行目"));
    // The title was passed empty, so the box takes the frame caption instead.
    EXPECT_EQ(seen.title, "Quillane");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
}

}  // namespace
}  // namespace quillane::ui
