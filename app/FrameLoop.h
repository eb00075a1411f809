// FrameLoop: the app's one frame loop, over any back end (desktop, headless, or a host that pushes frames).
// Each frame: the back end's input and step, the app's pause and resume notifications, the world's frame,
// then the frame is shown and its audio goes out. While the app is in the background no game time passes
// (as a phone suspends the app). The run ends when the back end has no more frames, when the scene asked
// for is not in the content, or when the app quits (then with the quitting notification).
#pragma once
#include <functional>
#include <vector>

#include "platform/Backend.h"
#include "platform/core/World.h"

namespace thwackery {

class FrameLoop {
public:
    FrameLoop(platform::World& world, platform::Backend& backend) : world_(world), backend_(backend) {}

    // Input of the app's own added to each frame that runs (the bot), after the back end's.
    std::function<void(platform::RawInput& input, double dt)> addInput;
    // Called once when the run ends, after its last frame; quit says whether the app quit.
    std::function<void(bool quit)> onEnd;

    // Runs the frames through the back end: returns at the end of the run, or at once on a pushed host.
    void Run();
    // One frame; false when the run is over.
    bool Frame();

    bool ended() const { return ended_; }
    bool inBackground() const { return background_; }

private:
    bool End(bool quit);

    platform::World& world_;
    platform::Backend& backend_;
    bool background_ = false;
    bool ended_ = false;
    platform::RawInput raw_;  // this frame's input, its buffer kept from frame to frame
    std::vector<platform::PointerEvent> liftsWhileAway_;  // fingers lifted in the background, for the first frame back
};

}  // namespace thwackery
