// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recovery.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <deque>

#include "app/autosave.h"
#include "document/coordinates.h"
#include "editor/file_commands.h"

namespace quillane::app {
namespace {

using core::IPrompter;

class ScriptedPrompter : public IPrompter {
public:
    Answer Show(const QString& text, Icon, Buttons buttons, const QString&) override {
        shown.push_back({text, buttons});
        if (answers.empty()) {
            return Answer::Ok;
        }
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Beep() override {}
    struct Box {
        QString text;
        Buttons buttons;
    };
    std::vector<Box> shown;
    std::deque<Answer> answers;
};

// Opens a copy unless its path is listed as refused; records what it was asked.
class FakeRecoveryHost : public IRecoveryHost {
public:
    bool RestoreRecovery(const QString& harmonyPath, const QString& originalPath) override {
        restored.push_back({harmonyPath, originalPath});
        return !refused.contains(harmonyPath);
    }
    void WriteOwnCopyNow() override { ++ownCopies; }
    std::vector<std::pair<QString, QString>> restored;
    QStringList refused;
    int ownCopies = 0;
};

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

document::HarmonyFile SmallScore(const QString& code) {
    document::HarmonyFile file;
    file.Exercise.MeasureCount = 2;
    file.Exercise.BeatsPerMeasure = 4;
    file.Exercise.BeatUnit = 4;
    file.Exercise.ClassificationCode = code;
    file.Exercise.ExerciseName = QStringLiteral("和声課題");
    document::Element note;
    note.Tag = QStringLiteral("U4");
    note.Caption = QStringLiteral("q");
    file.Elements.push_back(note);
    return file;
}

QDateTime At(int minute) {
    return QDateTime(QDate(2026, 4, 1), QTime(9, minute), Qt::UTC);
}

// Writes a copy as an ended instance left it: files without a held lock.
QString LeaveCopy(const QString& folder, const QString& id, const QString& code, int minute) {
    const QString path = folder + QLatin1Char('/') + id + QStringLiteral(".hm");
    RecoveryInfo info{QStringLiteral("/home/s/") + code + QStringLiteral(".hm"), code, At(minute)};
    const auto encodedBytes = document::EncodeHarmonyFile(SmallScore(code));
    EXPECT_TRUE(encodedBytes.has_value());
    QByteArray bytes = encodedBytes.value_or(QByteArray());
    EXPECT_TRUE(WriteRecoveryCopy(path, bytes, info, nullptr));
    return path;
}

class RecoveryTest : public ::testing::Test {
protected:
    QString Folder() const { return dir.filePath(QStringLiteral("recovery")); }
    QTemporaryDir dir;
};

TEST_F(RecoveryTest, CopyAndInfoReadBack) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    const QString path = Folder() + QStringLiteral("/x.hm");
    const RecoveryInfo info{QStringLiteral("/home/s/解答/q01.hm"), QStringLiteral("q01"), At(7)};
    const auto encodedBytes = document::EncodeHarmonyFile(SmallScore(QStringLiteral("q01")));
    ASSERT_TRUE(encodedBytes.has_value());
    QByteArray bytes = *encodedBytes;
    ASSERT_TRUE(WriteRecoveryCopy(path, bytes, info, nullptr));
    EXPECT_EQ(Bytes(path), bytes);
    const std::optional<RecoveryInfo> read = ReadRecoveryInfo(RecoveryInfoPath(path));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->FilePath, info.FilePath);
    EXPECT_EQ(read->ExerciseCode, info.ExerciseCode);
    EXPECT_EQ(read->SavedAt, info.SavedAt);
    // No temporary file is left beside the copy.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files).size(), 2);

