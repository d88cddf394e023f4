// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, offscreen, with a private home and private XDG folders: its session
// ends (signals, the close box), its autosave and the recovery at the next start, driven
// through the test driver (standard input) and answering its boxes there.

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <deque>

#include "document/harmony_file.h"

namespace {

using namespace quillane;

const QString kProgram = QStringLiteral(QUILLANE_PROGRAM);

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A home of its own for each test: nothing of the user's is read or touched.
class Sandbox {
public:
    Sandbox() {
        for (const char* folder : {"home", "config", "data", "cache", "runtime", "work"}) {
            QDir().mkpath(Path(folder));
        }
        QFile::setPermissions(Path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString RecoveryFolder() const { return Path("data") + QStringLiteral("/Quillane/recovery"); }
    QString SettingsRecord() const {
        return Path("config") + QStringLiteral("/Quillane/ZMRcontents.cfg");
    }
    QStringList RecoveryCopies() const {
        return QDir(RecoveryFolder()).entryList({QStringLiteral("*.hm")}, QDir::Files);
    }
    QByteArray OnlyCopy() const {
        const QStringList copies = RecoveryCopies();
        EXPECT_EQ(copies.size(), 1) << copies.join(QLatin1Char(' ')).toStdString();
        return copies.isEmpty() ? QByteArray()
                                : Bytes(RecoveryFolder() + QLatin1Char('/') + copies.front());
    }
    // The autosave interval, as the options window keeps it.
    void SetAutosaveSeconds(int seconds) const {
        QDir().mkpath(Path("config") + QStringLiteral("/Quillane"));
        WriteBytes(Path("config") + QStringLiteral("/Quillane/Quillane.conf"),
                   QStringLiteral("[recovery]\nautosaveSeconds=%1\n").arg(seconds).toUtf8());
    }
    // An answer saved once before (Save writes back to it without a dialog): library exercise
    // q01 with a save count of 1.
    QString SavedAnswer(const char* name) {
        const QString path = Path("work") + QLatin1Char('/') + QString::fromLatin1(name);
        const auto read =
            document::ReadHarmonyFile(QStringLiteral(QUILLANE_APP_DATA_DIR "/contents/ex/q01.hm"));
        EXPECT_TRUE(read.has_value());
        if (!read) {
            return path;
        }
        document::HarmonyFile file = *read;
        file.Exercise.SaveCount = 1;
        code = file.Exercise.ClassificationCode;
        const auto encodedBytes = document::EncodeHarmonyFile(file);
        EXPECT_TRUE(encodedBytes.has_value());
        QByteArray bytes = encodedBytes.value_or(QByteArray());
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }

    QTemporaryDir dir;
    QString code;  // the exercise code of the saved answer
};

// One run of the program. Boxes are answered from `answers` in order ("ok" when none is
// left) and recorded in `prompts`.
class Running {
public:
    // driven: through the test driver, silent; otherwise as a person starts it, with the real
    // boxes and sound devices.
    Running(const Sandbox& box, const QStringList& arguments, std::deque<QString> answers = {},
            bool driven = true)
        : m_answers(std::move(answers)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), box.Path("home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), box.Path("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), box.Path("data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), box.Path("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), box.Path("runtime"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        if (driven) {
            env.insert(QStringLiteral("QUILLANE_TEST_DRIVER"), QStringLiteral("1"));
            // Silent: the notes go to a file instead of a sound device.
            env.insert(QStringLiteral("QUILLANE_MIDI_RECORD"), box.Path("work") + "/notes.txt");
        }
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(box.Path("work") + QStringLiteral("/stderr.txt"),
                                     QIODevice::Append);
        process.start(kProgram, arguments);
    }
    ~Running() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // Reads lines until `wanted`, answering boxes on the way; false when the program ended
    // or the time ran out first.
    bool Expect(const QString& wanted, int ms = 40000) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).chopped(1);
                if (line.startsWith(QStringLiteral("prompt\t"))) {
                    prompts << line.mid(7);
                    Send(m_answers.empty() ? QStringLiteral("ok") : m_answers.front());
                    if (!m_answers.empty()) {
                        m_answers.pop_front();
                    }
                    continue;
                }
                last = line;
                if (line == wanted || (wanted.endsWith('\t') && line.startsWith(wanted))) {
                    return true;
                }
            }
            const qint64 left = ms - clock.elapsed();
            if (left <= 0 || process.state() == QProcess::NotRunning) {
                return false;
            }
            process.waitForReadyRead(static_cast<int>(std::min<qint64>(left, 200)));
        }
    }
    void Send(const QString& line) {
        process.write(line.toUtf8() + '\n');
        process.waitForBytesWritten(1000);
    }
    bool Command(const QString& line) {
        Send(line);
        return Expect(QStringLiteral("done"));
    }
    // "dirty=1", the file shown and the exercise code, as the driver reports them.
    QString State() {
        Send(QStringLiteral("state"));
        const bool ok = Expect(QStringLiteral("state\t"));
        const QString state = last;
        Expect(QStringLiteral("done"));
        return ok ? state : QString();
    }
    // Places one note of the next voice with the keyboard, as a student does.
    bool EnterANote() {
        for (const char* key : {"Home", "Space", "Up", "Return"}) {
            if (!Command(QStringLiteral("key ") + QLatin1String(key))) {
                return false;
            }
        }
        return State().contains(QStringLiteral("dirty=1"));
    }
    // Sends a signal and waits for the end; the milliseconds it took, or -1.
    qint64 Signal(int number, int ms = 5000) {
        QElapsedTimer clock;
        clock.start();
        ::kill(static_cast<pid_t>(process.processId()), number);
        return process.waitForFinished(ms) ? clock.elapsed() : -1;
    }
    // Waits for the program to end, answering boxes meanwhile; false when it did not.
    bool Finish(int ms = 15000) {
        Expect(QStringLiteral("\x01(never written)"), ms);
        return process.state() == QProcess::NotRunning || process.waitForFinished(1000);
    }
    bool EndedCleanly() const {
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QProcess process;
    QStringList prompts;
    QString last;

private:
    std::deque<QString> m_answers;
};

