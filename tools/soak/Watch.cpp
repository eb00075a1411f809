/*
 * Measures memory, collects warnings and checks saved progress while the game runs. The caller
 * feeds PeakWatch frame numbers counted from 1 and tells WarningWatch the current frame before log
 * lines arrive. ProgressWatch compares each load with the last one that passed.
 */
#include "tools/soak/Watch.h"

#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Debug.h"
#include "progression/Persistence.h"

namespace soak {

long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) {
            // The six characters of "VmRSS:" are cut off; reading a number then skips the blanks
            // and stops before the unit.
            std::istringstream words(line.substr(6));
            long kb = 0;
            words >> kb;
            return kb;
        }
    return 0;
}

long HeapKb() { return static_cast<long>(mallinfo2().uordblks / 1024); }

void PeakWatch::Sample(uint64_t frame) {
    const long kb = measure_();
    // With 1000 frames, frame 100 gives 990 / 1000 = 0 and frame 101 gives 1. The inner max
    // prevents a division by zero.
    const int tenth = static_cast<int>(std::min<uint64_t>(9, (frame - 1) * 10 / std::max<uint64_t>(frames_, 1)));
    tenths_[tenth] = std::max(tenths_[tenth], kb);
}

WarningWatch::WarningWatch() {
    sink_ = platform::Debug::AddSink([this](platform::LogLevel level, const std::string& line) {
        if (level != platform::LogLevel::Warning) return;
        Seen& seen = warnings_[line];
        // Equal lines share one entry, and only the first sets firstFrame.
        if (seen.count++ == 0) seen.firstFrame = frame_;
    });
}
WarningWatch::~WarningWatch() { platform::Debug::RemoveSink(sink_); }

std::string ProgressWatch::Check() {
    ++checks_;
    const auto outcome = Persistence::LoadWithOutcome();
    // A missing file is accepted only until a check has stored entries; after that it is a
    // failure.
    if (outcome.status == Persistence::LoadOutcome::Status::NoFile && best_.empty()) return {};
    if (outcome.status != Persistence::LoadOutcome::Status::Loaded)
        return "the progress file " + outcome.file.string() + " does not decode: " + outcome.problem;
    std::map<int32_t, int32_t> now;
    for (const LevelScore& s : outcome.data.levelScore.value_or(std::vector<LevelScore>{})) {
        if (now.count(s.level)) return "the progress file holds level " + std::to_string(s.level) + " twice";
        now[s.level] = s.score;
    }
    for (const auto& [level, score] : best_) {
        auto it = now.find(level);
        if (it == now.end()) return "the progress file lost level " + std::to_string(level);
        if (it->second < score)
            return "the progress file lowered level " + std::to_string(level) + " from " + std::to_string(score) +
                   " to " + std::to_string(it->second);
    }
    // Reached only when every check passed, so a failed look leaves the old scores as the
    // yardstick.
    best_ = std::move(now);
    return {};
}

}  // namespace soak
