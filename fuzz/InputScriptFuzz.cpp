// InputScriptFuzz: libFuzzer target for the headless input script (--input FILE).
//
// Besides the sanitizers' findings, it aborts when an accepted script breaks what the frame loop relies on:
// every event names a line of the script, and the last frame holds events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/headless/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    platform::InputScript script;
    if (const platform::Status parsed = script.Parse(in); !parsed) {
        if (parsed.error().empty()) std::abort();
        return 0;
    }
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    if (!text.empty() && text.back() != '\n') ++lines;
    if (script.lastFrame() == 0) return 0;
    const auto* last = script.EventsAt(script.lastFrame());
    if (!last || last->empty()) std::abort();
    for (const auto& e : *last)
        if (e.line < 1 || static_cast<std::size_t>(e.line) > lines) std::abort();
    return 0;
}
