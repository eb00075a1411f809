// FrameStats: first-frame time stamp, per-scene draw-call counts and timed frames for the process benchmarks.
#include "platform/sdl/FrameStats.h"

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Gathers figures from one Presented call per frame and prints them in Report. The constructor
// reads the environment once to decide which figures are wanted, and Presented updates the
// counters and tells the loop when to stop. Frame times are the gaps between presents, so N timed
// frames need N + 1 time stamps; that is where the + 1 in the window limits comes from.
bool EnvOn(const char* name) {
    const char* value = std::getenv(name);
    // Unset, empty and exactly "0" mean off; any other text, even "false", means on.
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// CPU time of the whole process (every thread: the game's, the audio device's, the GL driver's), ns.
int64_t ProcessCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // The seconds are widened before the multiplication, as 3 s already makes 3000000000 ns, more
    // than a signed 32-bit number holds.
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

FrameStats::FrameStats()
    : exitAfterFirst_(EnvOn("THWACKERY_EXIT_AFTER_FIRST_FRAME")), drawStats_(EnvOn("THWACKERY_DRAW_STATS")) {
    if (const char* measure = std::getenv("THWACKERY_MEASURE_FRAMES"); measure && *measure) {
        long w = 0, n = 0;
        char end = 0;
        // The trailing %c catches leftover text: "60:300" converts two fields and is accepted,
        // "60:300x" converts three and is refused. A warm-up of 0 is fine, but n must be positive
        // because measured_ 0 means off.
        if (std::sscanf(measure, "%ld:%ld%c", &w, &n, &end) == 2 && w >= 0 && n > 0) {
            warmUp_ = w;
            measured_ = n;
            // Room for the stamps and for scene names of up to 64 characters is taken now, so that
            // storing them inside the window does not allocate and add to the counted allocations.
            presentedAt_.reserve(static_cast<std::size_t>(n) + 1);
            firstScene_.reserve(64);
            lastScene_.reserve(64);
            // The lookup gives null when no loaded library has the symbol, so the pointer is
            // tested before each call.
            markAllocations_ = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "thwackery_alloc_count_mark"));
        } else {
            std::fprintf(stderr, "thwackery: THWACKERY_MEASURE_FRAMES wants WARMUP:FRAMES (FRAMES > 0), got \"%s\"\n",
                         measure);
        }
    }
}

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
        // The map compares string_views directly, so a std::string is built only the first time a
        // scene turns up.
        if (it == scenes_.end()) it = scenes_.emplace(std::string(scene), Scene{}).first;
        ++it->second.frames;
        it->second.drawCalls += drawCalls;
        if (drawCalls > it->second.most) it->second.most = drawCalls;
    }
    bool end = exitAfterFirst_;
    if (timing()) {
        ++presents_;
        // The present that opens the window starts the clock; each one after it ends a timed frame.
        if (presents_ > warmUp_ && presents_ <= warmUp_ + measured_ + 1) {
            // With 2:3, presents 3 to 6 are stamped: present 3 opens the window, present 6 closes
            // it, and the four stamps give three frame times.
            presentedAt_.push_back(SteadyNs());
            if (presents_ == warmUp_ + 1) {
                cpuAtStart_ = ProcessCpuNs();
                firstScene_.assign(scene);
                // Marked after firstScene_ is stored here, and before lastScene_ is stored at the
                // closing present, so that the name copies fall outside the counted stretch.
                if (markAllocations_) markAllocations_();
            }
            if (presents_ == warmUp_ + measured_ + 1) {
                cpuAtEnd_ = ProcessCpuNs();
                if (markAllocations_) markAllocations_();
                lastScene_.assign(scene);
                end = true;
            }
        }
    }
    return end;
}

void FrameStats::Report() const {
    if (drawStats_)
        for (const auto& [name, s] : scenes_)
            std::fprintf(stderr, "thwackery: draw calls scene %s: frames %ld, most %d, mean %.1f\n",
                         name.empty() ? "(none)" : name.c_str(), s.frames, s.most,
                         s.frames ? static_cast<double>(s.drawCalls) / static_cast<double>(s.frames) : 0.0);
    if (!timing()) return;
    // One stamp makes no interval, and the means below divide by the number of intervals.
    if (presentedAt_.size() < 2) {
        std::fprintf(stderr, "thwackery: frame times: the run ended after %ld of %ld warm-up and timed frames\n",
                     presents_, warmUp_ + measured_ + 1);
        return;
    }
    std::vector<int64_t> frames(presentedAt_.size() - 1);
    for (std::size_t i = 1; i < presentedAt_.size(); ++i) frames[i - 1] = presentedAt_[i] - presentedAt_[i - 1];
    double sum = 0;
    for (int64_t f : frames) sum += static_cast<double>(f);
    // Only the middle element has to be in its sorted place, which is cheaper than a full sort.
    // For an even count this is the upper of the two middle values: index 2 of 4 frames.
    std::nth_element(frames.begin(), frames.begin() + static_cast<long>(frames.size() / 2), frames.end());
    std::fprintf(stderr,
                 "thwackery: frame times: frames %zu, mean %.1f us, median %.1f us, cpu %.1f us, scenes %s to %s\n",
                 frames.size(), sum / static_cast<double>(frames.size()) / 1e3,
                 static_cast<double>(frames[frames.size() / 2]) / 1e3,
                 static_cast<double>(cpuAtEnd_ - cpuAtStart_) / static_cast<double>(frames.size()) / 1e3,
                 firstScene_.empty() ? "(none)" : firstScene_.c_str(), lastScene_.empty() ? "(none)" : lastScene_.c_str());
}

}  // namespace platform
