// SdlDesktop: the desktop back end: an SDL2 window with a GL ES 2 context drawn through GlRenderer,
// filling the whole drawable at any size, with the fullscreen toggle, SDL input and the SDL audio device.
#pragma once
#include <memory>
#include <string>

#include "platform/core/DrawList.h"
#include "platform/core/Input.h"
#include "platform/core/Result.h"
#include "platform/Backend.h"

namespace platform {

class SdlDesktop final : public Backend {
public:
    static constexpr const char* kTitle = "Thwackery";
    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;

    SdlDesktop();
    ~SdlDesktop() override;
    SdlDesktop(const SdlDesktop&) = delete;
    SdlDesktop& operator=(const SdlDesktop&) = delete;

    // Opens a resizable window with a GL ES 2 context and vsync. A failure saying what failed otherwise; with no
    // display to show it on (SDL falling back to its offscreen or dummy driver) it says so and opens nothing.
    Status Open(const std::string& title, int width, int height);
    // Opens the audio device fed from the mixer; without one the game runs silent. A failure saying why otherwise.
    Status OpenAudio(Mixer& mixer);
    // Closes the audio device, destroys the renderer, the context and the window; safe to call twice.
    void Close();
    bool isOpen() const;

    Driving driving() const override { return Driving::Pulled; }
    int screenWidth() const override;
    int screenHeight() const override;
    // The window's events since the last frame, and the seconds since it.
    bool NextFrame(RawInput& input, double& dt) override;
    // Draws over the whole drawable and swaps buffers.
    void Present(const DrawList& list, const Atlas& atlas, const Font& font) override;
    // Keeps the audio device's queue filled from the mixer.
    void OutputAudio(Mixer& mixer, double dt) override;
    void Run(const std::function<bool()>& frame) override;

    int lastDrawCalls() const;  // draw calls of the last frame drawn

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
