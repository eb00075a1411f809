// FrameStats: the desktop loop's optional whole-process figures, switched on by environment variables:
// THWACKERY_EXIT_AFTER_FIRST_FRAME=1 prints when the first frame was presented and ends the loop there;
// THWACKERY_DRAW_STATS=1 prints each scene's draw calls a frame (most, mean) when the loop ends.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace platform {

class FrameStats {
public:
    FrameStats();  // reads the environment

    // After a frame was presented: its scene and the renderer's draw calls. True when the loop should end.
    bool Presented(std::string_view scene, int drawCalls);
    // Prints the draw-call table (when asked for) to stderr.
    void Report() const;

private:
    struct Scene {
        long frames = 0;
        long drawCalls = 0;  // summed over the frames
        int most = 0;
    };
    bool exitAfterFirst_ = false, drawStats_ = false, firstSeen_ = false;
    std::map<std::string, Scene, std::less<>> scenes_;
};

}  // namespace platform
