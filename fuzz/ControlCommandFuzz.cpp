// ControlCommandFuzz: libFuzzer target for the --control command reader.
//
// Every line of the input is read as a command. Besides the sanitizers' findings, it aborts when a
// refused line gives no message, or when an accepted command breaks what the control session relies on:
// frame counts within the limit, finite touch points, a tap path with no blanks at its ends, a skill from
// 0 to 1, and the command written out again reading back the same.
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/headless/ControlCommand.h"
#include "platform/headless/InputScript.h"

namespace {
using platform::ControlCommand;

std::string Number(float f) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
    return text;
}

// The command as a controller would send it.
std::string Write(const ControlCommand& c) {
    using K = ControlCommand::Kind;
    switch (c.kind) {
        case K::None: return "";
        case K::Frames: return "frames " + std::to_string(c.frames);
        case K::Touch: return "touch " + Number(c.x) + " " + Number(c.y);
        case K::Tap: return "tap " + c.path;
        case K::Back: return "back";
        case K::Pause: return "pause";
        case K::Resume: return "resume";
        case K::Quit: return "quit";
        case K::Bot: return !c.botOn ? "bot off" : c.skill ? "bot " + Number(*c.skill) : "bot";
        case K::Dump: return "dump";
        case K::Log: return "log";
    }
    std::abort();
}

bool Blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; }

void Check(std::string_view line) {
    const platform::Result<ControlCommand> parsed = ControlCommand::Parse(line);
    if (!parsed) {
        if (parsed.error().empty()) std::abort();
        return;
    }
    const ControlCommand& c = *parsed;
    using K = ControlCommand::Kind;
    if (c.kind == K::Frames && c.frames > platform::InputScript::kMaxFrame) std::abort();
    if (c.kind == K::Touch && !(std::isfinite(c.x) && std::isfinite(c.y))) std::abort();
    if (c.kind == K::Tap && (c.path.empty() || Blank(c.path.front()) || Blank(c.path.back()))) std::abort();
    if (c.kind == K::Bot && c.skill && !(*c.skill >= 0 && *c.skill <= 1)) std::abort();

    const platform::Result<ControlCommand> reread = ControlCommand::Parse(Write(c));
    if (!reread) std::abort();
    const ControlCommand& again = *reread;
    if (again.kind != c.kind || again.frames != c.frames || again.x != c.x || again.y != c.y || again.path != c.path ||
        again.botOn != c.botOn || again.skill != c.skill)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start <= input.size();) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        Check(input.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
