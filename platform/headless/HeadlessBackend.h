// HeadlessBackend: the back end with no window and no devices, for tests, benchmarks, scripted runs, the
// control protocol and the bot. Its rules: a fixed 1920 x 1080 screen, a fixed time step, a touch or tap
// that lifts on the next frame, and audio mixed silently so the mixer keeps time with the game.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.h"
#include "platform/core/Constants.h"
#include "platform/headless/InputScript.h"

namespace platform {

class World;

class HeadlessBackend final : public Backend {
public:
    static constexpr int kScreenW = kScreenWidth, kScreenH = kScreenHeight;
    static constexpr double kDefaultStep = kFrameStep;

    explicit HeadlessBackend(double step = kDefaultStep) : step_(step) {}

    Driving driving() const override { return Driving::Pulled; }
    int screenWidth() const override { return screenW_; }
    int screenHeight() const override { return screenH_; }
    // The events queued for this frame, after the lifts of the previous frame's touches. The screen size is
    // reported on the first frame and after a Resize (a frame without one keeps the last).
    bool NextFrame(RawInput& input, double& dt) override;
    void Present(const DrawList&, const Atlas&, const Font&) override {}  // nothing to show; the world keeps its list
    void OutputAudio(Mixer& mixer, double dt) override;                   // mixes dt seconds and drops them
    void Run(const std::function<bool()>& frame) override;

    // Called before each frame with its number (from 1) to queue that frame's events (a script, a controller);
    // false ends the run. Without one the back end gives frames for as long as it is asked.
    using Feed = std::function<bool(uint64_t frame)>;
    void SetFeed(Feed feed) { feed_ = std::move(feed); }
    void SetStep(double seconds) { step_ = seconds; }
    double step() const { return step_; }
    void Resize(int w, int h);
    uint64_t framesGiven() const { return frames_; }

    // Events of the next frame.
    void Touch(float x, float y);  // down there now, up on the frame after
    // A touch at the centre of an active UI object ("Canvas/PauseButton"); a failure with a message when there
    // is none.
    Status Tap(const World& world, std::string_view path);
    void Pointer(PointerEvent::Kind kind, long finger, float x, float y) { next_.pointers.push_back({kind, finger, x, y}); }
    void Back() { next_.backPressed = true; }
    void Pause() { next_.appPaused = true; }    // the app goes to the background
    void Resume() { next_.appResumed = true; }  // and comes back
    void Quit() { next_.quit = true; }          // the user closes the app
    // An input script event; a failure with a message when a tap names no active object.
    Status Apply(const ScriptEvent& event, const World& world);

private:
    double step_;
    int screenW_ = kScreenW, screenH_ = kScreenH;
    bool sizeChanged_ = true;  // the size goes out with the first frame
    uint64_t frames_ = 0;
    Feed feed_;
    RawInput next_;
    std::vector<PointerEvent> due_;       // lifts of the next frame
    std::vector<PointerEvent> upcoming_;  // lifts of the frame after it
    long nextFinger_ = 9000;
};

}  // namespace platform
