// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/harmony_load.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ostream>

#include "core/chord_catalogue.h"
#include "core/message_ids.h"
#include "core/pitch.h"
#include "document/coordinates.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"

namespace quillane::score {
namespace {

// Ends with a slash, so file names are appended directly.
const QString kAppFolder = QStringLiteral(QUILLANE_APP_DATA_DIR "/");

// Holds the shipped message table and chord catalogue; context points at messages, so context is
// only usable while this object lives.
struct Data {
    core::MessageTable messages;
    core::ChordCatalogue catalogue;
    LoadContext context;
    Data() {
        // Load failures are recorded as test failures but construction goes on, so later tests
        // still run and fail on their own.
        EXPECT_EQ(messages.Load(kAppFolder + QStringLiteral("Message1.mgt")),
                  core::MessageTable::LoadStatus::Ok);
        EXPECT_TRUE(catalogue.Load(kAppFolder + QStringLiteral("Chord2.crd")).has_value());
        context.messages = &messages;
        context.chordDefinitionCount = catalogue.Count();
    }
};

// Loaded once, on first call, and shared by every test; the static lifetime keeps context's
// pointer to messages valid.
const Data& Shipped() {
    static const Data data;
    return data;
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    // On failure the test is marked failed and readAll gives empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Every harmony file the program ships: the start exercises and the exercise library.
QStringList ShippedScores() {
    QStringList paths;
    for (const QString& name : QDir(kAppFolder).entryList({QStringLiteral("st*.hm")})) {
        paths << kAppFolder + name;
    }
    const QDir library(kAppFolder + QStringLiteral("contents/ex"));
    for (const QString& name : library.entryList({QStringLiteral("*.hm")})) {
        paths << library.filePath(name);
    }
    return paths;
}

// Every shipped score loads onto a fresh score laid out for its key, and every stored note and
// chord box stands placed in its slot, in file order, reading the pitch it was stored with.
TEST(LoadHarmonyScore, PlacesEveryElementOfTheShippedScores) {
    const QStringList paths = ShippedScores();
    // At least five files, so a pattern that matched nothing cannot pass vacuously.
    ASSERT_GE(paths.size(), 5);
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const auto file = document::ReadHarmonyFile(path);
        ASSERT_TRUE(file.has_value());
        auto loaded = LoadHarmonyScore(path, Shipped().context);
        // On failure the message joins every error text with spaces.
        ASSERT_TRUE(loaded.has_value()) << loaded.error().texts.join(u' ').toStdString();
        const document::Score& score = *loaded;
        EXPECT_EQ(score.Keys.k, file->Exercise.KeySignature);
        EXPECT_EQ(score.Exercise.ClassificationCode, file->Exercise.ClassificationCode);
        // Symbols tagged "fix" are the clefs and signatures; a score without any was not laid out.
        int furniture = 0;
        for (int i : score.Symbols.Indices()) {
            furniture += score.Symbols.Find(i)->Tag == QStringLiteral("fix") ? 1 : 0;
        }
        EXPECT_GT(furniture, 0) << "no clefs or signatures";

        const std::vector<int> notes = score.Notes.Indices();
        const std::vector<int> chords = score.Chords.Indices();
        // n and c walk the score's notes and chord boxes in index order, in step with the stored
        // elements in file order.
        size_t n = 0;
        size_t c = 0;
        for (const document::Element& stored : file->Elements) {
            // Elements with an empty LinkItem and score symbols have no counterpart among notes or
            // chords and are skipped.
            if (stored.LinkItem.isEmpty() || stored.LabelType == document::kScoreSymbol) {
                continue;
            }
            if (stored.LabelType == document::kNoteElement) {
                // Stops before indexing past the score's notes if the file holds more of them.
                ASSERT_LT(n, notes.size());
                const document::Element* note = score.Notes.Find(notes[n]);
                // The pitch read back from the note's staff position must be the stored
                // StdNoteNum, and the slot of its centre the stored AbsTime.
                EXPECT_EQ(document::PitchOfNote(score, notes[n]), stored.StdNoteNum)
                    << "note " << n;
                EXPECT_EQ(document::TimeSlotOfX(note->CentreX()), stored.AbsTime) << "note " << n;
                EXPECT_EQ(note->Tag, stored.Tag);
                EXPECT_EQ(note->LinkItem, stored.LinkItem);
                ++n;
            } else {
                ASSERT_LT(c, chords.size());
                const document::Element* box = score.Chords.Find(chords[c]);
                EXPECT_EQ(box->Left, document::ChordBoxLeftOfSlot(stored.AbsTime));
                EXPECT_EQ(box->Tag, stored.Tag);
                ++c;
            }
        }
        // Matching counts show the score holds no notes or boxes beyond the stored ones.
        EXPECT_EQ(n, notes.size());
        EXPECT_EQ(c, chords.size());
    }
}

// One shipped start exercise, spoiled in the ways a file can be refused.
struct RefusalCase {
    const char* what;
    int code;
    // Makes the file; returns its path ("" for the start exercise as shipped).
    QString (*make)(const QDir& dir);
    // A positive value replaces the context's chord definition count for this case.
    int chordDefinitions = 0;  // 0: the shipped catalogue's count
};

// Lets gtest print a case by its description instead of its raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.what;
}

// Always writes spoiled.hm in dir and returns its path; a failed open or write is only recorded.
QString Written(const QDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("spoiled.hm"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Reads st01.hm afresh on each call, so every maker spoils its own unmodified copy.
QByteArray Start() {
    return Bytes(kAppFolder + QStringLiteral("st01.hm"));
}

// Each entry pairs a spoiled file with the load code it must produce; kRefusals[4] is used by
// position below.
const RefusalCase kRefusals[] = {
    {"missing", kLoadMissing,
     [](const QDir& dir) { return dir.filePath(QStringLiteral("none.hm")); }},
    {"not a harmony file", kLoadNotHarmonyFile,
     [](const QDir& dir) { return Written(dir, Start().replace(2, 9, "Volmarine")); }},
    {"old format", kLoadOldFormat,
     [](const QDir& dir) {
         QByteArray bytes = Start();
         // A single changed byte is enough for this refusal.
         bytes[11] = 0;
         return Written(dir, bytes);
     }},
    {"truncated", kLoadBadFormat,
     [](const QDir& dir) { return Written(dir, Start().left(Start().size() - 5)); }},
    {"note the staff cannot read", kLoadBadFormat,
     [](const QDir& dir) {
         // Decoding, moving one note and re-encoding keeps the file well formed while its stored
         // pitch and staff position disagree.
         auto read = document::DecodeHarmonyFile(Start());
         for (document::Element& e : read->Elements) {
             if (e.LabelType == document::kNoteElement) {
                 // A C6 stored two ledger lines above the treble staff, where A5 is read.
                 e.StdNoteNum = 84;
                 e.AbsNoteNum = 25 + 9;
                 e.Top = document::TrebleStaffY(25) - e.Height / 2;
                 // Only the first note is changed.
                 break;
             }
         }
         const auto bytes = document::EncodeHarmonyFile(*read);
         EXPECT_TRUE(bytes.has_value());
         // If encoding fails, empty bytes are written, so the case fails on its code instead of
         // crashing.
         return Written(dir, bytes.value_or(QByteArray()));
     }},
    {"more chord kinds than the catalogue holds", kLoadChordFileTooOld,
     [](const QDir& dir) { return Written(dir, Start()); }, 2},
};

class LoadRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LoadRefusals, GiveTheNumberAndTheTextsAndNoScore) {
    const RefusalCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = c.make(QDir(dir.path()));
    // A copy, so the override cannot touch the shared context.
    LoadContext context = Shipped().context;
    if (c.chordDefinitions > 0) {
        context.chordDefinitionCount = c.chordDefinitions;
    }
    const auto loaded = LoadHarmonyScore(path, context);
    ASSERT_FALSE(loaded.has_value());
    const LoadError& error = loaded.error();
    EXPECT_EQ(error.code, c.code);
    const core::MessageTable& m = Shipped().messages;
    switch (c.code) {
        case kLoadMissing:
            // A missing file's text is built from its path, not taken from the message table.
            EXPECT_EQ(error.texts, QStringList{path + QStringLiteral("が見つかりません｡")});
            break;
        case kLoadNotHarmonyFile:
            EXPECT_EQ(error.texts, QStringList{m.Text(core::msg::kNotAHarmonyFile)});
            break;
        case kLoadOldFormat:
            // The old format gives two texts, the question and the declined answer.
            EXPECT_EQ(error.texts, (QStringList{m.Text(core::msg::kOldFormatQuestion),
                                                m.Text(core::msg::kOldFormatDeclined)}));
            break;
        case kLoadChordFileTooOld:
            EXPECT_EQ(error.texts, QStringList{m.Text(core::msg::kChordFileTooOld)});
            break;
        default:
            // Any other code, here the bad format cases, gives one text equal to the detail, which
            // begins with the not-a-harmony text, a line break, the path and ": ".
            ASSERT_EQ(error.texts.size(), 1);
            EXPECT_EQ(error.texts.front(), error.detail);
            EXPECT_TRUE(error.detail.startsWith(m.Text(core::msg::kNotAHarmonyFile) +
                                                QStringLiteral("\n") + path + QStringLiteral(": ")))
                << error.detail.toStdString();
            break;
    }
    // An empty text would mean a message missing from the table.
    for (const QString& text : error.texts) {
        EXPECT_FALSE(text.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadRefusals, ::testing::ValuesIn(kRefusals), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.what);
    // Spaces become underscores because gtest parameter names allow only letters, digits and
    // underscores.
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name.toStdString();
});

TEST(LoadRefusals, AnUnreadableNoteIsNamedWithItsPlace) {
    QTemporaryDir dir;
    // Relies on the unreadable-note case staying fifth in kRefusals.
    const QString path = kRefusals[4].make(QDir(dir.path()));
    const auto loaded = LoadHarmonyScore(path, Shipped().context);
    ASSERT_FALSE(loaded.has_value());
    // The detail must quote the stored pitch, 84, of the note that was moved.
    EXPECT_TRUE(loaded.error().detail.contains(QStringLiteral("(84) と記録されていますが")))
        << loaded.error().detail.toStdString();
}

// The bytes of a file load as the file does.
TEST(LoadHarmonyScore, FromBytesIsTheSameScoreAsFromTheFile) {
    const QString path = kAppFolder + QStringLiteral("st02.hm");
    auto fromFile = LoadHarmonyScore(path, Shipped().context);
    auto fromBytes = LoadHarmonyScoreFromBytes(Bytes(path), path, Shipped().context);
    ASSERT_TRUE(fromFile.has_value());
    ASSERT_TRUE(fromBytes.has_value());
    // Equal element counts and identical encodings of the saved images show both paths build the
    // same score.
    EXPECT_EQ(SavedImage(*fromFile).Elements.size(), SavedImage(*fromBytes).Elements.size());
    const auto a = document::EncodeHarmonyFile(SavedImage(*fromFile));
    const auto b = document::EncodeHarmonyFile(SavedImage(*fromBytes));
    ASSERT_TRUE(a.has_value());
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(*a, *b);
    // Bytes with no valid header are refused as not a harmony file even though the path names a
    // real file.
    const auto refused = LoadHarmonyScoreFromBytes(QByteArray("junk"), path, Shipped().context);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code, kLoadNotHarmonyFile);
}

}  // namespace
}  // namespace quillane::score
