// FrameStats: the desktop loop's optional whole-process figures, switched on by environment variables:
// THWACKERY_EXIT_AFTER_FIRST_FRAME=1 prints when the first frame was presented and ends the loop there;
// THWACKERY_DRAW_STATS=1 prints each scene's draw calls a frame (most, mean) when the loop ends;
// THWACKERY_MEASURE_FRAMES=W:N lets W frames warm up, then times the next N frames from one present to the
// next, prints their mean and median (and the process's CPU time a frame, all threads) when the loop ends, and ends the loop after them. Those frames run free
// (swap interval 0), are marked for a preloaded allocation counter (bench/alloc_count) and are the ones a frame
// capture records.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FrameStats {
public:
    FrameStats();  // reads the environment

    // After a frame was presented: its scene and the renderer's draw calls. True when the loop should end.
    bool Presented(std::string_view scene, int drawCalls);
    // Prints the draw-call table and the frame times (when asked for) to stderr.
    void Report() const;

    // Frames are being timed: the swap interval should be 0 so that they run free.
    bool timing() const { return measured_ > 0; }
    // The frame about to be presented is one of the N timed ones: its time runs from the present before it.
    bool inWindow() const { return timing() && presents_ > warmUp_ && presents_ <= warmUp_ + measured_; }

private:
    struct Scene {
        long frames = 0;
        long drawCalls = 0;  // summed over the frames
        int most = 0;
    };
    bool exitAfterFirst_ = false, drawStats_ = false, firstSeen_ = false;
    std::map<std::string, Scene, std::less<>> scenes_;

    long warmUp_ = 0, measured_ = 0;  // THWACKERY_MEASURE_FRAMES; measured_ 0: off
    long presents_ = 0;               // frames presented so far
    std::vector<int64_t> presentedAt_;  // steady-clock ns of the timed presents, reserved up front
    int64_t cpuAtStart_ = 0, cpuAtEnd_ = 0;  // the process's CPU time (all threads) at the first and last, ns
    std::string firstScene_, lastScene_;  // the scenes of the first and last timed frames
    void (*markAllocations_)() = nullptr;  // bench/alloc_count's window marker, when it is preloaded
};

}  // namespace platform
