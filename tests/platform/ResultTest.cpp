// Tests of Result and Status: a success gives its value and no error, a failure its message and no value, and
// reading either the wrong way round stops the program naming what was asked.
#include "platform/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
using platform::Failure;
using platform::Result;
using platform::Status;

Result<int> Half(int n) {
    if (n % 2 != 0) return Failure(std::to_string(n) + " is odd");
    return n / 2;
}

Status Even(int n) {
    if (Result<int> half = Half(n); !half) return half.status();
    return Status::Ok();
}

TEST(ResultTest, ASuccessHoldsItsValueAndAFailureItsMessage) {
    struct Case {
        int n;
        bool ok;
        int value;
        const char* error;
    };
    const Case cases[] = {{4, true, 2, ""}, {0, true, 0, ""}, {-6, true, -3, ""}, {7, false, 0, "7 is odd"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const Result<int> half = Half(c.n);
        EXPECT_EQ(half.ok(), c.ok);
        EXPECT_EQ(static_cast<bool>(half), c.ok);
        const Status even = Even(c.n);
        EXPECT_EQ(even.ok(), c.ok) << "status() keeps the outcome";
        if (c.ok) {
            EXPECT_EQ(half.value(), c.value);
            EXPECT_EQ(*half, c.value);
        } else {
            EXPECT_EQ(half.error(), c.error);
            EXPECT_EQ(even.error(), c.error) << "status() keeps the message word for word";
        }
    }
    EXPECT_TRUE(Status().ok()) << "a default status is a success";
    EXPECT_TRUE(Status::Ok());
    EXPECT_FALSE(Status(Failure("")).ok()) << "a failure without words is still a failure";
}

// A value that can only move (a stream, a decoder handle) goes in and comes out whole.
TEST(ResultTest, AMoveOnlyValueMovesOut) {
    Result<std::unique_ptr<std::string>> made = std::make_unique<std::string>("stream");
    ASSERT_TRUE(made);
    EXPECT_EQ(**made, "stream");
    const std::unique_ptr<std::string> taken = std::move(made).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, "stream");
    // A result whose value is text keeps value and message apart.
    const Result<std::string> text = std::string("a value");
    EXPECT_EQ(text->size(), 7u);
    const Result<std::string> failed = Failure("a message");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), "a message");
}

TEST(ResultDeathTest, ReadingAResultTheWrongWayRoundStopsTheProgram) {
    EXPECT_DEATH(static_cast<void>(Half(3).value()), "value\\(\\) asked of a call that failed: 3 is odd");
    EXPECT_DEATH(static_cast<void>(*Half(5)), "value\\(\\) asked of a call that failed: 5 is odd");
    EXPECT_DEATH(static_cast<void>(Half(2).error()), "error\\(\\) asked of a call that did not fail");
    EXPECT_DEATH(static_cast<void>(Status::Ok().error()), "error\\(\\) asked of a call that did not fail");
}

}  // namespace
