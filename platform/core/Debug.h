// Debug: the debug log. Info and warning lines, {0}/{1} placeholders, and pluggable sinks.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning };

class Debug {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Log(const std::string& line);
    static void LogWarning(const std::string& line);
    // Replaces {0}, {1}, ... with the arguments; a placeholder without an argument stays as written.
    static std::string Format(std::string_view pattern, std::initializer_list<std::string> args);
    template <typename... A>
    static void LogFormat(std::string_view pattern, const A&... args) {
        Log(Format(pattern, {ToText(args)...}));
    }

    // Sinks receive every line; the token removes the sink again.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
    static void ClearSinks();

    static std::string ToText(const std::string& s) { return s; }
    static std::string ToText(const char* s) { return s; }
    static std::string ToText(int v) { return std::to_string(v); }
    static std::string ToText(long v) { return std::to_string(v); }
    static std::string ToText(bool v) { return v ? "True" : "False"; }
    static std::string ToText(float v);

private:
    static void Emit(LogLevel level, const std::string& line);
};

// Collects the lines written while it lives; used by tests and the headless runner.
class MemoryLog {
public:
    MemoryLog();
    ~MemoryLog();
    MemoryLog(const MemoryLog&) = delete;
    MemoryLog& operator=(const MemoryLog&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view line) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int token_;
};

}  // namespace platform
