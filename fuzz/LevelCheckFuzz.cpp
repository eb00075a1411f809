// LevelCheckFuzz: libFuzzer target for the content check of the level settings: an input is read as
// settings/LevelSettings.json (through the game's own reader, in the content fuzzers' scratch folder), and
// what it holds goes through thwackery::LevelSettingsCheck and the play area's check of every hole, as
// `thwackery --check-content` runs them. A content error is the expected answer to a bad file. Besides the
// sanitizers' findings and other exceptions, it aborts when a problem line does not name the file and a
// JSON path under /levels, or spans more than one line, and when a hole outside the play area is named by no path under /levels.
#include <cstdlib>
#include <utility>
#include <string>

#include "config/LevelSettings.h"
#include "config/LevelSettingsCheck.h"
#include "fuzz/ContentSandbox.h"
#include "level/PlayAreaCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& sandbox = fuzzing::ContentSandbox::Get();
    sandbox.Write("settings", data, size);
    auto content = sandbox.Open();
    const thwackery::LevelSettings* levels = nullptr;
    try {
        levels = content->Asset<thwackery::LevelSettings>("Fuzz");
    } catch (const platform::ContentError&) {
        return 0;
    }
    const std::string file = "settings/Fuzz.json";
    for (const std::string& line : thwackery::LevelSettingsCheck::Problems(*levels, file))
        if (line.rfind(file + " at /levels", 0) != 0 || line.find('\n') != std::string::npos) std::abort();
    // The shipped hole's footprint and play area, worked out once.
    static const auto [footprint, area] = [&] {
        return std::pair{thwackery::HoleFootprint(*content), *content->Asset<thwackery::PlayArea>("PlayArea")};
    }();
    for (const thwackery::PlayAreaProblem& p : thwackery::HolesOutside(*levels, footprint, area))
        if (p.jsonPath.rfind("/levels/", 0) != 0 || p.message.empty()) std::abort();
    return 0;
}
