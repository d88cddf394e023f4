// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineParser>

namespace quillane::app {

namespace {

// Options that Qt's application objects read themselves: with a value, then without.
const char* const kQtOptionsWithValue[] = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "geometry",
    "qwindowtitle",    "title",
    "qwindowicon",     "icon",
    "display",         "name",
    "style",           "stylesheet",
    "session",
};
// These are registered so that parse accepts them instead of refusing them as unknown options.
// They take no value.
const char* const kQtFlags[] = {"reverse", "widgetcount", "sync", "nograb", "dograb"};

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    // The parser works on a copy, so the caller's list is left as it was.
    QStringList own = arguments;
    const qsizetype webEngine = own.indexOf(QStringLiteral("--webEngineArgs"));
    // Everything from the marker on is cut. For example, {"quillane", "a.hm", "--webEngineArgs",
    // "--x"} becomes {"quillane", "a.hm"}.
    if (webEngine >= 0) {
        own = own.mid(0, webEngine);
    }
    // parse takes the first element as the program's name. A list left empty, for instance when
    // --webEngineArgs came first, gets a name so the parser has one.
    if (own.isEmpty()) {
        own << QStringLiteral("quillane");
    }

    QCommandLineParser parser;
    // Qt's options are single-dash words ("-platform offscreen"); ours read the same either way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption author(QStringLiteral("author"));
    // The option takes a value. "--midi-port" with nothing after it makes parse fail, and the
    // result is Refused.
    const QCommandLineOption midiPort(QStringLiteral("midi-port"), QString(),
                                      QStringLiteral("NAME"));
    const QCommandLineOption setPassword(QStringLiteral("set-author-password"));
    parser.addOptions({help, version, author, midiPort, setPassword});
    // Qt's options are only registered so that parsing accepts them and their values. Nothing from
    // them is copied into the result.
    for (const char* name : kQtOptionsWithValue) {
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    }
    for (const char* name : kQtFlags) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    }

    CommandLine result;
    // parse fails on an unknown option or a missing value. Only action and error are set then;
    // every other field keeps its default.
    if (!parser.parse(own)) {
        result.action = CommandLine::Action::Refused;
        result.error = parser.errorText();
        return result;
    }
    // The actions take precedence in this order, so "-v -h" gives Help. Whatever the action,
    // author, midiPort and file are still filled in below.
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
    } else if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
    } else if (parser.isSet(setPassword)) {
        result.action = CommandLine::Action::SetAuthorPassword;
    }
    result.author = parser.isSet(author);
    if (parser.isSet(midiPort)) {
        result.midiPort = parser.value(midiPort);
    }
    // Only the first positional argument is kept. For example, "quillane a.hm b.hm" opens a.hm.
    if (!parser.positionalArguments().isEmpty()) {
        result.file = parser.positionalArguments().constFirst();
    }
    return result;
}

QString CommandLineHelp() {
    return QStringLiteral(
        "Usage: quillane [OPTIONS] [FILE.hm]\n"
        "\n"
        "Quillane, a tutor for four-part harmony. Opens the harmony file FILE.hm at start;\n"
        "without one, a start exercise chosen at random.\n"
        "\n"
        "Options:\n"
        "  --author               Make the author menu toggle (View Create Menu) reachable\n"
        "  --midi-port NAME       Play through the ALSA sequencer port NAME instead of the\n"
        "                         built-in synthesizer\n"
        "  --set-author-password  Set the author password (read from the terminal) and end\n"
        "  -h, --help             Show this help and end\n"
        "  -v, --version          Show the version and end\n"
        "\n"
        "Qt's own options (-platform NAME, -style NAME, -display NAME, -reverse, ...) are\n"
        "passed on to Qt; options for the web engine follow --webEngineArgs.\n"
        "\n"
        "Exit status: 0 normal end, 2 bad arguments.\n");
}

QString VersionText() {
    // QUILLANE_VERSION must expand to a string literal at build time, so it joins the surrounding
    // literals at compile time.
    return QStringLiteral("quillane " QUILLANE_VERSION "\n");
}

}  // namespace quillane::app
