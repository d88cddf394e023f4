// Quillane: the program's entry point. Resolves the application folder, reads the command
// line, sets up the fonts and runs the start-up sequence; the message loop does the rest.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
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
#include "playback/devices/midi_device_choice.h"
#include "playback/midi_output.h"
#include "ui/qt_prompter.h"

using namespace quillane;

int main(int argc, char* argv[]) {
    // --set-author-password: store the author password reference and end, without a window.
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--set-author-password") {
            QCoreApplication core(argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("Quillane"));
            return editor::SetAuthorPasswordInteractively(editor::AuthorPasswordStore(), stdin,
                                                          stdout);
        }
    }

    // The play clock needs sub-millisecond timers: the glib event loop rounds every wait up to
    // a whole millisecond, Qt's own loop does not. A user's own choice is kept.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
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
    // --midi-port NAME: play through that ALSA sequencer port, remembered for later runs;
    // an empty name returns to the built-in synthesizer.
    const QCommandLineOption midiPort(QStringLiteral("midi-port"),
                                      QStringLiteral("ALSA sequencer port to play through"),
                                      QStringLiteral("name"));
    parser.addOption(midiPort);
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
    const QString configFolder = QFileInfo(state.shell.SettingsPath).absolutePath();
    if (parser.isSet(midiPort)) {
        playback::devices::RememberMidiPort(configFolder, parser.value(midiPort));
    }
    const std::unique_ptr<playback::IMidiOutput> device = playback::devices::ChooseMidiDevice(
        parser.isSet(midiPort) ? parser.value(midiPort)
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
    prompter.SetParent(windows.Frame());
    QTimer::singleShot(0, &windows, [&windows] { windows.ActivateScoreWindow(); });
    return QApplication::exec();
}
