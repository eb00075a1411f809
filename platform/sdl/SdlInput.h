// SdlInput: turns one frame's SDL events into the engine's RawInput (touches, the mouse as a touch, keys, app state).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Input.h"
#include "platform/gl/WindowMap.h"

union SDL_Event;

namespace platform {

// Positions are screen pixels (the window's whole drawable), origin bottom-left. A touch or click that starts off
// the drawable is ignored until it ends; one that starts on it and drags off is clamped to its edge.
// The left mouse button is pointer 0; touchscreen fingers get the smallest free id from 1 for as long as they touch.
class SdlInput {
public:
    // Starts a frame: clears the previous frame's events and notes the window's current size.
    void BeginFrame(const WindowMap& box);
    // The window changed size in the middle of a frame's events.
    void SetWindowMap(const WindowMap& box);
    void Handle(const SDL_Event& event);

    const RawInput& input() const { return input_; }
    // F11 went down this frame: the window should switch between windowed and fullscreen.
    bool fullscreenToggled() const { return fullscreenToggled_; }
    bool paused() const { return paused_; }

private:
    struct Finger {
        int64_t touchId = 0, fingerId = 0;
        long id = 0;
        Vec2 last;  // where it was last seen, for a cancel
    };

    void Pointer(PointerEvent::Kind kind, long id, Vec2 p);
    void FingerDown(int64_t touchId, int64_t fingerId, Vec2 p);
    void FingerMoveOrUp(PointerEvent::Kind kind, int64_t touchId, int64_t fingerId, Vec2 p);
    void Pause();
    void Resume();

    RawInput input_;
    WindowMap box_;
    std::vector<Finger> fingers_;  // touches that began on the game area and have not ended
    bool mouseDown_ = false;       // the left button went down on the game area and is held
    Vec2 mouseLast_;
    bool paused_ = false;
    bool fullscreenToggled_ = false;
};

}  // namespace platform
