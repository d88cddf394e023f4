// Every command of the menu bar and the toolbar, run in the running program on an opened
// exercise, once as a student and once as an author: each one acts or is refused as its
// state says, and none of them ends the program or waits for ever. Modal dialogs are answered
// by closing them, as a person pressing Cancel would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/command_map.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/view/shell_windows.h"
#include "editor/view/score_glyphs.h"
#include "fakes.h"

namespace quillane::app::view {
namespace {

QApplication& App() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *existing;
    }
    static int argc = 1;
    static char name[] = "app_widget_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Closes whatever modal dialog is open, every 20 ms, and remembers which it closed.
class ModalCloser {
public:
    ModalCloser() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                return;
            }
            closed << QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
        });
        m_timer.start(20);
    }
    QStringList closed;

private:
    QTimer m_timer;
};

// What a refused command must leave alone.
struct Snapshot {
    size_t boxes = 0;
    int beeps = 0;
    qsizetype dialogs = 0;
    QStringList elements;  // every note and chord box: canvas, place and tag
    int mode = 0;
    bool dirty = false;
    int sidePanel = 0;

    bool operator==(const Snapshot&) const = default;
};

// The program as main builds it, over a copy of the data folder, with the exercise q01 of
// the library opened from a folder of its own.
class RunningProgram {
public:
    explicit RunningProgram(bool author) {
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
        exercise = m_exerciseDir.filePath(QStringLiteral("q01.hm"));
        EXPECT_TRUE(QFile::copy(data.filePath("contents/ex/q01.hm"), exercise));
        state.shell.AppFolder = m_appDir.path() + '/';
        state.shell.SettingsPath = m_config.filePath("ZMRcontents.cfg");
        state.shell.AuthorMode = author;
        const QString family =
            editor::view::LoadMusicFont(state.shell.AppFolder + QStringLiteral("bravura.otf"));
        windows = std::make_unique<ShellWindows>(state, prompter, dispatcher, family);
        shell = std::make_unique<Shell>(state, prompter, dispatcher, midi, *windows);
        windows->SetShell(shell.get());
        shell->RegisterCommands();
    }
    ~RunningProgram() {
        if (windows && windows->Frame()) {
            windows->Frame()->CloseWithoutAsking();
        }
        shell.reset();
        windows.reset();
        QTest::qWait(20);
    }

    Snapshot Take() const {
        Snapshot s;
        s.boxes = prompter.boxes.size();
        s.beeps = prompter.beeps;
        s.dialogs = closer.closed.size();
        for (int i : state.score.Notes.Indices()) {
            const document::Element& e = *state.score.Notes.Find(i);
            s.elements << QStringLiteral("n%1 %2 %3 %4 %5")
                              .arg(i)
                              .arg(e.LinkItem)
                              .arg(e.Left)
                              .arg(e.Top)
                              .arg(e.Tag);
        }
        for (int i : state.score.Chords.Indices()) {
            const document::Element& e = *state.score.Chords.Find(i);
            s.elements
                << QStringLiteral("c%1 %2 %3 %4").arg(i).arg(e.LinkItem).arg(e.Left).arg(e.Tag);
        }
        s.mode = state.editor.Mode;
        s.dirty = state.document.DirtyFlag;
        s.sidePanel = state.layout.SidePanel;
        return s;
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
    testing::FakePrompter prompter;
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

// Runs every command through the frame's menu items and the toolbar's buttons, leaving the
// exit to the end. `after` looks at the program right after a command has run.
void RunEveryCommand(RunningProgram& p,
                     const std::function<void(const QString& command)>& after = nullptr) {
    ASSERT_TRUE(RunStartup(p.state, *p.windows, p.prompter, p.midi));
    QTest::qWait(20);
    ASSERT_FALSE(p.state.hooks.LoadHarmonyFile(p.exercise));
    QTest::qWait(20);
    ASSERT_EQ(p.state.document.CurrentFilePath, p.exercise);
    ASSERT_FALSE(p.state.score.Exercise.ExerciseName.isEmpty());
    FrameWindow* frame = p.windows->Frame();

    int acted = 0;
    int refused = 0;
    auto run = [&](QAction* action, const QString& name, bool enabled) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(action, nullptr);
        // Slides and other steps of the previous command come to rest first.
        Snapshot before = p.Take();
        for (int i = 0; i < 25; ++i) {
            QTest::qWait(20);
            const Snapshot now = p.Take();
            if (now == before) {
                break;
            }
            before = now;
        }
        action->trigger();
        QTest::qWait(30);
        if (after) {
            after(name);
        }
        if (enabled) {
            ++acted;
        } else {
            // A disabled command changes nothing and asks nothing.
            EXPECT_EQ(p.Take(), before);
            ++refused;
        }
        // Whatever the command did, the program is still there with its score.
        ASSERT_NE(p.windows->Frame(), nullptr);
        ASSERT_NE(p.windows->Score(), nullptr);
    };

    for (const MenuEntry& entry : MenuEntries()) {
        if (entry.kind != MenuEntry::Kind::Item || entry.name == u"mnuFileExit") {
            continue;
        }
        const bool enabled = p.state.commands.IsEnabled(entry.name) && p.Reachable(entry);
        // An item a person can use has a handler behind it.
        if (enabled) {
            EXPECT_TRUE(p.dispatcher.Has(entry.name)) << entry.name.toStdString();
        }
        run(frame->Action(entry.name), entry.name,
            enabled || p.state.commands.IsEnabled(entry.name));
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    ScoreWindow* score = p.windows->Score();
    for (const ToolButtonEntry& button : ToolbarButtons()) {
        if (button.style == ToolButtonEntry::Style::Separator) {
            continue;
        }
        QAction* action = score->ToolAction(button.key);
        run(action, button.key, action != nullptr && action->isEnabled());
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GT(acted, 30);
    EXPECT_GT(refused + acted, 60);

    // The exit last: it either closes the frame or is refused by the save question.
    run(frame->Action(QStringLiteral("mnuFileExit")), QStringLiteral("mnuFileExit"), true);
}

TEST(CommandSmoke, EveryCommandActsOrIsRefusedForAStudent) {
    RunningProgram program(false);
    RunEveryCommand(program);
    // The author's commands stay out of a student's reach.
    EXPECT_FALSE(program.state.commands.IsVisible(QStringLiteral("mnuFileView")));
}

TEST(CommandSmoke, EveryCommandActsOrIsRefusedForAnAuthor) {
    RunningProgram program(true);
    QString details;
    RunEveryCommand(program, [&](const QString& command) {
        if (command == u"mnuFileDetails") {
            // The details of the file go into the hint panel beside the score.
            EXPECT_EQ(program.state.layout.SidePanel, 1);
            auto* panel = program.windows->Frame()->findChild<QLabel*>(QStringLiteral("dlgDialog"));
            ASSERT_NE(panel, nullptr);
            details = panel->text();
        }
    });
    // The author toggle was reached and opened the author's items.
    EXPECT_TRUE(program.state.commands.IsChecked(QStringLiteral("mnuFileView")));
    EXPECT_TRUE(details.startsWith(QStringLiteral("小節数 "))) << details.toStdString();
    // The author's dialogs (exercise, new score behind the login) were opened and answered.
    EXPECT_FALSE(program.closer.closed.isEmpty());
}

}  // namespace
}  // namespace quillane::app::view
