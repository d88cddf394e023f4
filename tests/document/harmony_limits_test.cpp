// SPDX-License-Identifier: GPL-3.0-or-later
// A harmony file may hold only as many elements as its score has room for; one record more is
// refused as soon as it is read.
#include <gtest/gtest.h>

#include "document/harmony_file.h"

namespace quillane::document {
namespace {

// A 4/4 exercise of one measure (4 slots, 6 with the slots before and after the beats) with
// the given number of records of one kind.
QByteArray FileWith(int16_t labelType, int count) {
    HarmonyFile file;
    file.Exercise.MeasureCount = 1;
    file.Exercise.BeatsPerMeasure = 4;
    file.Exercise.BeatUnit = 4;
    for (int i = 0; i < count; ++i) {
        Element e;
        e.LabelType = labelType;
        e.AbsTime = static_cast<int16_t>(1 + i % 4);
        e.StdNoteNum = 60;
        e.Top = 100;
        e.Tag = labelType == kNoteElement ? QStringLiteral("U4") : QString();
        e.LinkItem = QStringLiteral("0");
        file.Elements.push_back(e);
    }
    const auto encodedBytes = EncodeHarmonyFile(file);
    EXPECT_TRUE(encodedBytes.has_value());
    QByteArray bytes = encodedBytes.value_or(QByteArray());
    return bytes;
}

TEST(HarmonyLimits, RecordsBeyondTheScoresRoomAreRefused) {
    const struct {
        int16_t labelType;
        int most;
    } kinds[] = {{kNoteElement, 6 * kMaxNotesPerSlot},
                 {kScoreSymbol, 6 * 2 * kMaxNotesPerSlot},
                 {kChordBox, 6 * 2}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.labelType);
        const auto full = DecodeHarmonyFile(FileWith(kind.labelType, kind.most));
        ASSERT_TRUE(full.has_value()) << full.error().text.toStdString();
        EXPECT_EQ(full->Elements.size(), static_cast<size_t>(kind.most));
        const auto over = DecodeHarmonyFile(FileWith(kind.labelType, kind.most + 1));
        ASSERT_FALSE(over.has_value());
        EXPECT_EQ(over.error().status, HarmonyReadError::Status::BadValue);
        EXPECT_TRUE(over.error().text.startsWith(QStringLiteral("要素 %1:").arg(kind.most + 1)))
            << over.error().text.toStdString();
        EXPECT_TRUE(over.error().text.contains(QStringLiteral("入りきらない")));
    }
}

}  // namespace
}  // namespace quillane::document