// The saved file, decoded and counted once more: what Save writes for the score it holds.
QByteArray SavedOnceMore(const QByteArray& copy) {
    auto read = document::DecodeHarmonyFile(copy);
    EXPECT_TRUE(read.has_value());
    if (!read) {
        return {};
    }
    ++read->Exercise.SaveCount;
    const auto encodedBytes = document::EncodeHarmonyFile(*read);
    EXPECT_TRUE(encodedBytes.has_value());
    QByteArray bytes = encodedBytes.value_or(QByteArray());
    return bytes;
}

// SIGTERM ends the program within 5 s with status 0 through its close path (settings record
// written), and the unsaved work is in a recovery copy equal to what Save would have written
// (a second run with the same notes and Save gives the reference).
TEST(SessionEnd, TermKeepsTheWorkAsSaveWouldWriteIt) {
    Sandbox box;
    const QString answer = box.SavedAnswer("answer.hm");
    {
        Running run(box, {answer});
        ASSERT_TRUE(run.Expect(QStringLiteral("ready")));
        ASSERT_TRUE(run.EnterANote());
        const qint64 took = run.Signal(SIGTERM);
        ASSERT_GE(took, 0) << "still running 5 s after SIGTERM";
        EXPECT_TRUE(run.EndedCleanly()) << run.process.exitCode();
        EXPECT_TRUE(run.prompts.isEmpty()) << run.prompts.join('|').toStdString();
    }
    EXPECT_TRUE(QFileInfo(box.SettingsRecord()).isFile());
    const QByteArray copy = box.OnlyCopy();
    // No lock is left behind by an instance that ended through its close path.
    EXPECT_TRUE(QDir(box.RecoveryFolder()).entryList({QStringLiteral("*.lock")}).isEmpty());

    // The reference: the same note entered and saved (the copy left above is declined).
    const QString reference = box.SavedAnswer("reference.hm");
    {
        Running run(box, {reference}, {QStringLiteral("no")});
        ASSERT_TRUE(run.Expect(QStringLiteral("ready")));
        EXPECT_EQ(run.prompts.size(), 1);
        ASSERT_TRUE(run.EnterANote());
        ASSERT_TRUE(run.Command(QStringLiteral("run mnuFileSave")));
        EXPECT_TRUE(run.State().contains(QStringLiteral("dirty=0")));
        EXPECT_EQ(run.Signal(SIGTERM) >= 0 && run.EndedCleanly(), true);
    }
    EXPECT_EQ(SavedOnceMore(copy), Bytes(reference));
    // Declined, the left copy is gone; saved, the run left none of its own.
    EXPECT_TRUE(box.RecoveryCopies().isEmpty());
}

