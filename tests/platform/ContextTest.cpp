// Tests of the owner of process-wide state: slots per context, nesting, and the front doors resolving
// through the current context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Context.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Storage.h"
#include "platform/content/Content.h"
#include "tests/TempFolder.h"

namespace platform {
namespace {

// Checks which state the static front doors reach while contexts come and go. Constructing a
// Context makes it current, so a nested scope changes what Get and the Storage, Random and Debug
// calls resolve to, and the end of that scope brings the earlier context back. Counter is a slot
// whose default value shows that a context is fresh, while First and Second report their
// destruction through Recorder.
struct Counter {
    int value = 0;
};

// Records its own destruction, to check the order slots go in.
struct Recorder {
    // Null until a test sets it, and a null pointer makes the destructor record nothing. The
    // vector must outlive the context that holds the slot.
    std::vector<std::string>* out = nullptr;
    std::string name;
    ~Recorder() {
        if (out) out->push_back(name);
    }
};
// Slots are found by type, so two empty derived types give two separate slots that share one
// recording destructor.
struct First : Recorder {};
struct Second : Recorder {};

TEST(ContextTest, EachContextHasItsOwnSlotsAndTheNewestLiveOneIsCurrent) {
    Context outer;
    Context::Current().Get<Counter>().value = 1;
    {
        Context inner;
        EXPECT_EQ(&Context::Current(), &inner);
        EXPECT_EQ(Context::Current().Get<Counter>().value, 0) << "a new context starts from defaults";
        Context::Current().Get<Counter>().value = 2;
    }
    EXPECT_EQ(&Context::Current(), &outer);
    EXPECT_EQ(Context::Current().Get<Counter>().value, 1);
}

TEST(ContextTest, AContextMayGoBeforeTheOnesMadeAfterIt) {
    auto a = std::make_unique<Context>();
    auto b = std::make_unique<Context>();
    a.reset();  // out of order, as a replaced member does
    EXPECT_EQ(&Context::Current(), b.get());
    b.reset();
    Context::Current().Get<Counter>().value = 5;  // the test's own context, still alive
    EXPECT_EQ(Context::Current().Get<Counter>().value, 5);
}

TEST(ContextTest, SlotsAreDestroyedInReverseOrderOfCreation) {
    std::vector<std::string> gone;
    {
        Context c;
        // The first Get of a type creates its slot and later ones return the same object, so First
        // exists before Second.
        c.Get<First>().out = &gone;
        c.Get<First>().name = "first";
        c.Get<Second>().out = &gone;
        c.Get<Second>().name = "second";
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"second", "first"}));
}

TEST(ContextTest, FrontDoorsResolveThroughTheCurrentContext) {
    const testsupport::TempFolder folder("thwackery-context");
    Storage::SetDataDir(folder / "outer");
    Random::Seed(42);
    const uint32_t outerDraw = Random::NextU32();
    std::vector<std::string> outerLines;
    Debug::AddSink([&](LogLevel, const std::string& line) { outerLines.push_back(line); });
    {
        Context inner;
        Storage::SetDataDir(folder / "inner");
        Random::Seed(42);
        EXPECT_EQ(Random::NextU32(), outerDraw) << "the same seed gives the same draws in any context";
        Debug::Log("inner line");
    }
    EXPECT_EQ(Storage::DataDir(), folder / "outer");
    EXPECT_TRUE(outerLines.empty()) << "the outer context's sinks do not hear the inner one";
}

// A program that uses the engine with no context live (none made yet, or the last one ended) stops, saying
// why, instead of keeping state no one owns. Each case ends the test's own context in the death test's child
// process only.
TEST(ContextDeathTest, NoLiveContextStopsTheProgramWithAMessage) {
    EXPECT_DEATH(
        {
            Context::Current().~Context();
            Random::Seed(1);
        },
        "no platform::Context is live");
}

// What only takes back its own registration has nothing to take back then: a content kept past the last
// context (the test binary's shared one) goes quietly.
TEST(ContextDeathTest, AContentKeptPastTheLastContextGoesQuietly) {
    EXPECT_EXIT(
        {
            auto content = std::make_unique<Content>("no-such-folder");
            Context::Current().~Context();
            content.reset();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
