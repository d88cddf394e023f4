// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/result.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace quillane::core {
namespace {

struct ReadError {
    int code = 0;
    QString text;
};

// A success returns a plain int and a failure is wrapped in Fail; both convert to the Result
// return type.
Result<int, ReadError> ParseDigit(QChar c) {
    if (!c.isDigit()) {
        return Fail(ReadError{7, QStringLiteral("not a digit: ") + c});
    }
    return c.digitValue();
}

TEST(Result, CarriesValueOrError) {
    const auto good = ParseDigit(QLatin1Char('4'));
    // The Result tests true only while it holds a value, and value_or gives the fallback only on
    // failure.
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 4);
    EXPECT_EQ(good.value_or(-1), 4);

    const auto bad = ParseDigit(QLatin1Char('x'));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().code, 7);
    EXPECT_EQ(bad.error().text, QStringLiteral("not a digit: x"));
    EXPECT_EQ(bad.value_or(-1), -1);
}

TEST(Result, SameTypeForValueAndErrorStaysApart) {
    // Value and error share one type, so only the Fail wrapper makes a QString an error; a bare
    // string becomes the value.
    const Result<QString, QString> value = QStringLiteral("score");
    const Result<QString, QString> error = Fail(QStringLiteral("damaged"));
    EXPECT_TRUE(value.has_value());
    EXPECT_EQ(*value, QStringLiteral("score"));
    EXPECT_FALSE(error.has_value());
    EXPECT_EQ(error.error(), QStringLiteral("damaged"));
}

TEST(Result, MovesOnlyValuesOut) {
    Result<std::unique_ptr<int>, int> r = std::make_unique<int>(5);
    // Dereferencing a moved Result hands the value out by move, so a move-only type can be taken.
    std::unique_ptr<int> taken = *std::move(r);
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 5);
}

TEST(Result, VoidResultReportsOnlyFailure) {
    // A default-constructed void Result counts as success.
    const Result<void, ReadError> done;
    EXPECT_TRUE(done);
    const Result<void, ReadError> failed = Fail(ReadError{3, QStringLiteral("disk full")});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, 3);
}

}  // namespace
}  // namespace quillane::core
