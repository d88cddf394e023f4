// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/harmony_file.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

namespace quillane::document {
namespace {

// The sample holds one note and one chord box. It also sets negative values (BassExercise,
// KeySignature, BackColor), the unused fields, and text that mixes full-width and half-width
// characters. A round trip therefore checks signed fields, strings the rest of the code never
// reads, and multibyte encoding.
HarmonyFile SampleFile() {
    HarmonyFile f;
    f.Exercise.MeasureCount = 2;
    f.Exercise.ValidChordCount = 5;
    f.Exercise.Advice = QStringLiteral("3");
    f.Exercise.ExerciseName = QStringLiteral("カデンツ");
    f.Exercise.ExerciseText = QStringLiteral("バスに３声を加えなさい。ｶﾀｶﾅ");
    f.Exercise.SaveCount = 2;
    f.Exercise.BassExercise = -1;
    f.Exercise.KeySignature = -3;
    f.Exercise.Unused15 = 7;
    f.Exercise.Unused17 = QStringLiteral("x");
    f.Exercise.HalfCadences = QStringLiteral("0003");
    f.Exercise.ClassificationCode = QStringLiteral("st01");
    f.Exercise.BeatsPerMeasure = 4;
    f.Exercise.BeatUnit = 4;
    Element note = NoteTemplate();
    note.Caption = QStringLiteral("q");
    note.Tag = QStringLiteral("L1.5");
    note.AbsTime = 3;
    note.AbsNoteNum = 5;
    note.StdNoteNum = 50;
    note.Left = 220;
    note.Top = 140;
    note.Index = 1;
    note.BackColor = -1;
    Element chord = ChordBoxTemplate();
    chord.Caption = QStringLiteral("Ⅴ７");
    chord.Tag = QStringLiteral("U0004");
    chord.AbsTime = 3;
    chord.LabelType = kChordBox;
    f.Elements = {note, chord};
    return f;
}

// A failed encode becomes a test failure and an empty array, so the calling test keeps running
// instead of crashing on a missing value.
QByteArray Encode(const HarmonyFile& f) {
    const auto encodedBytes = EncodeHarmonyFile(f);
    EXPECT_TRUE(encodedBytes.has_value());
    QByteArray bytes = encodedBytes.value_or(QByteArray());
    return bytes;
}

TEST(HarmonyFile, RoundTripsEveryFieldAndTheBytes) {
    const QByteArray bytes = Encode(SampleFile());
    // "Velmarine" with its byte count opens the file, then FileVersion 1.
    EXPECT_EQ(bytes.left(13), QByteArray("\x09\x00Velmarine\x01\x00", 13));

    // If decoding fails, the error text is printed, so a broken round trip shows which record or
    // field the reader rejected.
    const auto read = DecodeHarmonyFile(bytes);
    ASSERT_TRUE(read.has_value()) << read.error().text.toStdString();
    const ExerciseRecord& x = read->Exercise;
    EXPECT_EQ(x.ExerciseText, QStringLiteral("バスに３声を加えなさい。ｶﾀｶﾅ"));
    EXPECT_EQ(x.KeySignature, -3);
    EXPECT_EQ(x.Unused15, 7);
    EXPECT_EQ(x.Unused17, QStringLiteral("x"));
    ASSERT_EQ(read->Elements.size(), 2U);
    EXPECT_EQ(read->Elements[0].Tag, QStringLiteral("L1.5"));
    EXPECT_EQ(read->Elements[0].BackColor, -1);
    EXPECT_EQ(read->Elements[1].Caption, QStringLiteral("Ⅴ７"));
    // Encoding the decoded file must give the same bytes again, so the reader drops nothing the
    // writer stores.
    EXPECT_EQ(Encode(*read), bytes);
}

TEST(HarmonyFile, StringCountIsBytesNotCharacters) {
    HarmonyFile f = SampleFile();
    f.Elements.clear();
    // Resetting the exercise empties every string but Advice. The size then becomes the fixed part
    // plus Advice alone: 13 + 40 + 4 = 57.
    f.Exercise = ExerciseRecord{};
    f.Exercise.BeatsPerMeasure = 4;
    f.Exercise.BeatUnit = 4;
    f.Exercise.Advice = QStringLiteral("和声");  // two characters, four bytes in CP932
    const QByteArray bytes = Encode(f);
    // Header 13 bytes, MeasureCount and ValidChordCount 4, then the count of Advice.
    EXPECT_EQ(static_cast<uint8_t>(bytes[17]), 4);
    // 40 fixed bytes plus 4 string bytes.
    EXPECT_EQ(bytes.size(), 13 + 40 + 4);
}

TEST(HarmonyFile, EncodingRefusesTextOutsideCp932) {
    HarmonyFile f = SampleFile();
    f.Elements[1].Caption = QStringLiteral("V♮");
    // One character without a CP932 form makes the whole encode return an error, with status
    // Unencodable.
    const auto bytes = EncodeHarmonyFile(f);
    ASSERT_FALSE(bytes.has_value());
    EXPECT_EQ(bytes.error().status, HarmonyWriteError::Status::Unencodable);
}

TEST(HarmonyFile, TrailingSingleByteIsIgnoredEmptyScoreLoads) {
    HarmonyFile f = SampleFile();
    f.Elements.clear();
    // A file with no elements ends right after the exercise record and still decodes.
    const auto empty = DecodeHarmonyFile(Encode(f));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->Elements.empty());

