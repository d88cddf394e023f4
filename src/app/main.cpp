// Quillane: the program's entry point. Resolves the application folder, reads the command
// line, sets up the fonts and runs the start-up sequence; the message loop does the rest.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFont>
#include <QTimer>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/view/shell_windows.h"
#include "document/settings_record.h"
#include "editor/author_login.h"
#include "editor/view/score_glyphs.h"
#include "playback/midi_output.h"
#include "ui/qt_prompter.h"

#include <unistd.h>

using namespace quillane;

#if defined(__SANITIZE_ADDRESS__)
// Chromium inside the web engine frees some of its own objects through a base type with a
// sized delete; the sanitizer build must not stop on that.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif

int main(int argc, char* argv[]) {
    // The web engine's sandbox stays on for a normal user; Chromium refuses to start it as
    // root, so only then is it switched off.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    // --set-author-password: store the author password reference and end, without a window.
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--set-author-password") {
            QCoreApplication core(argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("Quillane"));
            return editor::SetAuthorPasswordInteractively(editor::AuthorPasswordStore(), stdin,
                                                          stdout);
        }
    }

    // The web view shares its OpenGL context with the rest of the program.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillane"));

    // Japanese menus and texts: a Japanese font behind the desktop's font.
    QFont font = QApplication::font();
    font.setFamilies({font.family(), QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")});
    QApplication::setFont(font);

    // parse() rather than process(): options meant for other parts of Qt are not refused.
    QCommandLineParser parser;
    const QCommandLineOption author(QStringLiteral("author"));
    parser.addOption(author);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("harmony file (*.hm)"));
    parser.parse(QCoreApplication::arguments());

    app::ProgramState state;
    state.shell.AppFolder = app::ResolveAppFolder(QCoreApplication::applicationDirPath());
    if (state.shell.AppFolder.isEmpty()) {
        // Never the current folder: without a data folder the message file is not found.
        state.shell.AppFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    }
    state.shell.SettingsPath = document::DefaultSettingsFilePath();
    state.shell.AuthorMode = parser.isSet(author);
    if (!parser.positionalArguments().isEmpty()) {
        state.shell.CommandLinePath = parser.positionalArguments().constFirst();
    }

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
