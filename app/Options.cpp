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
        // The lead byte gives the number of bytes that follow. Those below 0xc2 are refused: 0x80
        // to 0xbf cannot start a character, and 0xc0 and 0xc1 could only start overlong forms.
        int more = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc2 ? 1 : -1;
        // Checking the remaining length here keeps the loop below from reading past the end when
        // the text stops inside a character.
        if (more < 0 || c > 0xf4 || end - p < more) return false;
        // Keeps the lead byte's payload bits. For c3 a9 that is 3, and adding the next byte's six
        // bits gives (3 << 6) | 0x29 = 0xe9.
        unsigned cp = c & (0x3fu >> more);
        for (int k = 0; k < more; ++k, ++p) {
            if ((*p & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (*p & 0x3fu);
        }
        // Two-byte forms need no check, as a lead of 0xc2 or more already gives at least 0x80.
        // Longer ones do: e0 80 80 decodes to 0 and is refused as overlong.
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

namespace {

// The arguments after the program's name, read one at a time.
class Args {
public:
    Args(int argc, char** argv) : argc_(argc), argv_(argv) {}
    bool more() const { return next_ < argc_; }
    std::string Next() { return argv_[next_++]; }
    // The argument after the one read last, without reading it; null at the end.
    const char* Peek() const { return more() ? argv_[next_] : nullptr; }
    // A flag's value: the next argument, read; nothing at the end.
    std::optional<std::string> Value() {
        if (!more()) return std::nullopt;
        return Next();
    }

private:
    int argc_;
    char** argv_;
    int next_ = 1;
};

// What a flag's step returns: the error for the command line, or nothing when the flag is fine.
using FlagError = std::optional<std::string>;

// The flags that take no value.
bool ReadSwitch(const std::string& flag, Options& o) {
    using Mode = Options::Mode;
    if (flag == "--headless") o.mode = Mode::Headless;
    else if (flag == "--check-content") o.mode = Mode::CheckContent;
    else if (flag == "--progress") o.mode = Mode::Progress;
    else if (flag == "--help" || flag == "-h") o.mode = Mode::Help;
    else if (flag == "--control") o.control = true;
    else if (flag == "--authoring") o.authoring = true;
    else return false;
    return true;
}

// --bot [SKILL]: the next argument is the skill when it reads as a number ("-0.5" too, to be refused here);
// another flag after it leaves the default skill.
FlagError ReadBot(const std::string&, Args& args, Options& o) {
    o.botSkill = Bot::kDefaultSkill;
    const char* next = args.Peek();
    if (next == nullptr) return std::nullopt;
    char* end = nullptr;
    const float skill = std::strtof(next, &end);
    const FlagError refused = "--bot takes a skill from 0 to 1, got " + std::string(next);
    if (end != next && *end == '\0') {
        if (!(skill >= 0 && skill <= 1)) return refused;
        o.botSkill = skill;
        args.Next();
    } else if (next[0] != '-') {
        return refused;
    }
    return std::nullopt;
}

bool WholeNumber(const std::string& text, uint64_t& out) {
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// --seed N and --frames N: whole numbers.
FlagError ReadWholeNumber(const std::string& flag, Args& args, Options& o) {
    const auto v = args.Value();
    uint64_t n = 0;
    if (!v || !WholeNumber(*v, n)) return flag + " needs a whole number";
    if (flag == "--seed") {
        o.seed = n;
        o.seedGiven = true;
    } else {
        o.frames = n;
    }
    return std::nullopt;
}

FlagError ReadDt(const std::string&, Args& args, Options& o) {
    const auto v = args.Value();
    char* end = nullptr;
    const double d = v ? std::strtod(v->c_str(), &end) : 0;
    // Shorter steps would not move the game's float clocks at all (1e-320 is 0 as a float).
    if (!v || *end != '\0' || !(d >= kShortestDt && d <= 1)) return "--dt needs seconds from 0.0001 to 1";
    o.dt = d;
    return std::nullopt;
}

FlagError ReadParam(const std::string&, Args& args, Options& o) {
    const auto v = args.Value();
    const auto eq = v ? v->find('=') : std::string::npos;
    if (!v || eq == std::string::npos || eq == 0) return "--param needs KEY=VALUE";
    if (!IsUtf8(*v)) return "--param takes text in UTF-8";
    // A newline in a value would split the messages that quote it over several log lines.
    if (std::any_of(v->begin(), v->end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return "--param " + platform::QuoteForMessage(*v) + ": a parameter takes no control characters";
    o.params.emplace_back(v->substr(0, eq), v->substr(eq + 1));
    return std::nullopt;
}

// The flags whose value is a name or a path, kept as given; none may be empty.
std::string Options::* TextField(const std::string& flag) {
    static const std::pair<const char*, std::string Options::*> fields[] = {
        {"--scene", &Options::scene},     {"--input", &Options::inputFile}, {"--data-dir", &Options::dataDir},
        {"--log", &Options::logFile},     {"--dump", &Options::dumpFile},   {"--content", &Options::contentDir},
    };
    for (const auto& [name, field] : fields)
        if (flag == name) return field;
    return nullptr;
}

FlagError ReadText(const std::string& flag, Args& args, Options& o) {
    const auto v = args.Value();
    if (!v) return flag + " needs a value";
    if (v->empty()) return flag + " needs a value, not an empty one";
    o.*TextField(flag) = *v;
    return std::nullopt;
}

// The flag's step: the one that reads its value, if it takes one.
FlagError ReadFlag(const std::string& flag, Args& args, Options& o) {
    using Step = FlagError (*)(const std::string&, Args&, Options&);
    static const std::pair<const char*, Step> steps[] = {
        {"--bot", ReadBot}, {"--seed", ReadWholeNumber}, {"--frames", ReadWholeNumber}, {"--dt", ReadDt}, {"--param", ReadParam},
    };
    if (ReadSwitch(flag, o)) return std::nullopt;
    for (const auto& [name, step] : steps)
        if (flag == name) return step(flag, args, o);
    if (TextField(flag) != nullptr) return ReadText(flag, args, o);
    return "unknown option " + flag;
}

// What the flags mean together: --control runs headless and takes no script or frame count.
FlagError Combine(Options& o) {
    if (o.control && o.mode == Options::Mode::Desktop) o.mode = Options::Mode::Headless;
    if (o.control && (!o.inputFile.empty() || o.frames))
        return std::string("--control reads its frames from standard input; ") + (o.frames ? "--frames" : "--input") +
               " does not go with it";
    return std::nullopt;
}

}  // namespace

platform::Result<Options> Options::Parse(int argc, char** argv) {
    Options o;
    Args args(argc, argv);
    FlagError failure;
    while (!failure && args.more()) failure = ReadFlag(args.Next(), args, o);
    if (!failure) failure = Combine(o);
    if (failure) return platform::Failure(*failure);
    return o;
}

}  // namespace thwackery