    // One extra byte past the last element is skipped; both elements are still read.
    const auto trailing = DecodeHarmonyFile(Encode(SampleFile()) + '\x07');
    ASSERT_TRUE(trailing.has_value());
    EXPECT_EQ(trailing->Elements.size(), 2U);
}

TEST(HarmonyFile, EveryCutInsideARecordIsRefused) {
    const HarmonyFile full = SampleFile();
    HarmonyFile oneElement = full;
    oneElement.Elements.pop_back();
    HarmonyFile noElements = full;
    noElements.Elements.clear();
    const QByteArray bytes = Encode(full);
    const qsizetype exerciseEnd = Encode(noElements).size();
    const qsizetype firstElementEnd = Encode(oneElement).size();
    // Every prefix shorter than the full file is decoded. Only cuts at the end of the exercise
    // record or the first element, or one byte past either, may succeed. Any other cut must fail
    // with a message. Cut 0, the empty input, fails on the header.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        // A file may end after a record, or one stray byte later.
        const bool betweenRecords = cut == exerciseEnd || cut == exerciseEnd + 1 ||
                                    cut == firstElementEnd || cut == firstElementEnd + 1;
        const auto r = DecodeHarmonyFile(bytes.left(cut));
        EXPECT_EQ(r.has_value(), betweenRecords) << "cut at " << cut;
        if (!r.has_value()) {
            EXPECT_FALSE(r.error().text.isEmpty()) << "cut at " << cut;
        }
    }
}

TEST(HarmonyFile, StringRunningPastTheEndIsRefused) {
    HarmonyFile f = SampleFile();
    f.Elements.clear();
    QByteArray bytes = Encode(f);
    bytes[17] = '\x7f';  // Advice claims 127 bytes
    const auto r = DecodeHarmonyFile(bytes);
    ASSERT_FALSE(r.has_value());
    // The string count runs past the end of the data, so the reader reports Truncated and names
    // the claimed count, 127, in its text.
    EXPECT_EQ(r.error().status, HarmonyReadError::Status::Truncated);
    EXPECT_TRUE(r.error().text.contains(QStringLiteral("127")));
}

TEST(HarmonyFile, HeaderChecks) {
    QByteArray other = Encode(SampleFile());
    // Bytes 2 to 10 are the nine signature bytes; changing them gives BadSignature. An empty input
    // gets the same status, not Truncated.
    other.replace(2, 9, "Volmarine");
    EXPECT_EQ(DecodeHarmonyFile(other).error().status, HarmonyReadError::Status::BadSignature);
    EXPECT_EQ(DecodeHarmonyFile(QByteArray()).error().status,
              HarmonyReadError::Status::BadSignature);
    QByteArray old = Encode(SampleFile());
    // Byte 11 is the low byte of FileVersion. Zeroing it reads as version 0, which is refused as
    // OldVersion.
    old[11] = 0;
    EXPECT_EQ(DecodeHarmonyFile(old).error().status, HarmonyReadError::Status::OldVersion);
}

// Each case pairs a name with a function that spoils one value of the valid sample. PrintTo makes
// failure messages show that name.
struct AbsurdCase {
    const char* name;
    void (*spoil)(HarmonyFile&);
};
void PrintTo(const AbsurdCase& c, std::ostream* os) {
    *os << c.name;
}

