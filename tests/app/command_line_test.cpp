// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of quillane: read before any window exists.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace quillane::app {
namespace {

using Action = CommandLine::Action;

// One row of the table: the arguments and every field ParseCommandLine must return for them.
struct Case {
    const char* name;
    QStringList args;  // after the program's name
    Action action;
    QString file;
    bool author;
    // An empty optional means no port was named, which is distinct from a port given with an empty
    // name.
    std::optional<QString> midiPort;
};

// gtest prints a failing parameter through this overload, so a failure shows the row's name and
// not the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class CommandLineCases : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, Parse) {
    const Case& c = GetParam();
    // The program's name is put in front, as it would be in argv, so each row lists only what
    // follows it.
    const CommandLine got = ParseCommandLine(QStringList{QStringLiteral("quillane")} + c.args);
    EXPECT_EQ(got.action, c.action) << got.error.toStdString();
    EXPECT_EQ(got.file, c.file);
    EXPECT_EQ(got.author, c.author);
    EXPECT_EQ(got.midiPort, c.midiPort);
    // An error text is present exactly when the line is refused; Help, Version and
    // SetAuthorPassword carry none.
    EXPECT_EQ(got.error.isEmpty(), c.action != Action::Refused);
}

const std::optional<QString> kNoPort;

// Each row's name becomes its test name, so the names must be unique and made only of letters,
// digits and underscores. In HelpWinsOverFile, the file is still recorded while the action becomes
// Help. The Qt options take the next argument as their value, so "offscreen" or "Fusion" is never
// read as the file. Arguments after --webEngineArgs are not judged, so the unknown
// --remote-debugging-port there is not refused.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineCases,
    ::testing::Values(
        Case{"Nothing", {}, Action::Run, "", false, kNoPort},
        Case{"AuthorAndFile", {"--author", "ex.hm"}, Action::Run, "ex.hm", true, kNoPort},
        Case{"FileBeforeOption", {"ex.hm", "--author"}, Action::Run, "ex.hm", true, kNoPort},
        Case{"PathWithBlanksKept",
             {"/tmp/a b/課題.hm"},
             Action::Run,
             "/tmp/a b/課題.hm",
             false,
             kNoPort},
        Case{"FirstFileCounts", {"a.hm", "b.hm"}, Action::Run, "a.hm", false, kNoPort},
        Case{"FileAfterDoubleDash", {"--", "-odd.hm"}, Action::Run, "-odd.hm", false, kNoPort},
        Case{"MidiPort",
             {"--midi-port", "FLUID Synth:0", "a.hm"},
             Action::Run,
             "a.hm",
             false,
             QString("FLUID Synth:0")},
        Case{"MidiPortWithEquals",
             {"--midi-port=Port 1"},
             Action::Run,
             "",
             false,
             QString("Port 1")},
        Case{"MidiPortWithoutName", {"--midi-port"}, Action::Refused, "", false, kNoPort},
        Case{"UnknownOption", {"--loud", "a.hm"}, Action::Refused, "", false, kNoPort},
        Case{"UnknownShortOption", {"-x"}, Action::Refused, "", false, kNoPort},
        Case{"Help", {"--help"}, Action::Help, "", false, kNoPort},
        Case{"ShortHelp", {"-h"}, Action::Help, "", false, kNoPort},
        Case{"HelpWinsOverFile", {"a.hm", "--help"}, Action::Help, "a.hm", false, kNoPort},
        Case{"Version", {"--version"}, Action::Version, "", false, kNoPort},
        Case{"ShortVersion", {"-v"}, Action::Version, "", false, kNoPort},
        Case{"SetAuthorPassword",
             {"--set-author-password"},
             Action::SetAuthorPassword,
             "",
             false,
             kNoPort},
        // Qt's own options take their values with them and are left for Qt.
        Case{"QtPlatform", {"-platform", "offscreen", "a.hm"}, Action::Run, "a.hm", false, kNoPort},
        Case{"QtStyleAndReverse",
             {"-style", "Fusion", "-reverse", "a.hm"},
             Action::Run,
             "a.hm",
             false,
             kNoPort},
        Case{"QtDisplay", {"--display", ":23", "a.hm"}, Action::Run, "a.hm", false, kNoPort},
        // The web engine's options are not ours to judge.
        Case{"WebEngineArgs",
             {"a.hm", "--webEngineArgs", "--remote-debugging-port=9222", "x"},
             Action::Run,
             "a.hm",
             false,
             kNoPort}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineTexts, HelpNamesEveryOptionAndVersionIsOneLine) {
    const QString help = CommandLineHelp();
    // The usage line must match exactly, including its line end.
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: quillane [OPTIONS] [FILE.hm]\n")));
    for (const char* option :
         {"--author", "--midi-port NAME", "--set-author-password", "--help", "--version"}) {
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    }
    // The version must be the single line "quillane" followed by three dotted numbers and a line
    // end, for example "quillane 1.2.3\n".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^quillane \\d+\\.\\d+\\.\\d+\\n$"))
                    .match(VersionText())
                    .hasMatch())
        << VersionText().toStdString();
}

}  // namespace
}  // namespace quillane::app
