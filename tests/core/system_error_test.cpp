// SPDX-License-Identifier: GPL-3.0-or-later
// Reasons of failed file operations, as the user reads them.
#include "core/system_error.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cerrno>

namespace quillane::core {
namespace {

bool HasLatinLetter(const QString& text) {
    for (const QChar c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            return true;
        }
    }
    return false;
}

TEST(SystemErrorText, IsJapaneseForEveryReasonAndDistinctForTheCommonOnes) {
    const int common[] = {ENOSPC, EFBIG, EDQUOT, EROFS, EACCES, ENOENT, EISDIR};
    QStringList own;
    for (int error : common) {
        for (const QString& text : {SystemErrorText(error), OwnSystemErrorText(error)}) {
            EXPECT_FALSE(text.isEmpty()) << error;
            EXPECT_FALSE(HasLatinLetter(text)) << error << ": " << text.toStdString();
        }
        own << OwnSystemErrorText(error);
    }
    own.removeDuplicates();
    EXPECT_EQ(own.size(), static_cast<qsizetype>(std::size(common)));
    // A rare reason still gives Japanese, with its number.
    EXPECT_FALSE(HasLatinLetter(SystemErrorText(EXDEV)));
    EXPECT_TRUE(OwnSystemErrorText(EXDEV).contains(QString::number(EXDEV)));
}

}  // namespace
}  // namespace quillane::core
