// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole program in a test, as main builds it, with its modal dialogs answered.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/command_map.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/view/shell_windows.h"
#include "fakes.h"
#include "render/score_glyphs.h"

namespace quillane::app::view::testing {

using app::testing::FakePrompter;

inline QApplication& App() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *existing;
    }
    static int argc = 1;
    static char name[] = "app_widget_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Closes whatever modal dialog is open, every 20 ms, and remembers which it closed. A dialog
// that `answer` takes (it returns true) is left to it instead.
class ModalCloser {
public:
    ModalCloser() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                return;
            }
            closed << QString::fromLatin1(modal->metaObject()->className());
            if (answer && answer(modal)) {
                return;
            }
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
        });
        m_timer.start(20);
    }
    QStringList closed;
    std::function<bool(QWidget* dialog)> answer;

private:
    QTimer m_timer;
};

// The program as main builds it, over a copy of the data folder, with an exercise of the
// library to open from a folder of its own.
class RunningProgram {
public:
    // exerciseName: a harmony file of the library (contents/ex).
    RunningProgram(bool author, const char* exerciseName) {
        const QDir data(QStringLiteral(QUILLANE_APP_DATA_DIR));
        EXPECT_TRUE(QDir(m_appDir.path()).mkpath("icons"));
        for (const char* name :
             {"Message1.mgt", "Chord2.crd", "Hint.mgt", "bravura.otf", "st01.hm"}) {
            EXPECT_TRUE(QFile::copy(data.filePath(name), m_appDir.filePath(name))) << name;
        }
        for (const QString& name : QDir(data.filePath("icons")).entryList({"*.svg"}, QDir::Files)) {
            EXPECT_TRUE(
                QFile::copy(data.filePath("icons/" + name), m_appDir.filePath("icons/" + name)));
        }
        exercise = m_exerciseDir.filePath(QString::fromLatin1(exerciseName));
        EXPECT_TRUE(QFile::copy(data.filePath("contents/ex/" + QString::fromLatin1(exerciseName)),
                                exercise));
        state.shell.AppFolder = m_appDir.path() + '/';
        state.shell.SettingsPath = m_config.filePath("ZMRcontents.cfg");
        state.shell.AuthorMode = author;
        const QString family =
            render::LoadMusicFont(state.shell.AppFolder + QStringLiteral("bravura.otf"));
        windows = std::make_unique<ShellWindows>(state, prompter, dispatcher, family);
        shell = std::make_unique<Shell>(state, prompter, dispatcher, midi, *windows);
        windows->SetShell(shell.get());
        shell->RegisterCommands();
    }
    // Starts the program and opens the exercise; false when either fails.
    bool StartWithExercise() {
        if (!RunStartup(state, *windows, prompter, midi)) {
            return false;
        }
        QTest::qWait(20);
        const bool deferred = state.hooks.LoadHarmonyFile(exercise);
        QTest::qWait(20);
        return !deferred && state.document.CurrentFilePath == exercise;
    }
    // Runs a menu command as its item does.
    void Run(const char* command) {
        windows->Frame()->Action(QString::fromLatin1(command))->trigger();
        QTest::qWait(30);
    }

    ~RunningProgram() {
        if (windows && windows->Frame()) {
            windows->Frame()->CloseWithoutAsking();
        }
        shell.reset();
        windows.reset();
        QTest::qWait(20);
    }

    // Whether a person can reach the item: it and every menu holding it are shown.
    bool Reachable(const MenuEntry& entry) const {
        if (!state.commands.IsVisible(entry.name)) {
            return false;
        }
        for (const MenuEntry* menu = FindMenuEntry(entry.parent); menu != nullptr;
             menu = FindMenuEntry(menu->parent)) {
            if (!state.commands.IsVisible(menu->name)) {
                return false;
            }
        }
        return true;
    }

    QApplication& app = App();  // first: the closer's timer needs the application
    ProgramState state;
    FakePrompter prompter;
    playback::NoMidiDevice device;
    playback::MidiOutput midi{device, prompter, state.messages};
    CommandDispatcher dispatcher{prompter};
    ModalCloser closer;
    std::unique_ptr<ShellWindows> windows;
    std::unique_ptr<Shell> shell;
    QString exercise;

private:
    QTemporaryDir m_config;
    QTemporaryDir m_appDir;
    QTemporaryDir m_exerciseDir;
};

}  // namespace quillane::app::view::testing
