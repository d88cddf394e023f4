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
#include "widget_app.h"
#include "render/score_glyphs.h"
#include "playback/midi_output.h"

namespace quillane::app::view::testing {

using app::testing::App;
using app::testing::FakePrompter;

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

// The program as main builds it over a copy of the data folder (the message, hint and chord
// tables, the music font and the toolbar pictures), sounding into `device`. Start runs the
// start-up sequence; the frame closes without asking when the rig goes.
struct RigOptions {
    bool author = false;         // started with --author
    bool startExercise = false;  // st01.hm in the data folder: start-up opens it
};

class ProgramRig {
public:
    explicit ProgramRig(playback::IMidiOutput& device, RigOptions options = {})
        : midi(device, prompter, state.messages) {
        const QDir data(QStringLiteral(QUILLANE_APP_DATA_DIR));
        EXPECT_TRUE(QDir(m_appDir.path()).mkpath("icons"));
        QStringList files = {"Message1.mgt", "Chord2.crd", "Hint.mgt", "bravura.otf"};
        if (options.startExercise) {
            files << "st01.hm";
        }
        for (const QString& name : files) {
            EXPECT_TRUE(QFile::copy(data.filePath(name), m_appDir.filePath(name)))
                << name.toStdString();
        }
        for (const QString& name : QDir(data.filePath("icons")).entryList({"*.svg"}, QDir::Files)) {
            EXPECT_TRUE(
                QFile::copy(data.filePath("icons/" + name), m_appDir.filePath("icons/" + name)));
        }
        state.shell.AppFolder = m_appDir.path() + '/';
        state.shell.SettingsPath = m_config.filePath("ZMRcontents.cfg");
        state.shell.AuthorMode = options.author;
        const QString family =
            render::LoadMusicFont(state.shell.AppFolder + QStringLiteral("bravura.otf"));
        windows = std::make_unique<ShellWindows>(state, prompter, dispatcher, family);
        shell = std::make_unique<Shell>(state, prompter, dispatcher, midi, *windows);
        windows->SetShell(shell.get());
        shell->RegisterCommands();
    }
    ProgramRig(const ProgramRig&) = delete;
    ProgramRig& operator=(const ProgramRig&) = delete;

    ~ProgramRig() {
        if (windows && windows->Frame()) {
            windows->Frame()->CloseWithoutAsking();
        }
        shell.reset();
        windows.reset();
        QTest::qWait(20);
    }

    // The start-up sequence as main runs it; false when it failed.
    bool Start() { return RunStartup(state, *windows, prompter, midi); }

    QApplication& app = App();  // first: every window needs the application
    ProgramState state;
    FakePrompter prompter;
    playback::MidiOutput midi;
    CommandDispatcher dispatcher{prompter};
    std::unique_ptr<ShellWindows> windows;
    std::unique_ptr<Shell> shell;

private:
    QTemporaryDir m_config;
    QTemporaryDir m_appDir;
};

// The device of a program that sounds nowhere; a base, so that it exists before the rig.
struct SilentDevice {
    playback::NoMidiDevice device;
};

// The program with a start exercise and an exercise of the library to open from a folder of
// its own, every modal dialog answered.
class RunningProgram : private SilentDevice, public ProgramRig {
public:
    // exerciseName: a harmony file of the library (contents/ex).
    RunningProgram(bool author, const char* exerciseName)
        : ProgramRig(device, {.author = author, .startExercise = true}) {
        const QDir data(QStringLiteral(QUILLANE_APP_DATA_DIR));
        exercise = m_exerciseDir.filePath(QString::fromLatin1(exerciseName));
        EXPECT_TRUE(QFile::copy(data.filePath("contents/ex/" + QString::fromLatin1(exerciseName)),
                                exercise));
    }
    // Starts the program and opens the exercise; false when either fails.
    bool StartWithExercise() {
        if (!Start()) {
            return false;
        }
        QTest::qWait(20);
        const bool deferred = state.session.LoadHarmonyFile(exercise);
        QTest::qWait(20);
        return !deferred && state.document.CurrentFilePath == exercise;
    }
    // Runs a menu command as its item does.
    void Run(const char* command) {
        windows->Frame()->Action(QString::fromLatin1(command))->trigger();
        QTest::qWait(30);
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

    ModalCloser closer;
    QString exercise;

private:
    QTemporaryDir m_exerciseDir;
};

}  // namespace quillane::app::view::testing
