// Backend: what a back end offers the app's frame loop: the screen, each frame's raw input and time step
// (with the app's pause, resume and quit notifications), presenting the frame's draw list, audio out, and
// how frames are driven. The headless (platform/headless), desktop (platform/sdl) and browser back ends
// implement it; the app keeps one frame loop over it.
#pragma once
#include <functional>
#include "platform/core/DrawList.h"
#include "platform/core/Input.h"

namespace platform {

class Atlas;
class Font;
class Mixer;

class Backend {
public:
    // How frames are driven.
    enum class Driving {
        Pulled,  // Run loops, calling the frame function until it says stop, and returns then (desktop, headless)
        Pushed,  // Run hands the frame function to the host, which calls it once a display frame (a browser's
                 // requestAnimationFrame); nothing may block
    };

    virtual ~Backend() = default;

    virtual Driving driving() const = 0;

    // The drawable size in pixels (the size the next frame's input reports).
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;

    // Gathers the next frame: its raw input (pointer events in order, the back key, the screen size, and the
    // app notifications appPaused / appResumed / quit) and its time step in seconds. False when the back end
    // has no frame to give any more (a script ran out, its input closed): the run ends without the app quitting.
    virtual bool NextFrame(RawInput& input, double& dt) = 0;

    // Shows the frame's draw list.
    virtual void Present(const DrawList& list, const Atlas& atlas, const Font& font) = 0;

    // Audio out, once after each frame that advanced the game by dt seconds: a device is fed from the mixer;
    // with no device the back end mixes dt seconds and drops them, so the mixer's clock keeps with the game's.
    virtual void OutputAudio(Mixer& mixer, double dt) = 0;

    // Drives the frames: frame() runs one frame and returns false when the run is over (the app's end-of-run
    // work is done inside that last call). Pulled: loops here until then and returns. Pushed: registers
    // frame() with the host and returns at once, so what frame() uses must outlive the caller (the browser's
    // main() makes it all on the heap); the host stops calling it after it returned false.
    virtual void Run(const std::function<bool()>& frame) = 0;
};

}  // namespace platform