class SessionSignal : public ::testing::TestWithParam<int> {};

TEST_P(SessionSignal, EndsWithStatusZeroAndACopy) {
    Sandbox box;
    Running run(box, {box.SavedAnswer("answer.hm")});
    ASSERT_TRUE(run.Expect(QStringLiteral("ready")));
    ASSERT_TRUE(run.EnterANote());
    ASSERT_GE(run.Signal(GetParam()), 0);
    EXPECT_TRUE(run.EndedCleanly());
    EXPECT_TRUE(QFileInfo(box.SettingsRecord()).isFile());
    EXPECT_FALSE(box.OnlyCopy().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(IntAndHup, SessionSignal, ::testing::Values(SIGINT, SIGHUP));

// A dialog open at the end of a session (it runs an event loop of its own) is dismissed and
// the program still ends through its close path.
TEST(SessionEnd, TermWithADialogOpen) {
    Sandbox box;
    Running run(box, {box.SavedAnswer("answer.hm")});
    ASSERT_TRUE(run.Expect(QStringLiteral("ready")));
    ASSERT_TRUE(run.EnterANote());
    run.Send(QStringLiteral("run mnuViewOptions"));  // modal: "done" comes once it closes
    run.process.waitForFinished(1500);
    ASSERT_EQ(run.process.state(), QProcess::Running);
    EXPECT_FALSE(run.process.readAllStandardOutput().contains("done"));  // still open
    ASSERT_GE(run.Signal(SIGTERM), 0);
    EXPECT_TRUE(run.EndedCleanly());
    EXPECT_TRUE(QFileInfo(box.SettingsRecord()).isFile());
    EXPECT_FALSE(box.OnlyCopy().isEmpty());
}

// A signal while start-up still runs (the web engine starting, the box that says no sound
// device can be used, which waits for a person) ends the program all the same.
TEST(SessionEnd, TermDuringStartUp) {
    Sandbox box;
    Running run(box, {QStringLiteral("--midi-port"), QStringLiteral("no-such-port-anywhere")}, {},
                false);
    ASSERT_TRUE(run.process.waitForStarted(5000));
    // Once the frame exists the program catches SIGTERM (before that the default ending is
    // right: nothing is open yet); start-up then goes on to its box, which waits for a person.
    const QString status = QStringLiteral("/proc/%1/status").arg(run.process.processId());
    const auto catchesTerm = [&status] {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith("SigCgt:")) {
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
            }
        }
        return false;
    };
    for (int i = 0; i < 200 && !catchesTerm(); ++i) {
        run.process.waitForFinished(100);
    }
    ASSERT_TRUE(catchesTerm());
    run.process.waitForFinished(1000);  // start-up under way, its box shown
    ASSERT_EQ(run.process.state(), QProcess::Running);
    ASSERT_GE(run.Signal(SIGTERM), 0) << "still running 5 s after SIGTERM";
    EXPECT_TRUE(run.EndedCleanly());
    EXPECT_TRUE(QFileInfo(box.SettingsRecord()).isFile());
}

