#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "app/Bot.h"
#include "platform/headless/LineReader.h"

namespace thwackery {
namespace {
constexpr double kShortestDt = 0.0001;
// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned c = *p++;
        if (c < 0x80) continue;
        int more = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc2 ? 1 : -1;
        if (more < 0 || c > 0xf4 || end - p < more) return false;
        unsigned cp = c & (0x3fu >> more);
        for (int k = 0; k < more; ++k, ++p) {
            if ((*p & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (*p & 0x3fu);
        }
        if ((more == 2 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) || (more == 3 && (cp < 0x10000 || cp > 0x10ffff))) return false;
    }
    return true;
}
}  // namespace

const char* Options::Usage() {
    return "usage: thwackery [--data-dir DIR] [--seed N] [--scene NAME] [--param KEY=VALUE]... [--authoring] [--bot [SKILL]]\n"
           "       thwackery --headless [--seed N] [--scene NAME] [--param KEY=VALUE]... [--input FILE] [--frames N]\n"
           "                 [--dt SECONDS] [--data-dir DIR] [--log FILE] [--dump FILE] [--control] [--bot [SKILL]]\n"
           "       thwackery --check-content\n"
           "       thwackery --progress [--data-dir DIR]\n"
           "  --content DIR   read the built content from DIR (default: the content folder beside the program)\n";
}

std::optional<Options> Options::Parse(int argc, char** argv, std::string* error) {
    Options o;
    auto fail = [&](const std::string& why) -> std::optional<Options> {
        *error = why;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The flag's value: the next argument.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        auto number = [&](const std::string& text, auto& out) {
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
            return ec == std::errc() && p == text.data() + text.size();
        };
        if (a == "--headless") o.mode = Mode::Headless;
        else if (a == "--check-content") o.mode = Mode::CheckContent;
        else if (a == "--progress") o.mode = Mode::Progress;
        else if (a == "--help" || a == "-h") o.mode = Mode::Help;
        else if (a == "--control") o.control = true;
        else if (a == "--authoring") o.authoring = true;
        else if (a == "--bot") {
            o.botSkill = Bot::kDefaultSkill;
            // The next argument is the skill when it reads as a number ("-0.5" too, to be refused below).
            if (i + 1 < argc) {
                char* end = nullptr;
                float s = std::strtof(argv[i + 1], &end);
                if (end != argv[i + 1] && *end == '\0') {
                    if (!(s >= 0 && s <= 1)) return fail("--bot takes a skill from 0 to 1, got " + std::string(argv[i + 1]));
                    o.botSkill = s;
                    ++i;
                } else if (argv[i + 1][0] != '-') {
                    return fail("--bot takes a skill from 0 to 1, got " + std::string(argv[i + 1]));
                }
            }
        } else if (a == "--seed" || a == "--frames") {
            auto v = value();
            uint64_t n = 0;
            if (!v || !number(*v, n)) return fail(a + " needs a whole number");
            if (a == "--seed") {
                o.seed = n;
                o.seedGiven = true;
            } else {
                o.frames = n;
            }
        } else if (a == "--dt") {
            auto v = value();
            char* end = nullptr;
            double d = v ? std::strtod(v->c_str(), &end) : 0;
            // Shorter steps would not move the game's float clocks at all (1e-320 is 0 as a float).
            if (!v || *end != '\0' || !(d >= kShortestDt && d <= 1)) return fail("--dt needs seconds from 0.0001 to 1");
            o.dt = d;
        } else if (a == "--param") {
            auto v = value();
            auto eq = v ? v->find('=') : std::string::npos;
            if (!v || eq == std::string::npos || eq == 0) return fail("--param needs KEY=VALUE");
            if (!IsUtf8(*v)) return fail("--param takes text in UTF-8");
            // A newline in a value would split the messages that quote it over several log lines.
            if (std::any_of(v->begin(), v->end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
                return fail("--param " + platform::QuoteForMessage(*v) + ": a parameter takes no control characters");
            o.params.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else if (a == "--scene" || a == "--input" || a == "--data-dir" || a == "--log" || a == "--dump" || a == "--content") {
            auto v = value();
            if (!v) return fail(a + " needs a value");
            if (v->empty()) return fail(a + " needs a value, not an empty one");
            if (a == "--scene") o.scene = *v;
            else if (a == "--input") o.inputFile = *v;
            else if (a == "--data-dir") o.dataDir = *v;
            else if (a == "--log") o.logFile = *v;
            else if (a == "--dump") o.dumpFile = *v;
            else o.contentDir = *v;
        } else {
            return fail("unknown option " + a);
        }
    }
    if (o.control && o.mode == Mode::Desktop) o.mode = Mode::Headless;
    if (o.control && (!o.inputFile.empty() || o.frames))
        return fail(std::string("--control reads its frames from standard input; ") + (o.frames ? "--frames" : "--input") +
                    " does not go with it");
    return o;
}

}  // namespace thwackery
