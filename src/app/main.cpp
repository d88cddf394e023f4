// SPDX-License-Identifier: GPL-3.0-or-later
// Quillane: the program's entry point. Resolves the application folder, reads the command
// line, sets up the fonts and runs the start-up sequence; the message loop does the rest.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTimer>
#include <cstdio>

#include "app/command_dispatcher.h"
#include "app/command_line.h"
#include "app/program_state.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/view/shell_windows.h"
#include "app/view/test_driver.h"
#include "app/view_settings.h"
#include "document/settings_record.h"
#include "editor/author_login.h"
#include "playback/devices/midi_device_choice.h"
#include "playback/midi_output.h"
#include "record/progress_store.h"
#include "render/score_glyphs.h"
#include "ui/qt_prompter.h"
#include "ui/qt_translations.h"
#include "ui/scripted_prompter.h"

#include <unistd.h>

using namespace quillane;

#if defined(__SANITIZE_ADDRESS__)
// Chromium inside the web engine frees some of its own objects through a base type with a
// sized delete; the sanitizer build must not stop on that.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif

namespace {

// The program's icon from its picture in the data folder (the installed desktop entry finds
// the same picture in the icon theme); a null icon when the picture cannot be read.
QIcon ProgramIcon(const QString& svgPath) {
    QIcon icon;
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        return icon;
    }
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The web engine's sandbox stays on for a normal user; Chromium refuses to start it as
    // root, so only then is it switched off.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    // The command line is read before any window exists, so --help, --version and refused
    // arguments answer on a terminal without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const app::CommandLine commandLine = app::ParseCommandLine(arguments);
    switch (commandLine.action) {
        case app::CommandLine::Action::Help:
            std::fputs(app::CommandLineHelp().toUtf8().constData(), stdout);
            return 0;
        case app::CommandLine::Action::Version:
            std::fputs(app::VersionText().toUtf8().constData(), stdout);
            return 0;
        case app::CommandLine::Action::Refused:
            std::fputs(QStringLiteral("quillane: %1\n\n%2")
                           .arg(commandLine.error, app::CommandLineHelp())
                           .toUtf8()
                           .constData(),
                       stderr);
            return 2;
        case app::CommandLine::Action::SetAuthorPassword: {
            // Stores the author password reference and ends, without a window.
            QCoreApplication core(argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("Quillane"));
            return editor::SetAuthorPasswordInteractively(editor::AuthorPasswordStore(), stdin,
                                                          stdout);
        }
        case app::CommandLine::Action::Run:
            break;
    }

    // The play clock needs sub-millisecond timers: the glib event loop rounds every wait up to
    // a whole millisecond, Qt's own loop does not. A user's own choice is kept.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
    // The web view shares its OpenGL context with the rest of the program.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLANE_VERSION));
    // Ties the windows to the desktop entry (task bars, Wayland application id).
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLANE_APP_ID));
    // Qt's own buttons and dialogs in Japanese; without the catalogue they stay English.
    ui::InstallQtJapaneseTranslations(application);

    // Japanese menus and texts: a Japanese font behind the desktop's font.
    QFont font = QApplication::font();
    font.setFamilies({font.family(), QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")});
    QApplication::setFont(font);

    app::ProgramState state;
    state.shell.AppFolder = app::ResolveAppFolder(QCoreApplication::applicationDirPath());
    if (state.shell.AppFolder.isEmpty()) {
        // Never the current folder: without a data folder the message file is not found.
        state.shell.AppFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    }
    state.shell.SettingsPath = document::DefaultSettingsFilePath();
    state.shell.ViewSettingsPath = app::UserViewSettingsPath();
    state.shell.ProgressPath = record::DefaultProgressPath();
    state.shell.AuthorMode = commandLine.author;
    state.shell.CommandLinePath = commandLine.file;
    state.shell.MidiPortName = commandLine.midiPort;
    QApplication::setWindowIcon(
        ProgramIcon(state.shell.AppFolder + QStringLiteral("icons/Quillane.svg")));

    const QString musicFont =
        render::LoadMusicFont(state.shell.AppFolder + QStringLiteral("bravura.otf"));

    // A test process drives the program through standard input and answers its boxes there.
    const bool testDriver = qEnvironmentVariable("QUILLANE_TEST_DRIVER") == QStringLiteral("1");
    ui::QtPrompter boxes;
    ui::ScriptedPrompter scripted;
    core::IPrompter& prompter =
        testDriver ? static_cast<core::IPrompter&>(scripted) : static_cast<core::IPrompter&>(boxes);
    const QString configFolder = QFileInfo(state.shell.SettingsPath).absolutePath();
    // --midi-port NAME: play through that ALSA sequencer port, remembered for later runs; an
    // empty name returns to the built-in synthesizer.
    if (state.shell.MidiPortName) {
        playback::devices::RememberMidiPort(configFolder, *state.shell.MidiPortName);
    }
    const std::unique_ptr<playback::IMidiOutput> device = playback::devices::ChooseMidiDevice(
        state.shell.MidiPortName ? *state.shell.MidiPortName
                                 : playback::devices::RememberedMidiPort(configFolder));
    playback::MidiOutput midi(*device, prompter, state.messages);
    app::CommandDispatcher dispatcher(prompter);
    app::view::ShellWindows windows(state, prompter, dispatcher, musicFont);
    app::Shell shell(state, prompter, dispatcher, midi, windows);
    windows.SetShell(&shell);
    shell.RegisterCommands();

    if (!app::RunStartup(state, windows, prompter, midi)) {
        return 0;
    }
    boxes.SetParent(windows.Frame());
    // The web engine has started by now and may have put its own signal dispositions in
    // place; the program's handling of SIGTERM, SIGINT and SIGHUP goes back in after it.
    windows.InstallSignalHandling(true);
    QTimer::singleShot(0, &windows, [&] {
        windows.ActivateScoreWindow();
        if (testDriver) {
            new app::view::TestDriver({state.score, state.document}, dispatcher, windows);
        }
    });
    return QApplication::exec();
}
