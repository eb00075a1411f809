#include "platform/core/Debug.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

#include "platform/core/Context.h"

namespace platform {
namespace {
struct SinkEntry {
    int token;
    Debug::Sink sink;
};
struct Sinks {
    std::vector<SinkEntry> entries;
};
// Tokens are unique in the process, so removing a sink another context added is a no-op.
std::atomic<int> nextToken{1};
std::vector<SinkEntry>& sinks() { return Context::Current().Get<Sinks>().entries; }
}  // namespace

void Debug::Log(const std::string& line) { Emit(LogLevel::Info, line); }
void Debug::LogWarning(const std::string& line) { Emit(LogLevel::Warning, line); }

std::string Debug::Format(std::string_view pattern, std::initializer_list<std::string> args) {
    std::string out;  // grows as needed: a short line stays in the string itself, with no allocation
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            std::size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                bool numeric = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
                if (numeric && digits.size() < 4) {
                    std::size_t index = 0;
                    for (char c : digits) index = index * 10 + static_cast<std::size_t>(c - '0');
                    if (index < args.size()) {
                        out += *(args.begin() + index);
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string Debug::ToText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

int Debug::AddSink(Sink sink) {
    int token = nextToken++;
    sinks().push_back({token, std::move(sink)});
    return token;
}

void Debug::RemoveSink(int token) {
    auto& s = sinks();
    s.erase(std::remove_if(s.begin(), s.end(), [token](const SinkEntry& e) { return e.token == token; }), s.end());
}

void Debug::ClearSinks() { sinks().clear(); }

void Debug::Emit(LogLevel level, const std::string& line) {
    // By index and by token, so a sink may add or remove sinks while being called.
    auto& s = sinks();
    for (std::size_t i = 0; i < s.size(); ++i) {
        int token = s[i].token;
        s[i].sink(level, line);
        if (i < s.size() && s[i].token != token) --i;  // the sink removed itself; the next one moved here
    }
}

MemoryLog::MemoryLog() {
    token_ = Debug::AddSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
}
MemoryLog::~MemoryLog() { Debug::RemoveSink(token_); }
bool MemoryLog::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace platform
