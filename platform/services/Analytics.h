// Analytics: the analytics service the game reports to: standard level and screen events and named
// custom events with an ordered parameter dictionary. Every send returns a result code.
#pragma once
#include <cstddef>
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
// Texts that are not UTF-8 are written with U+FFFD in place of their bad bytes. When the file would grow
// past maxFileBytes it is renamed to <file>.1 (replacing an older one) and a new file is begun, so the
// two never hold much more than twice the limit. A file that cannot be appended to (a symbolic link,
// a folder, a full disk) loses the buffered lines, with one warning for the life of the service; an append
// that fails part way is cut back off the file, and half a line left at its end by a killed run is cut off
// before the first append, so the file stays whole JSON lines.
class FileAnalytics : public AnalyticsService {
public:
    static constexpr std::size_t kDefaultMaxFileBytes = 4u * 1024u * 1024u;
    explicit FileAnalytics(std::string file, std::size_t maxFileBytes = kDefaultMaxFileBytes);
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
    std::size_t maxFileBytes_;
    std::string buffer_;
    bool warned_ = false;
    bool tailChecked_ = false;
};

}  // namespace platform
