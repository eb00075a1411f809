// ResultText: results in test assertions. Why gives the text a failed check prints beside a result ("ok" for a
// success); Succeeded passes for a success and prints the failure's message; FailureOf gives the message of a
// call that must fail, and fails the test when it did not.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Result.h"

namespace testsupport {

template <class R>
std::string Why(const R& result) {
    return result ? std::string("ok") : result.error();
}

template <class R>
::testing::AssertionResult Succeeded(const R& result) {
    if (result) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error();
}

template <class R>
std::string FailureOf(const R& result) {
    if (result) {
        ADD_FAILURE() << "the call succeeded where it should fail";
        return "";
    }
    return result.error();
}

}  // namespace testsupport
