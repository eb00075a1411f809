#include "platform/services/Analytics.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/Context.h"
#include "platform/core/Debug.h"
#include "platform/core/Storage.h"

namespace platform {
namespace {
// A type of its own, because Context finds its entries by type; each context thus has its own
// service slot.
struct Installed {
    std::unique_ptr<AnalyticsService> service;
};
std::unique_ptr<AnalyticsService>& service() { return Context::Current().Get<Installed>().service; }
double WallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
// Checked after a complete line is added, so the buffer may pass this size by part of one event.
constexpr std::size_t kFlushAt = 16 * 1024;
}  // namespace

const char* AnalyticsResultName(AnalyticsResult r) {
    switch (r) {
        case AnalyticsResult::Ok: return "Ok";
        case AnalyticsResult::NotInitialized: return "NotInitialized";
        case AnalyticsResult::InvalidData: return "InvalidData";
        case AnalyticsResult::TooManyItems: return "TooManyItems";
        case AnalyticsResult::SizeLimitReached: return "SizeLimitReached";
        case AnalyticsResult::Unsupported: return "Unsupported";
    }
    return "Unknown";
}

const char* StandardEventName(StandardEvent e) {
    switch (e) {
        case StandardEvent::LevelStart: return "level_start";
        case StandardEvent::LevelComplete: return "level_complete";
        case StandardEvent::LevelFail: return "level_fail";
        case StandardEvent::LevelQuit: return "level_quit";
        case StandardEvent::ScreenVisit: return "screen_visit";
    }
    return "unknown";
}

// Created lazily, so the data folder is asked for only when nothing was installed before the first
// use.
AnalyticsService& Analytics::Service() {
    auto& s = service();
    if (!s) s = std::make_unique<FileAnalytics>((Storage::DataDir() / "analytics.jsonl").string());
    return *s;
}
void Analytics::SetService(std::unique_ptr<AnalyticsService> s) {
    // Flushes the outgoing service explicitly, since another implementation's destructor need not
    // do it. Passing null makes the next Service() call create the file service again.
    if (service()) service()->Flush();
    service() = std::move(s);
}

FileAnalytics::FileAnalytics(std::string file, std::size_t maxFileBytes)
    : clock(WallClock), file_(std::move(file)), maxFileBytes_(maxFileBytes) {}
// Writes what is still buffered; without this, events below the flush threshold would be lost at
// shutdown.
FileAnalytics::~FileAnalytics() { Flush(); }

AnalyticsResult FileAnalytics::Standard(StandardEvent kind, const std::string& argument, const AnalyticsParams& params) {
    // The argument stays a string even for a level number: LevelStart with "7" gives
    // "kind":"level_start","level":"7".
    return Append(StandardEventName(kind), kind == StandardEvent::ScreenVisit ? "screen" : "level", argument, params);
}

AnalyticsResult FileAnalytics::Custom(const std::string& name, const AnalyticsParams& params) {
    return Append("custom", "name", name, params);
}

namespace {

// A JSON string as the JSON library writes it. Text with bytes beyond ASCII goes through the library
// itself, which replaces bytes that are not UTF-8 with U+FFFD; plain text is written here, without building
// a document.
void WriteString(std::string& out, std::string_view s) {
    // One byte of 0x80 or more sends the whole string to the library, so this scan must finish
    // before anything is written to out.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) {
            out += nlohmann::ordered_json(std::string(s)).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            return;
        }
    out += '"';
    for (char c : s) {
        switch (c) {
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (static_cast<unsigned char>(c) <= 0x1F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Numbers as the JSON library writes them: the shortest round-trip form of the double, "null" when not finite.
void WriteNumber(std::string& out, double v) {
    // JSON has no form for NaN or infinity, so writing their digits would make the line
    // unparsable.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char digits[64];
    // The result has no terminating zero; the returned end marks its length.
    char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, end);
}
void WriteNumber(std::string& out, int32_t v) {
    char digits[16];
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

}  // namespace

// Ok means the line was buffered, not that it reached the disk: a failed write shows up only as a
// warning from Flush.
AnalyticsResult FileAnalytics::Append(const std::string& kind, const std::string& nameKey, const std::string& name,
                                      const AnalyticsParams& params) {
    // One line of JSON a event, written straight into the buffer (no allocation once it has grown):
    // {"kind":..,NAMEKEY:..,"params":[{"key":..,"int"|"float"|"bool"|"text":..},..],"time":..}
    buffer_ += "{\"kind\":";
    WriteString(buffer_, kind);
    buffer_ += ',';
    WriteString(buffer_, nameKey);
    buffer_ += ':';
    WriteString(buffer_, name);
    buffer_ += ",\"params\":[";
    bool first = true;
    for (const auto& [key, value] : params) {
        // The comma goes before each entry but the first, so an empty list gives [] and no
        // trailing comma appears.
        buffer_ += first ? "{\"key\":" : ",{\"key\":";
        first = false;
        WriteString(buffer_, key);
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The key names the stored type, so a reader can tell an int 1 from a float 1.0.
                if constexpr (std::is_same_v<V, int32_t>) {
                    buffer_ += ",\"int\":";
                    WriteNumber(buffer_, v);
                } else if constexpr (std::is_same_v<V, float>) {
                    buffer_ += ",\"float\":";
                    // Widening keeps the exact float value, so 0.1f is written as
                    // 0.10000000149011612 rather than 0.1.
                    WriteNumber(buffer_, static_cast<double>(v));
                } else if constexpr (std::is_same_v<V, bool>) {
                    buffer_ += v ? ",\"bool\":true" : ",\"bool\":false";
                } else {
                    buffer_ += ",\"text\":";
                    WriteString(buffer_, v);
                }
            },
            value);
        buffer_ += '}';
    }
    buffer_ += "],\"time\":";
    // A null clock writes 0.0 as the time.
    WriteNumber(buffer_, clock ? clock() : 0.0);
    buffer_ += "}\n";
    // Tested only after the newline, so a flush never splits an event between two writes.
    if (buffer_.size() >= kFlushAt) Flush();
    return AnalyticsResult::Ok;
}

void FileAnalytics::Flush() {
    if (buffer_.empty()) return;
    // A run killed while appending may have left half a line at the end: this run's lines start on a line
    // of their own. Only once: the data folder's lock keeps other games from appending meanwhile.
    // A file that cannot be cut cannot be appended to either, and the append below says why.
    if (!tailChecked_) {
        tailChecked_ = true;
        Storage::CutPartialLine(file_).Ignore();
    }
    // Rotate before the file would pass its limit; a file that is no regular one is left to AppendFile to refuse.
    std::error_code ec;
    const std::filesystem::path file(file_);
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::regular) {
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (!ec && size > 0 && size + buffer_.size() > maxFileBytes_) {
            std::filesystem::rename(file, file_ + ".1", ec);
            if (ec && !warned_) {
                warned_ = true;
                Debug::LogWarning("analytics: cannot rotate " + file_ + ": " + ec.message() +
                                  "; events are still appended (further failures are not reported)");
            }
        }
    }
    if (Status appended = Storage::AppendFile(file, {reinterpret_cast<const uint8_t*>(buffer_.data()), buffer_.size()});
        !appended && !warned_) {
        warned_ = true;
        Debug::LogWarning("analytics: events lost: " + appended.error() + " (further failures are not reported)");
    }
    buffer_.clear();
}

}  // namespace platform
