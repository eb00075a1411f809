// FrameStats: first-frame time stamp and per-scene draw-call counts for the process benchmarks.
#include "platform/sdl/FrameStats.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

bool EnvOn(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

FrameStats::FrameStats()
    : exitAfterFirst_(EnvOn("THWACKERY_EXIT_AFTER_FIRST_FRAME")), drawStats_(EnvOn("THWACKERY_DRAW_STATS")) {}

bool FrameStats::Presented(std::string_view scene, int drawCalls) {
    if (!firstSeen_) {
        firstSeen_ = true;
        if (exitAfterFirst_) {
            // Wall-clock nanoseconds, so the caller can subtract the moment it started the process.
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::fprintf(stderr, "thwackery: first frame presented at %lld ns\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        }
    }
    if (drawStats_) {
        auto it = scenes_.find(scene);
        if (it == scenes_.end()) it = scenes_.emplace(std::string(scene), Scene{}).first;
        ++it->second.frames;
        it->second.drawCalls += drawCalls;
        if (drawCalls > it->second.most) it->second.most = drawCalls;
    }
    return exitAfterFirst_;
}

void FrameStats::Report() const {
    if (!drawStats_) return;
    for (const auto& [name, s] : scenes_)
        std::fprintf(stderr, "thwackery: draw calls scene %s: frames %ld, most %d, mean %.1f\n",
                     name.empty() ? "(none)" : name.c_str(), s.frames, s.most,
                     s.frames ? static_cast<double>(s.drawCalls) / static_cast<double>(s.frames) : 0.0);
}

}  // namespace platform
