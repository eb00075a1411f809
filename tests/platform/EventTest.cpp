// Tests of multicast events: listener order, removal and addition during a raise, subscriptions that end
// with their owner, and a raise that a listener's error cuts short.
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::Event;
using platform::LifeWatch;

// Exercises a multicast event whose listeners run inside Invoke. A removal takes effect at once,
// even in the middle of a raise, while an added listener waits for a later one. Listeners leave by
// token, through RemoveAllListeners or when the owner behind their LifeWatch ends, and
// ListenerCount drops in each case. Two tests keep a weak_ptr to what a lambda captured, to see
// that the event really lets go of it.
TEST(EventTest, ListenersRunSynchronouslyInTheOrderTheyWereAdded) {
    Event<int, const std::string&> e;
    std::vector<std::string> heard;
    // The lambda captures name by value because the loop variable is gone by the time Invoke runs.
    for (const char* name : {"first", "second", "third"})
        e.AddListener([&, name](int n, const std::string& s) { heard.push_back(std::string(name) + s + std::to_string(n)); });
    e.Invoke(7, "@");
    EXPECT_EQ(heard, (std::vector<std::string>{"first@7", "second@7", "third@7"}));
    EXPECT_EQ(e.ListenerCount(), 3u);
}

TEST(EventTest, RemovalDuringARaiseSkipsTheRemovedAndKeepsTheRest) {
    struct Case {
        const char* name;
        int removedBy;  // index of the listener that removes
        int removed;    // index of the listener it removes
        std::vector<int> calledThisRaise, calledNextRaise;
    };
    // When listener 2 removes listener 0, that one has already run, so this raise still records 0,
    // 1, 2 and only the next one shows 1, 2.
    const Case cases[] = {
        {"a listener removes itself", 1, 1, {0, 1, 2}, {0, 2}},
        {"a listener removes a later one", 0, 2, {0, 1}, {0, 1}},
        {"a listener removes an earlier one", 2, 0, {0, 1, 2}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<> e;
        std::vector<int> tokens, called;
        for (int i = 0; i < 3; ++i)
            tokens.push_back(e.AddListener([&, i] {
                called.push_back(i);
                // In the second and third cases the remover survives and passes the same token
                // again on the second raise, so removing an unknown token must change nothing.
                if (i == c.removedBy) e.RemoveListener(tokens[static_cast<std::size_t>(c.removed)]);
            }));
        e.Invoke();
        EXPECT_EQ(called, c.calledThisRaise);
        called.clear();
        e.Invoke();
        EXPECT_EQ(called, c.calledNextRaise);
        EXPECT_EQ(e.ListenerCount(), 2u);
    }
}

TEST(EventTest, ListenerAddedDuringARaiseWaitsForTheNextRaise) {
    Event<> e;
    int late = 0, raises = 0;
    e.AddListener([&] {
        if (++raises == 1) e.AddListener([&] { ++late; });
    });
    e.Invoke();
    EXPECT_EQ(late, 0);
    e.Invoke();
    EXPECT_EQ(late, 1);
}

TEST(EventTest, NestedRaisesEachCallEveryListener) {
    Event<int> e;
    std::vector<int> heard;
    e.AddListener([&](int depth) {
        heard.push_back(depth);
        // The first listener raises again before the second has heard depth 0: the inner raise
        // adds 1 and 11, then the outer one resumes with 10. The test on depth stops the
        // recursion.
        if (depth == 0) e.Invoke(1);
    });
    e.AddListener([&](int depth) { heard.push_back(10 + depth); });
    e.Invoke(0);
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 11, 10}));
}

TEST(EventTest, OwnedListenerEndsWithItsOwner) {
    Event<> e;
    auto owner = std::make_shared<const int>(0);
    int owned = 0, unowned = 0;
    e.AddListener(LifeWatch(owner), [&] { ++owned; });
    e.AddListener([&] { ++unowned; });
    e.Invoke();
    owner.reset();
    // The count leaves out the ended listener before another raise has run.
    EXPECT_EQ(e.ListenerCount(), 1u);
    e.Invoke();
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(unowned, 2);
}

TEST(EventTest, OwnerEndingDuringARaiseIsNotCalledAfterwards) {
    Event<> e;
    auto owner = std::make_shared<const int>(0);
    int later = 0;
    // Captures owner by reference, so the reset drops the test's only pointer; a copy in the
    // lambda would keep the owner alive.
    e.AddListener([&] { owner.reset(); });
    e.AddListener(LifeWatch(owner), [&] { ++later; });
    e.Invoke();
    EXPECT_EQ(later, 0);
}

TEST(EventTest, RemovingReleasesWhatTheListenerHeld) {
    Event<> e;
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    int token = e.AddListener([held] { ++*held; });
    // From here the listener's copy is the only one, so watch tells whether the event still stores
    // the lambda.
    held.reset();
    e.Invoke();
    EXPECT_FALSE(watch.expired());
    e.RemoveListener(token);
    EXPECT_TRUE(watch.expired());
}

TEST(EventTest, RaiseCutShortByAnErrorLeavesTheEventWorking) {
    Event<> e;
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    bool fail = true;
    int after = 0;
    e.AddListener([&] {
        if (fail) throw std::runtime_error("listener failed");
    });
    int token = e.AddListener([held, &after] { ++after; });
    held.reset();
    EXPECT_THROW(e.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0) << "the error ends the raise";
    fail = false;
    e.Invoke();
    EXPECT_EQ(after, 1);
    e.RemoveListener(token);
    EXPECT_TRUE(watch.expired()) << "removal after a failed raise still frees the listener";
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(EventTest, RemoveAllListenersEmptiesTheEvent) {
    Event<> e;
    int n = 0;
    e.AddListener([&] { ++n; });
    e.AddListener([&] { e.RemoveAllListeners(); });
    e.AddListener([&] { ++n; });
    e.Invoke();
    // The second listener empties the event, so the third is skipped within the same raise.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(e.ListenerCount(), 0u);
    e.Invoke();
    EXPECT_EQ(n, 1);
}

}  // namespace
