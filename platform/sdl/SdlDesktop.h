// SdlDesktop: the desktop back end's window, GL ES 2 context and frame loop (SDL2), drawing through GlRenderer.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/DrawList.h"
#include "platform/core/Input.h"

namespace platform {

class Atlas;
class Font;

class SdlDesktop {
public:
    static constexpr const char* kTitle = "Thwackery";
    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;

    // Gets one frame's input and the seconds since the previous frame; returns the frame to draw.
    using Frame = std::function<const DrawList&(const RawInput& input, double dt)>;

    SdlDesktop();
    ~SdlDesktop();
    SdlDesktop(const SdlDesktop&) = delete;
    SdlDesktop& operator=(const SdlDesktop&) = delete;

    // Opens a resizable window with a GL ES 2 context and vsync. False and what failed otherwise.
    bool Open(const std::string& title, int width, int height, std::string* error);
    // Runs frames until the window is closed (after the frame that saw quit) or RequestQuit; returns the exit code.
    // Each frame: events become RawInput, frame() builds the draw list, it is drawn letterboxed, buffers swap,
    // then the after-frame hook runs.
    int Run(const Frame& frame, const Atlas& atlas, const Font& font);
    // Called after each swap (the app pumps audio there).
    void SetAfterFrame(std::function<void()> afterFrame);
    // Ends Run after the current frame with this exit code.
    void RequestQuit(int exitCode = 0);
    // Destroys the renderer, the context and the window; safe to call twice.
    void Close();

    int lastDrawCalls() const;  // draw calls of the last frame drawn
    bool isOpen() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
