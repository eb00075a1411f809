// Tests of the app services' platform facts.
#include "platform/services/App.h"

#include <gtest/gtest.h>

namespace {

TEST(AppTest, TheBackKeyIsThereWhereThePlatformHasOne) {
    using platform::RuntimePlatform;
    const struct {
        RuntimePlatform platform;
        bool backKey;
    } cases[] = {{RuntimePlatform::Android, true}, {RuntimePlatform::Desktop, true}, {RuntimePlatform::Headless, true},
                 {RuntimePlatform::Browser, true}, {RuntimePlatform::IPhone, false}};
    // The platform is set through a static call and outlasts this test, so the old value is kept
    // and put back at the end. Otherwise later tests in the same process would run as IPhone, the
    // last case.
    const RuntimePlatform before = platform::App::platform();
    for (const auto& c : cases) {
        platform::App::SetPlatform(c.platform);
        EXPECT_EQ(platform::App::hasBackKey(), c.backKey) << static_cast<int>(c.platform);
    }
    platform::App::SetPlatform(before);
}

}  // namespace
