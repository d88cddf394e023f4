// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quillane::app {

// What the command line of `quillane` asks for.
struct CommandLine {
    enum class Action {
        Run,                // start the program
        Help,               // print the help and end (status 0)
        Version,            // print "quillane VERSION" and end (status 0)
        SetAuthorPassword,  // store the author password read from the terminal and end
        Refused,            // print `error` and the help on standard error, end with status 2
    };
    Action action = Action::Run;
    bool author = false;              // --author: the author menu toggle is reachable
    std::optional<QString> midiPort;  // --midi-port NAME as given; nullopt when not given
    QString file;                     // the first FILE argument, "" for none
    QString error;                    // why the arguments were refused
};

// Parses the program's arguments (the first one is the program itself) without needing a
// window or a display. Qt's own options (-platform NAME, -style NAME, -display NAME, -reverse,
// ...) are accepted and left for the application object; everything from "--webEngineArgs"
// on belongs to the web engine and is not looked at. The first argument that is not an
// option is the harmony file; further ones are ignored. Unknown options and an option
// without its value are refused.
CommandLine ParseCommandLine(const QStringList& arguments);

// The help text ("Usage: quillane [OPTIONS] [FILE.hm]" and the options).
QString CommandLineHelp();

// "quillane VERSION" and a line break.
QString VersionText();

}  // namespace quillane::app
