// Quillane: the program's entry point. Resolves the application folder, reads the command
// line, sets up the fonts and runs the start-up sequence; the message loop does the rest.

#include <QApplication>
#include <QDir>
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
#include "document/settings_record.h"
#include "editor/author_login.h"
#include "editor/view/score_glyphs.h"
#include "playback/midi_output.h"
#include "ui/qt_prompter.h"
#include "ui/qt_translations.h"

using namespace quillane;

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
    state.shell.AuthorMode = commandLine.author;
    state.shell.CommandLinePath = commandLine.file;
    state.shell.MidiPortName = commandLine.midiPort;
    QApplication::setWindowIcon(
        ProgramIcon(state.shell.AppFolder + QStringLiteral("icons/Quillane.svg")));

    const QString musicFont =
        editor::view::LoadMusicFont(state.shell.AppFolder + QStringLiteral("bravura.otf"));

    ui::QtPrompter prompter;
    playback::NoMidiDevice device;
    playback::MidiOutput midi(device, prompter, state.messages);
    app::CommandDispatcher dispatcher(prompter);
    app::view::ShellWindows windows(state, prompter, dispatcher, musicFont);
    app::Shell shell(state, prompter, dispatcher, midi, windows);
    windows.SetShell(&shell);
    shell.RegisterCommands();

    if (!app::RunStartup(state, windows, prompter, midi)) {
        return 0;
    }
    prompter.SetParent(windows.Frame());
    QTimer::singleShot(0, &windows, [&windows] { windows.ActivateScoreWindow(); });
    return QApplication::exec();
}
