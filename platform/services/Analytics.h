// Analytics: the analytics service the game reports to: standard level and screen events and named
// custom events with an ordered parameter dictionary. Every send returns a result code.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

enum class AnalyticsResult { Ok, NotInitialized, InvalidData, TooManyItems, SizeLimitReached, Unsupported };
const char* AnalyticsResultName(AnalyticsResult r);

using AnalyticsValue = std::variant<int32_t, float, bool, std::string>;
// Keys in insertion order.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

enum class StandardEvent { LevelStart, LevelComplete, LevelFail, LevelQuit, ScreenVisit };
const char* StandardEventName(StandardEvent e);

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // A standard event with a level number or a screen name as its argument.
    virtual AnalyticsResult Standard(StandardEvent kind, const std::string& argument, const AnalyticsParams& params) = 0;
    virtual AnalyticsResult Custom(const std::string& name, const AnalyticsParams& params) = 0;
    virtual void Flush() {}
};

// The service the game sends to; by default a file service writing to the data folder.
class Analytics {
public:
    static AnalyticsService& Service();
    static void SetService(std::unique_ptr<AnalyticsService> service);
};

// Appends one JSON line per event to a file (kind, name or argument, typed parameters, a timestamp).
// Lines are buffered and written at Flush, when the buffer grows large, and when the service goes away.
class FileAnalytics : public AnalyticsService {
public:
    explicit FileAnalytics(std::string file);
    ~FileAnalytics() override;
    AnalyticsResult Standard(StandardEvent kind, const std::string& argument, const AnalyticsParams& params) override;
    AnalyticsResult Custom(const std::string& name, const AnalyticsParams& params) override;
    void Flush() override;
    // Seconds since the epoch written as each line's timestamp; replaceable for byte-identical test runs.
    double (*clock)() = nullptr;

private:
    AnalyticsResult Append(const std::string& kind, const std::string& nameKey, const std::string& name,
                           const AnalyticsParams& params);
    std::string file_;
    std::string buffer_;
};

}  // namespace platform
