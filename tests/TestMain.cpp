// The test binary's main: every test runs in a fresh context, so no process-wide state (data folder,
// preferences, services, scene parameters, debug sinks, random generator, ...) leaks from one to the next.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Context.h"

namespace {

class FreshContextPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { context_ = std::make_unique<platform::Context>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { context_.reset(); }
    std::unique_ptr<platform::Context> context_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshContextPerTest);
    return RUN_ALL_TESTS();
}