// Killed after the autosave interval, the work is offered at the next start; restored, it is
// the changed score of the original file and Save writes it there, byte for byte what the
// first run held. A second instance running meanwhile neither offers nor touches the copy.
TEST(Recovery, KilledWorkIsOfferedAndRestored) {
    Sandbox box;
    box.SetAutosaveSeconds(1);
    const QString answer = box.SavedAnswer("answer.hm");
    const QByteArray original = Bytes(answer);
    Running first(box, {answer});
    ASSERT_TRUE(first.Expect(QStringLiteral("ready")));
    ASSERT_TRUE(first.EnterANote());
    QElapsedTimer clock;
    clock.start();
    while (box.RecoveryCopies().isEmpty() && clock.elapsed() < 10000) {
        first.process.waitForFinished(100);
    }
    const QByteArray copy = box.OnlyCopy();
    ASSERT_FALSE(copy.isEmpty());

    {
        // The copy belongs to a running instance: not offered, not deleted.
        Running second(box, {});
        ASSERT_TRUE(second.Expect(QStringLiteral("ready")));
        EXPECT_TRUE(second.prompts.isEmpty()) << second.prompts.join('|').toStdString();
        second.Send(QStringLiteral("close"));
        EXPECT_TRUE(second.Finish());
        EXPECT_TRUE(second.EndedCleanly());
    }
    EXPECT_EQ(box.OnlyCopy(), copy);

    ASSERT_GE(first.Signal(SIGKILL), 0);
    EXPECT_EQ(Bytes(answer), original);  // nothing was saved

    Running third(box, {}, {QStringLiteral("yes")});
    ASSERT_TRUE(third.Expect(QStringLiteral("ready")));
    ASSERT_EQ(third.prompts.size(), 1);
    EXPECT_TRUE(third.prompts[0].startsWith(
        QStringLiteral("保存されていない解答が見つかりました（") + box.code + QStringLiteral("、")))
        << third.prompts[0].toStdString();
    EXPECT_TRUE(third.prompts[0].endsWith(QStringLiteral("）。復元しますか？")));
    // Changed until saved, whatever the keys do meanwhile.
    ASSERT_TRUE(third.Command(QStringLiteral("key Escape")));
    const QString state = third.State();
    EXPECT_TRUE(state.contains(QStringLiteral("dirty=1"))) << state.toStdString();
    EXPECT_TRUE(state.contains(QStringLiteral("file=") + answer)) << state.toStdString();
    ASSERT_TRUE(third.Command(QStringLiteral("run mnuFileSave")));
    EXPECT_EQ(Bytes(answer), SavedOnceMore(copy));
    third.Send(QStringLiteral("close"));
    EXPECT_TRUE(third.Finish());
    EXPECT_TRUE(third.EndedCleanly());
    EXPECT_TRUE(box.RecoveryCopies().isEmpty());
}

// "いいえ" at the save question of the close box leaves no copy behind.
TEST(Recovery, DeclinedChangesLeaveNoCopy) {
    Sandbox box;
    box.SetAutosaveSeconds(1);
    Running run(box, {box.SavedAnswer("answer.hm")}, {QStringLiteral("no")});
    ASSERT_TRUE(run.Expect(QStringLiteral("ready")));
    ASSERT_TRUE(run.EnterANote());
    QElapsedTimer clock;
    clock.start();
    while (box.RecoveryCopies().isEmpty() && clock.elapsed() < 10000) {
        run.process.waitForFinished(100);
    }
    ASSERT_EQ(box.RecoveryCopies().size(), 1);
    run.Send(QStringLiteral("close"));
    ASSERT_TRUE(run.Finish());
    EXPECT_TRUE(run.EndedCleanly());
    ASSERT_EQ(run.prompts.size(), 1);
    EXPECT_TRUE(run.prompts[0].endsWith(QStringLiteral("の解答を保存しますか？")));
    EXPECT_TRUE(box.RecoveryCopies().isEmpty());
}

// A damaged copy is refused with a message, moved aside (".bad", never deleted), and the
// program starts as usual.
TEST(Recovery, DamagedCopyIsMovedAside) {
    Sandbox box;
    ASSERT_TRUE(QDir().mkpath(box.RecoveryFolder()));
    const QString damaged = box.RecoveryFolder() + QStringLiteral("/left.hm");
    ASSERT_TRUE(WriteBytes(damaged, QByteArray("Velmarine, but nothing after it")));
    Running run(box, {}, {QStringLiteral("yes")});
    ASSERT_TRUE(run.Expect(QStringLiteral("ready")));
    ASSERT_GE(run.prompts.size(), 2);
    EXPECT_TRUE(run.prompts.last().contains(damaged + QStringLiteral(".bad")))
        << run.prompts.join('|').toStdString();
    EXPECT_FALSE(QFile::exists(damaged));
    EXPECT_EQ(Bytes(damaged + QStringLiteral(".bad")),
              QByteArray("Velmarine, but nothing after it"));
    // Start-up went on: a start exercise is shown.
    EXPECT_TRUE(run.State().contains(QStringLiteral("code=st"))) << run.last.toStdString();
    EXPECT_GE(run.Signal(SIGTERM), 0);
    EXPECT_TRUE(run.EndedCleanly());
}

}  // namespace