    QString error;
    EXPECT_FALSE(WriteRecoveryCopy(dir.filePath(QStringLiteral("no/such/folder/x.hm")), bytes, info,
                                   &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ReadRecoveryInfo(path).has_value());  // harmony bytes are not an info file
}

// Two instances side by side: neither offers the other's copy while it runs; once the other
// has ended without removing its copy, the copy is offered.
TEST_F(RecoveryTest, ARunningInstancesCopyIsNeverOffered) {
    auto other = std::make_unique<RecoveryStore>(Folder());
    RecoveryStore mine(Folder());
    ASSERT_TRUE(other->Claim(nullptr));
    ASSERT_TRUE(mine.Claim(nullptr));
    ASSERT_NE(other->OwnHarmonyPath(), mine.OwnHarmonyPath());
    const auto encodedBytes = document::EncodeHarmonyFile(SmallScore(QStringLiteral("q02")));
    ASSERT_TRUE(encodedBytes.has_value());
    QByteArray bytes = *encodedBytes;
    ASSERT_TRUE(WriteRecoveryCopy(other->OwnHarmonyPath(), bytes,
                                  {QString(), QStringLiteral("q02"), At(1)}, nullptr));
    ASSERT_TRUE(WriteRecoveryCopy(mine.OwnHarmonyPath(), bytes,
                                  {QString(), QStringLiteral("q02"), At(2)}, nullptr));
    EXPECT_TRUE(mine.Orphans().empty());
    EXPECT_TRUE(other->Orphans().empty());

    const QString left = other->OwnHarmonyPath();
    other.reset();  // ended (its lock released) with its copy left behind
    const std::vector<RecoveryEntry> orphans = mine.Orphans();
    ASSERT_EQ(orphans.size(), 1U);
    EXPECT_EQ(orphans[0].HarmonyPath, QFileInfo(left).absoluteFilePath());
    EXPECT_EQ(orphans[0].Info.ExerciseCode, QStringLiteral("q02"));
    // Held by this store now: a third instance does not see it.
    RecoveryStore third(Folder());
    ASSERT_TRUE(third.Claim(nullptr));
    EXPECT_TRUE(third.Orphans().empty());
    mine.Release(orphans[0]);
    EXPECT_EQ(third.Orphans().size(), 1U);

    // A lock left by an instance that ended without a copy is cleared; a live one is kept.
    QFile stale(Folder() + QStringLiteral("/gone.lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("999999999\nquillane\n\n");
    stale.close();
    mine.Orphans();
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("/gone.lock")));
    EXPECT_TRUE(QFile::exists(RecoveryInfoPath(third.OwnHarmonyPath()).replace(".json", ".lock")));
}

TEST_F(RecoveryTest, OfferAsksNewestFirstAndHandlesEachAnswer) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    const QString old = LeaveCopy(Folder(), QStringLiteral("a"), QStringLiteral("q01"), 5);
    const QString newest = LeaveCopy(Folder(), QStringLiteral("b"), QStringLiteral("q02"), 30);
    const QString damaged = LeaveCopy(Folder(), QStringLiteral("c"), QStringLiteral("q03"), 20);
    const QString waiting = LeaveCopy(Folder(), QStringLiteral("d"), QStringLiteral("q04"), 1);
    RecoveryStore store(Folder());
    ASSERT_TRUE(store.Claim(nullptr));
    ScriptedPrompter prompter;
    FakeRecoveryHost host;
    host.refused << damaged;
    // newest: No; damaged: Yes but refused; old: Yes; waiting: not asked after a restore.
    prompter.answers = {IPrompter::Answer::No, IPrompter::Answer::Yes, IPrompter::Answer::Ok,
                        IPrompter::Answer::Yes};
    EXPECT_TRUE(OfferRecoveries(store, host, prompter));

    ASSERT_EQ(prompter.shown.size(), 4U);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("保存されていない解答が見つかりました（q02、") +
                  At(30).toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")) +
                  QStringLiteral("）。復元しますか？"));
    EXPECT_EQ(prompter.shown[0].buttons, IPrompter::Buttons::YesNo);
    EXPECT_TRUE(prompter.shown[1].text.contains(QStringLiteral("q03")));
    EXPECT_TRUE(prompter.shown[2].text.contains(damaged + QStringLiteral(".bad")));
    EXPECT_TRUE(prompter.shown[3].text.contains(QStringLiteral("q01")));

    EXPECT_FALSE(QFile::exists(newest));  // No deletes
    EXPECT_FALSE(QFile::exists(RecoveryInfoPath(newest)));
    EXPECT_FALSE(QFile::exists(damaged));  // moved aside, never deleted
    EXPECT_EQ(Bytes(damaged + QStringLiteral(".bad")).isEmpty(), false);
    EXPECT_FALSE(QFile::exists(old));  // restored, the program's own copy written first
    EXPECT_EQ(host.ownCopies, 1);
    ASSERT_EQ(host.restored.size(), 2U);
    EXPECT_EQ(host.restored[1],
              std::make_pair(QFileInfo(old).absoluteFilePath(), QStringLiteral("/home/s/q01.hm")));
    EXPECT_TRUE(QFile::exists(waiting));  // for the next start

    ScriptedPrompter next;
    next.answers = {IPrompter::Answer::No};
    RecoveryStore later(Folder());
    ASSERT_TRUE(later.Claim(nullptr));
    EXPECT_FALSE(OfferRecoveries(later, host, next));
    EXPECT_EQ(next.shown.size(), 1U);
    EXPECT_FALSE(QFile::exists(waiting));
}

