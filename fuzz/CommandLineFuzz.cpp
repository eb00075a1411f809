// CommandLineFuzz: libFuzzer target for the command line (thwackery::Options::Parse). An input is the
// arguments after the program's name, separated by NUL bytes. Besides the sanitizers' findings, it aborts
// when a refused command line comes without a message, when an accepted one holds what the parser promises
// to refuse (a --dt outside (0, 1], a bot skill outside [0, 1], an empty --param key or flag value,
// --control with --input or --frames), or when the options, written out again as a command line, do not
// parse back to the same options.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {
using thwackery::Options;

platform::Result<Options> Parse(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>("thwackery")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return Options::Parse(static_cast<int>(args.size() + 1), argv.data());
}

std::string Exact(double value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The options as a command line that asks for exactly them.
std::vector<std::string> Written(const Options& o) {
    std::vector<std::string> args;
    switch (o.mode) {
        case Options::Mode::Desktop: break;
        case Options::Mode::Headless: args.push_back("--headless"); break;
        case Options::Mode::CheckContent: args.push_back("--check-content"); break;
        case Options::Mode::Progress: args.push_back("--progress"); break;
        case Options::Mode::Help: args.push_back("--help"); break;
    }
    if (o.control) args.push_back("--control");
    if (o.authoring) args.push_back("--authoring");
    if (o.botSkill) args.insert(args.end(), {"--bot", Exact(*o.botSkill, "%.9g")});
    if (o.seedGiven) args.insert(args.end(), {"--seed", std::to_string(o.seed)});
    if (o.frames) args.insert(args.end(), {"--frames", std::to_string(*o.frames)});
    args.insert(args.end(), {"--dt", Exact(o.dt, "%.17g")});
    for (const auto& [key, value] : o.params) args.insert(args.end(), {"--param", key + "=" + value});
    const std::pair<const char*, const std::string*> named[] = {{"--scene", &o.scene},       {"--input", &o.inputFile},
                                                                {"--data-dir", &o.dataDir},  {"--log", &o.logFile},
                                                                {"--dump", &o.dumpFile},     {"--content", &o.contentDir}};
    for (const auto& [flag, value] : named)
        if (!value->empty()) args.insert(args.end(), {flag, *value});
    return args;
}

bool Same(const Options& a, const Options& b) {
    return a.mode == b.mode && a.control == b.control && a.botSkill == b.botSkill && a.seed == b.seed &&
           a.seedGiven == b.seedGiven && a.scene == b.scene && a.params == b.params && a.inputFile == b.inputFile &&
           a.frames == b.frames && a.dt == b.dt && a.dataDir == b.dataDir && a.logFile == b.logFile &&
           a.dumpFile == b.dumpFile && a.contentDir == b.contentDir && a.authoring == b.authoring;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += static_cast<char>(data[i]);
    }
    if (size == 0) args.clear();
    const auto o = Parse(args);
    if (!o) {
        if (o.error().empty()) std::abort();
        return 0;
    }
    if (!(o->dt > 0 && o->dt <= 1)) std::abort();
    if (o->botSkill && !(*o->botSkill >= 0 && *o->botSkill <= 1)) std::abort();
    for (const auto& param : o->params)
        if (param.first.empty()) std::abort();
    if (o->control && (!o->inputFile.empty() || o->frames)) std::abort();
    const auto again = Parse(Written(*o));
    if (!again || !Same(*o, *again)) std::abort();
    return 0;
}
