// Tests of the debug log: {0}/{1} placeholders (missing, repeated and malformed ones), argument text,
// line levels and the sinks that receive the lines.
#include "platform/core/Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using platform::Debug;
using platform::LogLevel;
using platform::MemoryLog;

// Pins down how the debug log builds a line from a pattern and its arguments and hands it to the
// sinks. Format is checked directly against a table, while Log, LogWarning and LogFormat are
// observed through a MemoryLog or a sink the test adds. Lines arrive during the logging call
// itself, and a sink stays registered until its token is passed to RemoveSink.
TEST(DebugTest, FormatReplacesNumberedPlaceholders) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string> args;
        const char* expected;
    };
    // Doubled braces are no escape: {{0}} keeps its outer pair and replaces the inner {0}, giving
    // {a}. The digits are read as one number, so {10} picks the eleventh argument.
    const Case cases[] = {
        {"{0} and {1}", {"a", "b"}, "a and b"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0} and {0}", {"x"}, "xx and x"},
        {"level {0} of {1}", {"3"}, "level 3 of {1}"},  // a placeholder without an argument stays as written
        {"{2}", {}, "{2}"},
        {"{}", {"a"}, "{}"},
        {"{x} {0}", {"a"}, "{x} a"},
        {"{ 0} {-1}", {"a"}, "{ 0} {-1}"},
        {"open {0", {"a"}, "open {0"},
        {"{{0}}", {"a"}, "{a}"},
        {"{0}", {"{1}", "b"}, "{1}"},  // arguments are not formatted again
        {"100% {0}", {"%d"}, "100% %d"},
        {"{10}/{1}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten/1"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Debug::Format(c.pattern, c.args), c.expected) << "pattern " << c.pattern;
}

TEST(DebugTest, LogFormatWritesEachArgumentAsText) {
    MemoryLog log;
    Debug::LogFormat("{0} {1} {2} {3} {4} {5}", 42, 7L, true, false, 1.5f, std::string("moles"));
    // 0.1f has no exact binary value, so this shows that the short text is written and not
    // 0.100000001.
    Debug::LogFormat("{0} {1} {2}", 0.1f, -3, "text");
    Debug::LogFormat("{0} needs {1}", "level");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"42 7 True False 1.5 moles", "0.1 -3 text", "level needs {1}"}));
}

TEST(DebugTest, SinksReceiveEveryLineWithItsLevelUntilRemoved) {
    std::vector<std::pair<LogLevel, std::string>> seen;
    int token = Debug::AddSink([&](LogLevel level, const std::string& line) { seen.emplace_back(level, line); });
    Debug::Log("started");
    Debug::LogWarning("no level 99");
    Debug::RemoveSink(token);
    Debug::Log("after removal");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(LogLevel::Info, std::string("started")));
    EXPECT_EQ(seen[1], std::make_pair(LogLevel::Warning, std::string("no level 99")));
}

TEST(DebugTest, SinkMayRemoveItselfWhileBeingCalled) {
    MemoryLog log;
    int calls = 0;
    // Declared ahead of AddSink so that the lambda can capture it by reference; it holds the real
    // token by the time the first line arrives.
    int token = 0;
    token = Debug::AddSink([&](LogLevel, const std::string&) {
        ++calls;
        Debug::RemoveSink(token);
    });
    Debug::Log("one");
    Debug::Log("two");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"one", "two"}));
}

TEST(DebugTest, MemoryLogKeepsTheLinesWrittenWhileItLives) {
    Debug::Log("before");
    MemoryLog outer;
    {
        MemoryLog inner;
        Debug::Log("inside");
        EXPECT_TRUE(inner.contains("inside"));
        // A match needs the whole line, so a mere prefix of a logged line is not found.
        EXPECT_FALSE(inner.contains("insid"));
        EXPECT_FALSE(inner.contains("before"));
    }
    Debug::LogWarning("after");
    // A nested MemoryLog does not take lines away from the one around it, so outer also holds
    // "inside".
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"inside", "after"}));
    outer.clear();
    EXPECT_TRUE(outer.lines().empty());
}

}  // namespace