TEST_F(RecoveryTest, WriterKeepsOnlyTheNewestRequest) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    const QString path = Folder() + QStringLiteral("/own.hm");
    RecoveryWriter writer;
    for (int i = 0; i < 20; ++i) {
        writer.PostCopy(path, SmallScore(QStringLiteral("q%1").arg(i)),
                        {QString(), QStringLiteral("q%1").arg(i), At(i)});
    }
    writer.Flush();
    const auto encodedExpected = document::EncodeHarmonyFile(SmallScore(QStringLiteral("q19")));
    ASSERT_TRUE(encodedExpected.has_value());
    QByteArray expected = *encodedExpected;
    EXPECT_EQ(Bytes(path), expected);
    EXPECT_EQ(ReadRecoveryInfo(RecoveryInfoPath(path))->ExerciseCode, QStringLiteral("q19"));

    // The same score again is not written again.
    const int written = writer.WrittenCount();
    writer.PostCopy(path, SmallScore(QStringLiteral("q19")),
                    {QString(), QStringLiteral("q19"), At(40)});
    writer.Flush();
    EXPECT_EQ(writer.WrittenCount(), written);

    // A copy followed by a removal leaves nothing.
    writer.PostCopy(path, SmallScore(QStringLiteral("q20")), {});
    writer.PostRemove(path);
    writer.Flush();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(RecoveryInfoPath(path)));

    // A text that code page 932 cannot hold is reported, not written.
    document::HarmonyFile bad = SmallScore(QStringLiteral("q21"));
    bad.Exercise.ExerciseName = QStringLiteral("\U0001F600");
    writer.PostCopy(path, bad, {});
    writer.Flush();
    EXPECT_FALSE(writer.TakeError().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(writer.TakeError().isEmpty());
}

// The copy follows the score: written while it has unsaved changes, gone once it has none;
// at the end of a session it is on disk before the call returns.
TEST_F(RecoveryTest, AutosaveFollowsTheScore) {
    RecoveryStore store(Folder());
    ASSERT_TRUE(store.Claim(nullptr));
    RecoveryWriter writer;
    bool dirty = false;
    int asked = 0;
    bool saveCheckAnswer = false;
    // One note on a 4/4 staff, as the live score holds it.
    document::Score score;
    score.Exercise.MeasureCount = 1;
    score.Exercise.BeatsPerMeasure = 4;
    score.Exercise.BeatUnit = 4;
    score.Exercise.ClassificationCode = QStringLiteral("q05");
    score.Keys.Rebuild(0);
    document::Element* note = score.Notes.Find(score.Notes.Add());
    note->Caption = QStringLiteral("q");
    note->Tag = QStringLiteral("U4");
    note->Left = document::NoteLeftOfSlot(1);
    note->Top = document::TrebleStaffY(7) - note->Height / 2;
    note->ForeColor = document::kColourSelected;  // the copy is written as Save writes it
    Autosave::Sources sources;
    sources.HasUnsavedWork = [&] { return dirty; };
    sources.Snapshot = [&] { return score; };
    sources.Info = [] {
        return RecoveryInfo{QStringLiteral("/s/q05.hm"), QStringLiteral("q05"), At(3)};
    };
    sources.SaveCheck = [&] {
        ++asked;
        if (saveCheckAnswer) {
            dirty = false;
        }
        return saveCheckAnswer;
    };
    Autosave autosave(store, writer, sources);
    const QString own = store.OwnHarmonyPath();
    const auto encodedExpected = document::EncodeHarmonyFile(editor::SavedImage(score));
    ASSERT_TRUE(encodedExpected.has_value());
    QByteArray expected = *encodedExpected;
    ASSERT_EQ(editor::SavedImage(score).Elements.size(), 1U);
    EXPECT_EQ(editor::SavedImage(score).Elements[0].ForeColor, document::kColourBlack);

    autosave.Tick();
    writer.Flush();
    EXPECT_FALSE(QFile::exists(own));

    dirty = true;
    autosave.Tick();
    writer.Flush();
    EXPECT_EQ(Bytes(own), expected);

    dirty = false;  // saved
    autosave.ScoreSettled();
    writer.Flush();
    EXPECT_FALSE(QFile::exists(own));

    // A logout that lets the program ask: cancelled at the save question, the logout is
    // cancelled and the copy kept; without interaction, the copy is written unasked.
    dirty = true;
    EXPECT_FALSE(autosave.CommitSession(true));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Bytes(own), expected);
    writer.PostRemove(own);
    writer.Flush();
    EXPECT_TRUE(autosave.CommitSession(false));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Bytes(own), expected);
    saveCheckAnswer = true;  // "いいえ" or saved: nothing left
    EXPECT_TRUE(autosave.CommitSession(true));
    EXPECT_FALSE(QFile::exists(own));

    // Closing: with changes (a signal) the copy stays; without, it goes.
    dirty = true;
    autosave.Finish();
    EXPECT_EQ(Bytes(own), expected);
    dirty = false;
    autosave.Finish();
    EXPECT_FALSE(QFile::exists(own));
}

}  // namespace
}  // namespace quillane::app