class HarmonyFileAbsurd : public testing::TestWithParam<AbsurdCase> {};

TEST_P(HarmonyFileAbsurd, IsRefusedWithANamedProblem) {
    HarmonyFile f = SampleFile();
    GetParam().spoil(f);
    // The spoiled file must still encode, so each range check tested here belongs to the reader
    // alone.
    const auto r = DecodeHarmonyFile(Encode(f));
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().status, HarmonyReadError::Status::BadValue);
    EXPECT_FALSE(r.error().text.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, HarmonyFileAbsurd,
    testing::Values(
        AbsurdCase{"NegativeMeasures", [](HarmonyFile& f) { f.Exercise.MeasureCount = -1; }},
        AbsurdCase{"KeyAbove7", [](HarmonyFile& f) { f.Exercise.KeySignature = 8; }},
        AbsurdCase{"KeyBelowMinus7", [](HarmonyFile& f) { f.Exercise.KeySignature = -8; }},
        AbsurdCase{"NoBeats", [](HarmonyFile& f) { f.Exercise.BeatsPerMeasure = 0; }},
        AbsurdCase{"BeatUnit3", [](HarmonyFile& f) { f.Exercise.BeatUnit = 3; }},
        AbsurdCase{"TooLongToDraw", [](HarmonyFile& f) { f.Exercise.MeasureCount = 200; }},
        AbsurdCase{"KindOutOfRange", [](HarmonyFile& f) { f.Elements[0].LabelType = 3; }},
        AbsurdCase{"TopFarAway", [](HarmonyFile& f) { f.Elements[0].Top = 90000; }},
        AbsurdCase{"SlotFarAway", [](HarmonyFile& f) { f.Elements[1].AbsTime = 3000; }},
        AbsurdCase{"NotANumber", [](HarmonyFile& f) { f.Elements[0].Top = std::nanf(""); }},
        AbsurdCase{"NoteTagWithoutCode", [](HarmonyFile& f) { f.Elements[0].Tag = "U"; }},
        AbsurdCase{"NoteTagNotMarker", [](HarmonyFile& f) { f.Elements[0].Tag = "44"; }},
        AbsurdCase{"ChordTagLetters", [](HarmonyFile& f) { f.Elements[1].Tag = "Uabc"; }}),
    [](const testing::TestParamInfo<AbsurdCase>& info) { return info.param.name; });

TEST(HarmonyFile, SaveReplacesTheFileAndAFailedSaveKeepsTheOld) {
    // The temporary folder and everything written into it are removed when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("answer.hm"));
    HarmonyFile f = SampleFile();
    // The first save creates the file; reading it back gives the sample's two elements.
    ASSERT_TRUE(WriteHarmonyFile(path, f).has_value());
    const auto first = ReadHarmonyFile(path);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->Elements.size(), 2U);

    // A text that cannot be written refuses the save before the file is touched.
    HarmonyFile bad = f;
    bad.Exercise.ExerciseName = QStringLiteral("♮");
    EXPECT_FALSE(WriteHarmonyFile(path, bad).has_value());
    // A read-only folder refuses the rename; the previous file stays whole.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    f.Elements.pop_back();
    const auto denied = WriteHarmonyFile(path, f);
    // Write permission comes back before any assertion, so the temporary folder can still be
    // removed if an assertion stops the test.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (::geteuid() != 0) {  // root writes everywhere
        ASSERT_FALSE(denied.has_value());
        EXPECT_EQ(denied.error().status, HarmonyWriteError::Status::AccessError);
    }
    const auto after = ReadHarmonyFile(path);
    ASSERT_TRUE(after.has_value());
    // Whether or not the denied save went through, the file must read whole: one element if it was
    // written, the earlier two if not.
    EXPECT_EQ(after->Elements.size(), denied.has_value() ? 1U : 2U);

    // A missing file reads as Missing. A path under folders that do not exist fails to write with
    // AccessError.
    EXPECT_EQ(ReadHarmonyFile(dir.filePath(QStringLiteral("none.hm"))).error().status,
              HarmonyReadError::Status::Missing);
    EXPECT_EQ(WriteHarmonyFile(dir.filePath(QStringLiteral("no/such/folder.hm")), f).error().status,
              HarmonyWriteError::Status::AccessError);
}

}  // namespace
}  // namespace quillane::document
