// WebHost: the browser back end's canvas, WebGL 1 context and frame loop, drawing through GlRenderer.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/DrawList.h"
#include "platform/Input.h"

namespace platform {

class Atlas;
class Font;

class WebHost {
public:
    static constexpr const char* kCanvas = "#canvas";

    // Gets one frame's input and the seconds since the previous frame; returns the frame to draw.
    using Frame = std::function<const DrawList&(const RawInput& input, double dt)>;

    WebHost();
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Creates a WebGL 1 context on the page's canvas and listens to its input. False and what failed otherwise.
    bool Open(std::string* error);
    // Hands the frames to the browser (one per animation frame) and returns at once. Each frame: the canvas
    // follows the window's size at the device's pixel ratio, frame() builds the draw list, it is drawn letterboxed,
    // then the after-frame hook runs. When the page is hidden, a frame that carries only the pause runs at once,
    // since the browser runs no animation frames for a hidden page.
    void Run(Frame frame, const Atlas& atlas, const Font& font);
    void SetAfterFrame(std::function<void(double dt)> afterFrame);
    // Stops the frames after the current one and tells the page the game has ended.
    void RequestQuit();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Tells the page that the game cannot run, with the reason; the page shows it in place of the canvas.
void ShowPageError(const std::string& message);

}  // namespace platform
