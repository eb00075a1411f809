// Options: the command line of thwackery.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Constants.h"
#include "platform/core/Result.h"

namespace thwackery {

struct Options {
    enum class Mode { Desktop, Headless, CheckContent, Progress, Help };
    Mode mode = Mode::Desktop;
    bool control = false;             // --control: commands on standard input
    std::optional<float> botSkill;    // --bot [SKILL]: the bot plays (headless, or in the window)
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string scene;                // --scene NAME; empty: the start-up scene
    std::vector<std::pair<std::string, std::string>> params;  // --param KEY=VALUE
    std::string inputFile;            // --input FILE
    std::optional<uint64_t> frames;   // --frames N
    double dt = platform::kFrameStep; // --dt SECONDS
    std::string dataDir;              // --data-dir DIR
    std::string logFile;              // --log FILE
    std::string dumpFile;             // --dump FILE
    std::string contentDir;           // --content DIR
    bool authoring = false;           // --authoring: run as inside the authoring environment

    // Parses argv; on a bad command line, a failure with the message instead.
    static platform::Result<Options> Parse(int argc, char** argv);
    static const char* Usage();
};

}  // namespace thwackery
