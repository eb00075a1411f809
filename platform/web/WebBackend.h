// WebBackend: the browser back end: the page's canvas with a WebGL 1 context drawn through GlRenderer over all of it
// at the device's pixel ratio, the page's safe-area insets, the page's touch, mouse, key and visibility events, and Web Audio.
#pragma once
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/core/Result.h"

namespace platform {

class WebBackend final : public Backend {
public:
    static constexpr const char* kCanvas = "#canvas";

    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Creates a WebGL 1 context on the page's canvas and listens to its input. A failure saying what failed
    // otherwise.
    Status Open();
    // Plays the mixer through Web Audio from the first touch, click or key on (browsers start sound no sooner).
    void OpenAudio(Mixer& mixer);

    Driving driving() const override { return Driving::Pushed; }
    int screenWidth() const override;
    int screenHeight() const override;
    // The page's events since the last frame; the canvas follows the window's size first.
    bool NextFrame(RawInput& input, double& dt) override;
    void Present(const DrawList& list, const Atlas& atlas, const Font& font) override;
    // Web Audio pulls from the mixer while it plays; until the first touch starts it, dt is mixed and dropped.
    void OutputAudio(Mixer& mixer, double dt) override;
    // One frame per animation frame; gives control to the browser without returning (emscripten's simulated
    // endless loop). A hidden page gets no animation frames, so the frame that carries its pause runs at once
    // when it is hidden; while the phone is held upright the animation frames run no game frame either. When
    // frame() returns false the frames, the sound and the page's back step stop, and the page says so.
    void Run(const std::function<bool()>& frame) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// What stopped the game, for the page's message: the browser cannot draw it, or the downloaded content is damaged
// (the page offers to download it again).
enum class PageError { Graphics, Content };
// Tells the page that the game cannot run, with the details for the console; the page shows a plain message in
// place of the canvas.
void ShowPageError(PageError kind, const std::string& detail);

}  // namespace platform
